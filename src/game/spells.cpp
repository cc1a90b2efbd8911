// The five spells the player casts: speed, zombify, patience, raincheck and tableswap.
#include "game/spells.h"

#include <algorithm>
#include <vector>

#include "base/log.h"
#include "game/game.h"
#include "game/game_events.h"
#include "game/level.h"
#include "game/shop_items.h"
#include "game/tuning.h"

namespace Zem {

namespace {
// The targeting spells refuse a guest in either state; the table swap also drops a pick whose
// guest enters one.
bool leavingOrFighting(const Customer& c) { return c.state == CUSTOMER_LEAVING || c.state == CUSTOMER_FIGHTING; }

// The cool-down item of the spell's name when its value is above 0, else the tuning value.
float itemCooldown(Level& level, const std::string& name, float fallback) {
    // An item value of exactly 0 also takes the fallback, so an item cannot give a spell without a
    // cool-down.
    const float value = level.itemValue(name);
    return value > 0.0f ? value : fallback;
}
}  // namespace

// --- Common state ---------------------------------------------------------------------------------

float PlayerSpell::now() const { return (level_ ? level_ : &home_)->state().now(); }

// Only a running cool-down ends here: a spell waiting for its target has no deadline and stays
// until a click or a cancel. The comparison is strict, so at the deadline itself the spell is
// still cooling down.
void PlayerSpell::update(float now, float) {
    if (state_ == SPELL_COOLDOWN && now > deadline_) state_ = SPELL_IDLE;
}

// The progress falls from 1 to 0 as the deadline nears: 12 seconds into a cool-down of 30, 18 are
// left and it reads 0.6. The test of the period avoids a division by zero. States that show no
// progress give 0, and a null pointer skips the calculation.
int32_t PlayerSpell::state(float* progress) const {
    if (progress) {
        *progress = 0.0f;
        // Kept within 0..1: deadline - now can round a hair above the period.
        if (showsProgress() && period_ > 0.0f) *progress = std::clamp((deadline_ - now()) / period_, 0.0f, 1.0f);
    }
    return state_;
}

// The new state is set before the hooks and the event run, so whoever handles the event finds the
// spell already idle or cooling down. The early return also protects startCooldown, since several
// cooldownLength versions read through level_.
void PlayerSpell::cancel(bool immediately) {
    if (!level_) return;
    if (immediately)
        state_ = SPELL_IDLE;
    else
        startCooldown();
    beforeCancelEvent();
    sendSpell(SPELL_ACTION_CANCEL);
    afterCancelEvent();
}

// The period is kept beside the deadline because state() divides by it.
void PlayerSpell::startCooldown(float length) {
    period_ = length;
    deadline_ = now() + period_;
    state_ = SPELL_COOLDOWN;
}

void PlayerSpell::sendSpell(int32_t action, int32_t first, int32_t second, int32_t flag) {
    home_.events().spell(name_, action, first, second, flag);
}

// Subscriptions and highlights are untouched here; finishClick and swapFailed give the highlights
// back after calling this.
void PlayerSpell::failed() {
    state_ = SPELL_IDLE;
    sendSpell(SPELL_ACTION_FAIL);
}

// --- Speed ----------------------------------------------------------------------------------------------

void SpellSpeed::activate() {
    // The level must be bound first, as the lines below use level_.
    bindLevel();
    // The same period and deadline serve the active phase here and the cool-down later; state_
    // tells which of the two is running.
    period_ = tuning().spellSpeedTime;
    deadline_ = now() + period_;
    state_ = SPELL_ACTIVE;
    level_->state().waiter.speed = tuning().spellSpeedFast;
    // Sent after the speed is set, so that a handler reading the waiter sees the new value.
    level_->events().waiterTaskStateChange("");
    sendSpell(SPELL_ACTION_ACTIVATE);
}

// One deadline drives two steps. With the default tuning, a cast at 100 is active until the first
// update after 110; that update starts 30 seconds of cool-down counted from its own time, and the
// first update after those makes the spell idle.
void SpellSpeed::update(float now, float) {
    if (!(now > deadline_)) return;
    if (state_ == SPELL_ACTIVE) {
        startCooldown();
        backToShoesSpeed();
    } else {
        state_ = SPELL_IDLE;
    }
}

float SpellSpeed::cooldownLength() const { return itemCooldown(*level_, name_, tuning().spellCooldownSpeed); }

// The speed is read from the shoes again instead of being remembered at the cast, so shoes changed
// meanwhile count. Both the normal end and a cancel come through here.
void SpellSpeed::backToShoesSpeed() {
    level_->state().waiter.speed = level_->shopItems().shoes.speed();
    level_->events().waiterTaskStateChange("");
}

// --- Targeting spells ---------------------------------------------------------------------------------

void TargetingSpell::activate() {
    // Binding and the waiting state come before the event and the highlights, because refresh()
    // reads level_ without a check.
    bindLevel();
    state_ = SPELL_WAITING;
    sendSpell(SPELL_ACTION_ACTIVATE, -1, -1, 1);
    installHighlighter();
}

void TargetingSpell::installHighlighter() { level_->service().handHighlightsTo(this); }

void TargetingSpell::giveHighlightsBack() { level_->service().takeHighlightsBack(); }

// The state changes and the event goes out before the highlights are handed back. A failed click
// reports no table or queue, only the failure, and costs no cool-down.
bool TargetingSpell::finishClick(bool cast, int32_t table, int32_t queue) {
    if (cast) {
        startCooldown();
        sendSpell(SPELL_ACTION_CLICK, table, queue, 1);
    } else {
        failed();
    }
    giveHighlightsBack();
    return true;
}

// --- Zombify --------------------------------------------------------------------------------------------

void SpellZombify::refresh() { level_->events().tableOptionHighlight(TABLE_OPTION_HIGHLIGHT_ZOMBIFY, 0, 0); }

float SpellZombify::cooldownLength() const { return itemCooldown(*level_, name_, tuning().spellCooldownZombify); }

// Each lookup depends on the one before, so a click off the tables, an unknown table or one
// without a customer ends as a null customer and a failed spell. Location 4 is table 3.
bool SpellZombify::click(int32_t location) {
    level_->service().refreshHighlights();
    const int32_t tableId = tableOfLocation(location);
    Table* table = tableId > 0 ? level_->state().findTable(tableId) : nullptr;
    Customer* c = table ? level_->state().findCustomer(table->customer) : nullptr;
    // Without a "zombie" template there is nothing to turn the customer into.
    const CustomerTemplate* zombie = level_->game().findTemplate(std::string("zombie"));
    // A customer of type "mrdour" cannot be turned, and one who is leaving or fighting is refused
    // as well.
    const bool cast = c && c->type != "mrdour" && !leavingOrFighting(*c) && zombie;
    if (cast) {
        const int32_t customerId = c->id;
        // Customer and table both carry the type, so the two are changed together before either
        // event is sent.
        c->type = "zombie";
        c->takeTemplate(*zombie);  // keeps its satisfaction
        table->type = "zombie";
        level_->events().tableStateChange(tableId);
        level_->events().customerChangeSatisfaction(customerId);
    }
    return finishClick(cast, tableId, -1);
}

// --- Patience -------------------------------------------------------------------------------------------

void SpellPatience::refresh() { level_->events().tableOptionHighlight(TABLE_OPTION_HIGHLIGHT_PATIENCE, 1, 0); }

// The item of this spell's name holds the satisfaction bonus, not a cool-down as for the other
// spells, so the length comes from the tuning alone.
float SpellPatience::cooldownLength() const { return tuning().spellCooldownPatience; }

bool SpellPatience::click(int32_t location) {
    float bonus = level_->itemValue(name_);
    // Only a negative item value selects the standard bonus, 20 by default; a value of 0 is used
    // as it is.
    if (bonus < 0.0f) bonus = tuning().standardPatienceBonus;
    bool anyone = false;
    int32_t tableId = -1;
    int32_t queueId = -1;
    // Either end of a queue stands for the whole queue, so each customer in it who is neither
    // leaving nor fighting gets the bonus; a table click concerns its one guest.
    if (const int32_t q = queueOfLocation(location); q > 0) {
        const Queue* queue = level_->state().findQueue(q);
        if (queue && !queue->customers.empty()) {
            queueId = q;
            // The loop runs over a copy of the ids and looks each customer up anew, so it stays
            // valid even if a satisfaction change alters the queue.
            const std::vector<int32_t> ids(queue->customers.begin(), queue->customers.end());
            for (int32_t id : ids) {
                const Customer* c = level_->state().findCustomer(id);
                if (!c || leavingOrFighting(*c)) continue;
                level_->rules().addCustomerSatisfaction(id, bonus);
                anyone = true;
            }
            level_->events().queueStateChange(q);
        }
    } else if (const int32_t t = tableOfLocation(location); t > 0) {
        if (const Table* table = level_->state().findTable(t)) {
            tableId = t;
            const Customer* c = level_->state().findCustomer(table->customer);
            if (c && !leavingOrFighting(*c)) {
                level_->rules().addCustomerSatisfaction(c->id, bonus);
                anyone = true;
            }
            level_->events().tableStateChange(t);
        }
    }
    // One customer reached is enough for a cast; an empty queue, an empty table or only unsuitable
    // customers make the spell fail.
    return finishClick(anyone, tableId, queueId);
}

// --- Raincheck ------------------------------------------------------------------------------------------

void SpellRainCheck::refresh() { level_->events().tableOptionHighlight(TABLE_OPTION_HIGHLIGHT_RAINCHECK, 0, 0); }

float SpellRainCheck::cooldownLength() const { return itemCooldown(*level_, name_, tuning().spellCooldownRaincheck); }

// The customer at the head of the queue is sent away, whichever end was clicked. Locations 13 and
// 14 both mean queue 2.
bool SpellRainCheck::click(int32_t location) {
    const int32_t q = queueOfLocation(location);
    const Queue* queue = q > 0 ? level_->state().findQueue(q) : nullptr;
    const int32_t first = queue && !queue->customers.empty() ? queue->customers.front() : -1;
    const Customer* c = level_->state().findCustomer(first);
    const bool cast = c && !leavingOrFighting(*c);
    if (cast) {
        // Removal from the queue comes first; the customer is then looked up again by id, because
        // the earlier pointer need not outlive that call.
        level_->rules().removeQueueCustomer(q, first);
        // Back to the same queue in ten seconds, through the normal arrival rule.
        if (Customer* later = level_->state().findCustomer(first)) {
            later->queue = q;
            // A cast at 50 sets the arrival to 60. State and arrived flag are reset with it, so
            // that the customer counts as not yet come.
            later->arrivalTime = now() + 10.0f;
            later->state = CUSTOMER_CREATED;
            later->arrived = 0;
        }
    }
    return finishClick(cast, -1, q);
}

// --- Tableswap ------------------------------------------------------------------------------------------

SpellTableSwap::~SpellTableSwap() { removeEventHandlerAll(this); }

void SpellTableSwap::activate() {
    // A cast that failed, was cancelled or succeeded leaves its first table behind, so the pick is
    // cleared here, before the base class shows the highlights that depend on it.
    firstTable_ = -1;
    TargetingSpell::activate();
}

// The value -1 means that no table is picked yet, which decides between the highlights for the
// first and for the second choice.
void SpellTableSwap::refresh() {
    if (firstTable_ == -1)
        level_->events().tableOptionHighlight(TABLE_OPTION_HIGHLIGHT_MIN_OCCUPATION, 0, 0);
    else
        level_->events().tableOptionHighlight(TABLE_OPTION_HIGHLIGHT_TABLESWAP, firstTable_, 0);
}

float SpellTableSwap::cooldownLength() const { return itemCooldown(*level_, name_, tuning().spellCooldownTableswap); }

// Takes two clicks. The first stores a table and keeps the spell waiting, the second swaps or
// fails. A click off the tables, or on the picked table again, ends the spell at either stage.
bool SpellTableSwap::click(int32_t location) {
    const int32_t t = tableOfLocation(location);
    if (t <= 0 || t == firstTable_) {
        swapFailed();
        return true;
    }
    if (firstTable_ == -1) {
        firstTable_ = t;
        if (const Table* table = level_->state().findTable(t)) {
            const Customer* guest = level_->state().findCustomer(table->customer);
            if (guest && leavingOrFighting(*guest)) {
                cancel(true);
                return true;
            }
            // From here until the second click the picked guest may start to leave or fight, so
            // onEvent has to watch for it.
            subscribe();
            // Installed again because firstTable_ has changed and refresh() now offers the
            // partners for that table.
            installHighlighter();
        }
        // The last argument is 0 for this half-way click and 1 for the click that completes a
        // cast.
        sendSpell(SPELL_ACTION_CLICK, t, -1, 0);
        return true;
    }
    if (!level_->state().findTable(firstTable_) || !level_->state().findTable(t)) {
        logFormat("Error Spell Tableswap: Can't get table %d or %d", firstTable_, t);
        swapFailed();
    } else if (level_->state().canSwapTables(firstTable_, t)) {
        swap(t);
    } else {
        swapFailed();
    }
    return true;
}

// Needs both tables to exist, which click() checks first. Only what belongs to the guests moves;
// id and capacity stay with each table.
void SpellTableSwap::swap(int32_t second) {
    Table& a = *level_->state().findTable(firstTable_);
    Table& b = *level_->state().findTable(second);
    std::swap(a.seatedCount, b.seatedCount);
    std::swap(a.type, b.type);
    std::swap(a.matchStreak, b.matchStreak);
    std::swap(a.customer, b.customer);
    std::swap(a.render, b.render);
    // The seat counts have just changed sides, so each is cut to its new table: 4 seated moving to
    // a table with a capacity of 2 become 2.
    a.seatedCount = std::min(a.seatedCount, a.capacity);
    b.seatedCount = std::min(b.seatedCount, b.capacity);
    const int32_t firstId = a.id;
    const int32_t secondId = b.id;
    const int32_t firstGuest = a.customer;
    const int32_t secondGuest = b.customer;
    // The customers' own table numbers must follow the swap, or table and guest would point to
    // different partners. An empty side has no customer to find and is skipped.
    if (Customer* c = level_->state().findCustomer(firstGuest)) c->table = firstId;
    if (Customer* c = level_->state().findCustomer(secondGuest)) c->table = secondId;
    level_->rules().updateTableDisturbed(a);
    level_->rules().updateTableDisturbed(b);
    level_->events().tableStateChange(firstId);
    level_->events().tableStateChange(secondId);
    if (level_->state().findCustomer(firstGuest)) level_->events().customerChangeSatisfaction(firstGuest);
    if (level_->state().findCustomer(secondGuest)) level_->events().customerChangeSatisfaction(secondGuest);
    // The watch ends before the cool-down starts, so a guest who leaves later cannot cancel a
    // finished swap.
    unsubscribe();
    startCooldown();
    sendSpell(SPELL_ACTION_CLICK, second, -1, 1);
    level_->service().refreshHighlights();
    giveHighlightsBack();
}

void SpellTableSwap::swapFailed() {
    unsubscribe();
    failed();
    level_->service().refreshHighlights();
    giveHighlightsBack();
}

void SpellTableSwap::subscribe() {
    // The flag keeps the handler from being registered twice and lets unsubscribe() be called at
    // any time, even when no table was picked.
    if (subscribed_) return;
    addEventHandler(EVENT_TYPE_LEVEL_CUSTOMER_STATE_CHANGE, this);
    subscribed_ = true;
}

void SpellTableSwap::unsubscribe() {
    if (!subscribed_) return;
    removeEventHandler(EVENT_TYPE_LEVEL_CUSTOMER_STATE_CHANGE, this);
    subscribed_ = false;
}

// Acts only on the guest now at the first table; state changes of other customers are ignored. The
// cancel is immediate, so no cool-down follows, and its hook ends the subscription.
bool SpellTableSwap::onEvent(int32_t eventId, void* data) {
    if (eventId != EVENT_TYPE_LEVEL_CUSTOMER_STATE_CHANGE || !data || !subscribed_ || !level_) return false;
    const int32_t customerId = eventData<EVENT_TYPE_LEVEL_CUSTOMER_STATE_CHANGE>(data).customer;
    const Table* first = level_->state().findTable(firstTable_);
    const Customer* c = level_->state().findCustomer(customerId);
    // The guest picked for the swap starts to leave or to fight: the swap is off.
    if (first && first->customer == customerId && c && leavingOrFighting(*c)) cancel(true);
    return false;
}

// --- The spells of a level --------------------------------------------------------------------------

LevelSpells::LevelSpells(Level& level)
    : murga(level), speed(level), zombify(level), patience(level), tableswap(level), raincheck(level) {
    // The level state receives plain pointers to the members of this object, so the object must
    // stay in place and outlive their use.
    LevelState& state = level.state();
    state.murgaSpell = &murga;
    for (Spell* spell :
         {static_cast<Spell*>(&murga), static_cast<Spell*>(&speed), static_cast<Spell*>(&zombify),
          static_cast<Spell*>(&patience), static_cast<Spell*>(&tableswap), static_cast<Spell*>(&raincheck)})
        state.spells.push_back(spell);
}

}  // namespace Zem
