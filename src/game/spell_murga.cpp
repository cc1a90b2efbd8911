// The Murga's attack. It starts when a scheduled Murga arrives while a customer of its type is
// seated; the scripts report the landing and the end of the show through 901.
#include <algorithm>
#include <vector>

#include "game/game_events.h"
#include "game/level.h"
#include "game/spells.h"
#include "game/tuning.h"

namespace Zem {

namespace {
// Customers that see the Murga coming: everyone in the restaurant who has arrived and not left.
bool frightenable(int32_t state) { return (state >= 1 && state <= 7) || state == 9 || state == 10; }

// Works on a copy of the ids, so callers can look each table up again while their calls change the
// level. Tables without seats are left out.
std::vector<int32_t> tableIds(const Level& level) {
    std::vector<int32_t> ids;
    for (const auto& [id, table] : level.state().tables)
        if (table.capacity > 0) ids.push_back(id);
    return ids;
}
}  // namespace

SpellMurga::~SpellMurga() { removeEventHandlerAll(this); }

// Before the first activation level_ is still null, so the clock comes from home_.
float SpellMurga::now() const { return (level_ ? level_ : &home_)->state().now(); }

void SpellMurga::activate() {
    level_ = &home_;
    ++attackCounter_;
    addEventHandler(EVENT_TYPE_LEVEL_MURGA_STATE_CHANGED, this);
    addEventHandler(EVENT_TYPE_LEVEL_WAITER_TASK_ARRIVED, this);
    // Set before the first state change goes out, because onEvent ignores everything while this is
    // 0.
    inProgress_ = 1;
    targetType_ = level_->state().murgaTargetType;
    clicks_.clear();
    markedLeft_ = 0;
    setMurgaState(MURGA_ENTERING);
    frightened_.clear();
    // The ids are gathered first and looked up one by one, so a customer who disappears while the
    // notices go out is skipped.
    std::vector<int32_t> ids;
    for (const auto& [id, c] : level_->state().customers) ids.push_back(id);
    for (int32_t id : ids) {
        Customer* c = level_->state().findCustomer(id);
        if (!c || !frightenable(c->state)) continue;
        // Kept on the customer until endAttack puts the looks back; frightened_ remembers whose
        // were saved.
        c->savedRender = c->render;
        c->savedEmotion = c->emotion;
        c->render = RENDER_FRIGHTENED;
        c->emotion = EMOTION_NONE;
        frightened_.insert(id);
        level_->events().customerChangeSatisfaction(id);
    }
    // The other spells are cancelled before the highlights are taken, so this spell is the one
    // holding them afterwards.
    level_->cancelOtherSpells(this);
    level_->service().handHighlightsTo(this);
}

void SpellMurga::refresh() {
    if (murgaState_ == MURGA_READY)
        level_->events().tableOptionHighlight(TABLE_OPTION_HIGHLIGHT_MURGA_SPELL, 0, 0, targetType_);
    else
        level_->events().tableOptionHighlight(TABLE_OPTION_HIGHLIGHT_CLEAR, 0, 0);
}

// Acts only between the landing and the outcome. Once it has set MURGA_LOOSES or MURGA_ATTACK it
// waits for the scripts to report that state back, and onEvent then finishes the attack.
void SpellMurga::update(float now, float) {
    if (murgaState_ != MURGA_READY) return;
    // Tested before the deadline, so a last cure wins even if time has run out by this frame. A
    // landing that marked no table also ends here.
    if (markedLeft_ <= 0) {
        setMurgaState(MURGA_LOOSES);
        level_->service().refreshHighlights();
        return;
    }
    if (now > attackDeadline_) {
        setMurgaState(MURGA_ATTACK);
        level_->service().refreshHighlights();
        return;
    }
    Waiter& waiter = level_->state().waiter;
    // At most one click is taken per frame, and none while the waiter walks, so queued tables are
    // visited in click order.
    if (clicks_.empty() || waiter.busy) return;
    const int32_t location = clicks_.front();
    clicks_.pop_front();
    // A waiter already at the table has no walk to report, so the cure is applied directly.
    if (waiter.location == location) {
        cure(tableOfLocation(location));
        return;
    }
    // Busy before the scripts hear of the walk: an answer they send at once must find it so.
    waiter.location = location;
    waiter.busy = 1;
    level_->events().waiterTaskStateChange(taskLocationCode(location));
}

// Reports the click as used even when it is dropped, which keeps it from being handled as an
// ordinary waiter task. Only table clicks after the landing are queued.
bool SpellMurga::click(int32_t location) {
    if (murgaState_ == MURGA_READY && tableOfLocation(location) > 0) clicks_.push_back(location);
    return true;
}

int32_t SpellMurga::state(float* progress) const {
    if (!inProgress_) {
        if (progress) *progress = 0.0f;
        return SPELL_IDLE;
    }
    if (progress) {
        // The share of time left: with a timeout of 20 s, a deadline at 50 and the clock at 45, it
        // is 5 / 20 = 0.25. Outside MURGA_READY it is 1, and a zero timeout is never divided by.
        const float timeout = tuning().murgaTimeout;
        *progress = murgaState_ == MURGA_READY && timeout > 0.0f
                        ? std::clamp((attackDeadline_ - now()) / timeout, 0.0f, 1.0f)
                        : 1.0f;
    }
    return SPELL_ACTIVE;
}

void SpellMurga::cancel(bool) {
    if (!level_) return;
    // Ending an attack that is not running would hand every customer a render saved long ago.
    if (inProgress_) endAttack(GAME_EVENT_MURGA_LEFT);
    home_.events().spell(name_, SPELL_ACTION_CANCEL, -1, -1, 0);
}

bool SpellMurga::onEvent(int32_t eventId, void* data) {
    if (!inProgress_ || !data) return false;
    if (eventId == EVENT_TYPE_LEVEL_WAITER_TASK_ARRIVED) {
        // Freed whatever the attack's state, so update can send the waiter to the next click.
        level_->state().waiter.busy = 0;
        if (murgaState_ == MURGA_READY)
            cure(tableOfLocation(parseTaskLocation(eventData<EVENT_TYPE_LEVEL_WAITER_TASK_ARRIVED>(data).code)));
    } else if (eventId == EVENT_TYPE_LEVEL_MURGA_STATE_CHANGED) {
        // A reported state means its show is over: MURGA_ENTERING is the landing, MURGA_ATTACK the
        // moment the damage is done.
        switch (eventData<EVENT_TYPE_LEVEL_MURGA_STATE_CHANGED>(data).state) {
        case MURGA_ENTERING: landed(); break;
        case MURGA_ATTACK: attacks(); break;
        case MURGA_IDLE:
        case MURGA_LOOSES: endAttack(GAME_EVENT_MURGA_LEFT); break;
        case MURGA_READY: break;
        default: setMurgaState(MURGA_IDLE); break;
        }
    }
    return false;
}

void SpellMurga::setMurgaState(int32_t state) {
    if (state == murgaState_) return;
    // Stored before the event goes out, so an answer sent at once sees the new state; a repeated
    // state sends nothing.
    murgaState_ = state;
    level_->events().changeMurgaState(state);
}

// Swaps the waiter's work for the cure: pending tasks are dropped, the hands are saved before the
// cures replace them, and the tables to save are marked.
void SpellMurga::landed() {
    level_->state().waiterTasks.clear();
    saveHands();
    Waiter& waiter = level_->state().waiter;
    waiter.firstHand = WAITER_HAND_RENDER_CURE;
    waiter.secondHand = WAITER_HAND_RENDER_CURE;
    level_->events().waiterTaskStateChange("");
    // Counted afresh, so a repeated landing report does not add to the old count. Two seated
    // guests of the target type, one of them leaving, give 1.
    markedLeft_ = 0;
    for (int32_t id : tableIds(*level_)) {
        const Table* table = level_->state().findTable(id);
        if (!table) continue;
        const Customer* c = level_->state().findCustomer(table->customer);
        if (c && c->type == targetType_ && c->state != CUSTOMER_LEAVING) {
            level_->rules().setTableIcon(id, TABLE_ICON_SKULL);
            ++markedLeft_;
        } else {
            level_->rules().setTableIcon(id, TABLE_ICON_NONE);
        }
    }
    // Set before MURGA_READY, the state in which update and state start reading it.
    attackDeadline_ = now() + tuning().murgaTimeout;
    setMurgaState(MURGA_READY);
    level_->service().refreshHighlights();
    level_->events().gameEvent(GAME_EVENT_MURGA_LANDED, attackCounter_);
}

void SpellMurga::cure(int32_t tableId) {
    if (murgaState_ != MURGA_READY) return;
    const Table* table = tableId > 0 ? level_->state().findTable(tableId) : nullptr;
    // The skull is the record of an uncured table. Once it is a shield a second visit stops here,
    // so markedLeft_ drops once per table.
    if (!table || table->icon != TABLE_ICON_SKULL) return;
    level_->rules().setTableIcon(tableId, TABLE_ICON_SHIELD);
    level_->service().refreshHighlights();
    --markedLeft_;
}

void SpellMurga::attacks() {
    // endAttack restores the hands again, which then does nothing because the saved values are
    // already used up.
    restoreHands();
    for (int32_t id : tableIds(*level_)) {
        const Table* table = level_->state().findTable(id);
        if (!table || table->icon != TABLE_ICON_SKULL) continue;
        // The level's rules send the customer out once the attack is over.
        Customer* c = level_->state().findCustomer(table->customer);
        // The type is checked again, since the guest at a marked table may no longer be the one
        // seen at the landing.
        if (c && c->type == targetType_) c->satisfaction = 0.0f;
    }
    // Must follow the loop, because it wipes the icons that tell cured tables from uncured ones.
    endAttack(GAME_EVENT_MURGA_ATTACKS);
}

void SpellMurga::saveHands() {
    // A second landing report must not save the cures over the hands the waiter had.
    if (savedHands_[0] != NOTHING_SAVED) return;
    savedHands_[0] = level_->state().waiter.firstHand;
    savedHands_[1] = level_->state().waiter.secondHand;
}

void SpellMurga::restoreHands() {
    if (savedHands_[0] == NOTHING_SAVED) return;
    level_->state().waiter.firstHand = savedHands_[0];
    level_->state().waiter.secondHand = savedHands_[1];
    savedHands_[0] = savedHands_[1] = NOTHING_SAVED;
    level_->events().waiterTaskStateChange("");
}

// Common end for a cancel, a lost attack and a carried out one. inProgress_ goes to 0 first, so
// reports set off by the steps below are ignored.
void SpellMurga::endAttack(int32_t gameEvent) {
    inProgress_ = 0;
    removeEventHandler(EVENT_TYPE_LEVEL_MURGA_STATE_CHANGED, this);
    removeEventHandler(EVENT_TYPE_LEVEL_WAITER_TASK_ARRIVED, this);
    clicks_.clear();
    setMurgaState(MURGA_IDLE);
    for (int32_t id : tableIds(*level_)) level_->rules().setTableIcon(id, TABLE_ICON_NONE);
    // Given back after the state is idle and the icons are gone, so the standard highlights do not
    // meet leftover skulls.
    level_->service().takeHighlightsBack();
    // Only the customers this attack frightened get their looks back.
    for (int32_t id : std::vector<int32_t>(frightened_.begin(), frightened_.end())) {
        Customer* c = level_->state().findCustomer(id);
        // Customers who left or are leaving keep their present look.
        if (!c || !frightenable(c->state)) continue;
        c->render = c->savedRender;
        c->emotion = c->savedEmotion;
        level_->events().customerChangeSatisfaction(id);
    }
    frightened_.clear();
    // Does nothing if the attack ended before the landing, as no hands were saved.
    restoreHands();
    // Carries the same counter as the landing event, which ties the two together.
    level_->events().gameEvent(gameEvent, attackCounter_);
}

}  // namespace Zem
