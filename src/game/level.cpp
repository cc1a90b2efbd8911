// The level as owner: building it, the scripts' stores, its spells and items, and the routing of
// the bus's events to the rules and the service.
#include "game/level.h"

#include "base/log.h"
#include "game/game.h"
#include "game/game_events.h"
#include "game/shop_items.h"
#include "game/spells.h"
#include "game/task_location.h"
#include "game/tuning.h"

namespace Zem {

namespace {
// The constructor subscribes the level to these ids. A new case in onEvent is reached only if its
// id is added here as well.
const int32_t levelSubscriptions[] = {
    EVENT_TYPE_FRAME_ENTER,
    EVENT_TYPE_GAME_STATE,
    EVENT_TYPE_LEVEL_CUSTOMERS_FINISHED,
    EVENT_TYPE_LEVEL_TABLES_FINISHED,
    EVENT_TYPE_LEVEL_ENDED,
    EVENT_TYPE_LEVEL_TIMER_FINISHED,
    EVENT_TYPE_LEVEL_CUSTOMER_EMOTION_FINISHED,
    EVENT_TYPE_LEVEL_CUSTOMER_LEFT,
    EVENT_TYPE_LEVEL_WAITER_TASK_ARRIVED,
    EVENT_TYPE_LEVEL_TABLE_CLEANED,
    EVENT_TYPE_LEVEL_POINTS_CHANGE,
    EVENT_TYPE_LEVEL_FIGHT_START,
    EVENT_TYPE_LEVEL_FIGHT_STOP,
    EVENT_TYPE_LEVEL_CUSTOMER_KICKED,
    EVENT_TYPE_LEVEL_ROLLO_LANDED,
    EVENT_TYPE_LEVEL_ROLLO_GRAB,
    EVENT_TYPE_LEVEL_ROLLO_GRABBED,
};
}  // namespace

// The rules and the service refer to each other. rules_ is declared first and so is built first,
// when service_ does not exist yet; its constructor may store that reference but must not use it.
Level::Level(Game& game)
    : game_(game),
      state_(game.timeSource()),
      events_(*this),
      rules_(state_, game_, events_, service_, *this),
      service_(state_, game_, events_, rules_) {
    // This is null when the level is made before the game has created its script state.
    state_.luaState = game.luaState();
    // The speed is copied once, so a later change of the tuning value does not reach the waiter
    // through this line.
    state_.waiter.speed = tuning().spellSpeedNormal;
    // Spells and items receive the whole level, so they are made in the body, when state, events,
    // rules and service are all built.
    spellBook_ = std::make_unique<LevelSpells>(*this);
    shopItems_ = std::make_unique<LevelShopItems>(*this);
    for (int32_t id : levelSubscriptions) addEventHandler(id, this);
    state_.clock.start();
    state_.clock.setSampling(true);
    state_.clock.sample();
    state_.clock.pause();
    // The clock was started, sampled once and paused just before, and the game is now paused too,
    // so the scripts can build the level before its time runs.
    game_.pauseGame();
}

// The bus was given a plain pointer to this level and must not keep it once the level is gone.
Level::~Level() { removeEventHandlerAll(this); }

void Level::detachFromBus() {
    removeEventHandlerAll(this);
    // These two are handlers of their own, so removing the level's pointer does not cover them.
    removeEventHandlerAll(&spellBook_->murga);
    removeEventHandlerAll(&spellBook_->tableswap);
}

// Unpacks the record of an event and calls the one rule or service method that deals with it; no
// game logic belongs here.
bool Level::onEvent(int32_t eventId, void* data) {
    // The cases below read the record through the pointer, so an event without one is dropped. The
    // four exceptions are the frame event, which then counts as a delta of 0, and three events
    // whose record type is NoRecord.
    if (!data && eventId != EVENT_TYPE_FRAME_ENTER && eventId != EVENT_TYPE_LEVEL_TIMER_FINISHED &&
        eventId != EVENT_TYPE_LEVEL_ROLLO_LANDED && eventId != EVENT_TYPE_LEVEL_ROLLO_GRABBED)
        return false;
    switch (eventId) {
    case EVENT_TYPE_FRAME_ENTER: rules_.update(data ? eventData<EVENT_TYPE_FRAME_ENTER>(data).delta : 0.0f); break;
    case EVENT_TYPE_GAME_STATE: rules_.gameStateChanged(eventData<EVENT_TYPE_GAME_STATE>(data).state); break;
    case EVENT_TYPE_LEVEL_CUSTOMERS_FINISHED: rules_.customersFinished(); break;
    case EVENT_TYPE_LEVEL_TABLES_FINISHED: rules_.tablesFinished(); break;
    case EVENT_TYPE_LEVEL_ENDED: rules_.levelEnded(eventData<EVENT_TYPE_LEVEL_ENDED>(data).code); break;
    case EVENT_TYPE_LEVEL_TIMER_FINISHED: rules_.timerFinished(); break;
    case EVENT_TYPE_LEVEL_CUSTOMER_EMOTION_FINISHED:
        rules_.customerEmotionFinished(eventData<EVENT_TYPE_LEVEL_CUSTOMER_EMOTION_FINISHED>(data).customer);
        break;
    case EVENT_TYPE_LEVEL_CUSTOMER_LEFT:
        rules_.customerLeft(eventData<EVENT_TYPE_LEVEL_CUSTOMER_LEFT>(data).customer);
        break;
    case EVENT_TYPE_LEVEL_WAITER_TASK_ARRIVED:
        service_.waiterArrived(parseTaskLocation(eventData<EVENT_TYPE_LEVEL_WAITER_TASK_ARRIVED>(data).code));
        break;
    case EVENT_TYPE_LEVEL_TABLE_CLEANED:
        rules_.tableCleaned(eventData<EVENT_TYPE_LEVEL_TABLE_CLEANED>(data).table);
        break;
    case EVENT_TYPE_LEVEL_POINTS_CHANGE: rules_.pointsChanged(eventData<EVENT_TYPE_LEVEL_POINTS_CHANGE>(data)); break;
    case EVENT_TYPE_LEVEL_FIGHT_START: {
        const FightStartRecord& fight = eventData<EVENT_TYPE_LEVEL_FIGHT_START>(data);
        // The victim's location is left out, since startFight takes only the two customer ids.
        rules_.startFight(fight.attacker, fight.victim);
        break;
    }
    case EVENT_TYPE_LEVEL_FIGHT_STOP: rules_.stopFight(eventData<EVENT_TYPE_LEVEL_FIGHT_STOP>(data).customer); break;
    case EVENT_TYPE_LEVEL_CUSTOMER_KICKED: service_.customerKicked(); break;
    case EVENT_TYPE_LEVEL_ROLLO_LANDED: service_.rolloLanded(); break;
    case EVENT_TYPE_LEVEL_ROLLO_GRABBED: service_.rolloGrabbed(); break;
    default: break;
    }
    // The result is false for handled and ignored events alike, so a caller can't tell from it
    // whether the level acted.
    return false;
}

// Customers, tables and queues that were created before this call stay in place; only the values
// given here are replaced.
void Level::init(const std::string& name, const std::string& secondName, int32_t targetScore, int32_t firstScriptValue,
                 int32_t secondScriptValue, double totalTime) {
    state_.name = name;
    state_.secondName = secondName;
    state_.targetScore = targetScore;
    state_.firstScriptValue = firstScriptValue;
    state_.secondScriptValue = secondScriptValue;
    state_.totalTime = totalTime;
    for (MidnightBazaarItem* item : state_.items) item->reset();
}

// Leaves out initialSatisfaction, which createCustomer sets itself, so taking a template does not
// touch a customer's current satisfaction.
void Customer::takeTemplate(const CustomerTemplate& t) {
    templateIndex = t.index;
    queuePatienceInterval = t.queuePatienceInterval;
    orderingPatienceInterval = t.orderingPatienceInterval;
    foodPatienceInterval = t.foodPatienceInterval;
    payingPatienceInterval = t.payingPatienceInterval;
    neighbourGraceTime = t.neighbourGraceTime;
    menuReadingTime = t.menuReadingTime;
    eatingTime = t.eatingTime;
}

// Builds the customer from the arguments and the template of its type, stores it and then
// announces it. An id already in use is overwritten by the new customer.
void Level::createCustomer(int32_t id, const std::string& type, int32_t groupSize, int32_t arrivalTime, int32_t queue,
                           int32_t table) {
    // Only the upper end is limited: 20 becomes 16, while zero or a negative size passes
    // unchanged.
    if (groupSize > kMaxSeats) {
        logFormat("Warning: group size %d of customer %d cut to %d", groupSize, id, kMaxSeats);
        groupSize = kMaxSeats;
    }
    Customer c;
    c.id = id;
    c.type = type;
    c.groupSize = groupSize;
    c.table = table;
    // A table of -1 means the customer goes to a queue and keeps its arrival time. With any other
    // table it is seated from the start: arrival time 30, queue 1 and table 4 are stored as
    // arrival time 0, queue -1 and table 4.
    if (table == -1) {
        c.queue = queue;
        c.arrivalTime = static_cast<float>(arrivalTime);
    } else {
        c.queue = -1;
        c.arrivalTime = 0.0f;
    }
    // A type without a template still gives a customer, which keeps the default times and
    // satisfaction of its class.
    if (const CustomerTemplate* t = game_.findTemplate(type)) {
        c.takeTemplate(*t);
        c.satisfaction = t->initialSatisfaction;
    }
    state_.customers[id] = std::move(c);
    // Sent after storing, so whoever reacts can find the customer. It passes the caller's arrival
    // time and queue, which for a seated customer differ from the stored 0 and -1.
    events_.addCustomer(id, type, groupSize, static_cast<float>(arrivalTime), queue, table);
}

// Works like createCustomer: cut, store, then announce. Reusing an id replaces the table, and with
// it the markers and neighbours it had.
void Level::createDinerTable(int32_t id, int32_t capacity, int32_t seatedCount, const std::string& type,
                             float matchStreak) {
    if (capacity > kMaxSeats) {
        logFormat("Warning: capacity %d of table %d cut to %d", capacity, id, kMaxSeats);
        capacity = kMaxSeats;
    }
    Table t;
    t.id = id;
    t.capacity = capacity;
    t.seatedCount = seatedCount;
    t.type = type;
    t.matchStreak = matchStreak;
    state_.tables[id] = std::move(t);
    events_.addDinerTable(id, capacity, seatedCount, type, matchStreak);
}

// Reusing an id puts a fresh queue in place of the old one. Unlike customers and tables, a queue
// is not announced to the bus.
void Level::createQueue(int32_t id) {
    Queue q;
    q.id = id;
    state_.queues[id] = std::move(q);
}

// Entries are added and never merged, so two calls with the same type schedule two attacks.
void Level::createMurga(const std::string& customerType, int32_t attackTime) {
    state_.murgas.push_back(Murga{customerType, static_cast<float>(attackTime), 1});
}

void Level::writePosition(int32_t id, float x, float y, float z, float w) {
    state_.positions[id] = PositionalData{x, y, z, w};
}

// Gives null for an id that was never written. Otherwise the pointer leads to the stored entry
// itself, so a later writePosition for that id shows through it.
const PositionalData* Level::readPosition(int32_t id) const {
    const auto it = state_.positions.find(id);
    return it == state_.positions.end() ? nullptr : &it->second;
}

namespace {
// The marker is made unsigned before the remainder, which keeps the shift within 0 to 31 even for
// negative numbers: -1 gives bit 31. Marker 33 gives bit 1 and so shares it with marker 1.
uint32_t markerBit(int32_t marker) { return 1u << (static_cast<uint32_t>(marker) % 32u); }
}  // namespace

// Marker 3 sets or clears the value 8 and leaves the other bits alone. An unknown table is ignored
// without a log entry.
void Level::setTableMarker(int32_t table, int32_t marker, bool on) {
    if (Table* t = state_.findTable(table))
        t->markers = on ? (t->markers | markerBit(marker)) : (t->markers & ~markerBit(marker));
}

// An unknown table reads as not marked.
bool Level::getTableMarker(int32_t table, int32_t marker) const {
    const auto it = state_.tables.find(table);
    return it != state_.tables.end() && (it->second.markers & markerBit(marker)) != 0;
}

void Level::setWaiterMarker(int32_t marker, bool on) {
    state_.waiterMarkers =
        on ? (state_.waiterMarkers | markerBit(marker)) : (state_.waiterMarkers & ~markerBit(marker));
}

bool Level::getWaiterMarker(int32_t marker) const { return (state_.waiterMarkers & markerBit(marker)) != 0; }

// Empties the neighbour sets but keeps the tables, so neighbourhoods can be laid out anew with
// addNeighbourTable.
void Level::clearTableNeighbourhood() {
    for (auto& [id, table] : state_.tables) table.neighbours.clear();
}

void Level::addNeighbourTable(int32_t a, int32_t b) {
    Table* first = state_.findTable(a);
    Table* second = state_.findTable(b);
    if (!first || !second) {
        // Names a single table: b if only that one is unknown, otherwise a, even when both are.
        logFormat("Warning: Trying to add neighbourhood to unknown table %d", first ? b : a);
        return;
    }
    // Entered on both sides, so the relation can be read from either table; an early return above
    // prevents a one-sided entry.
    first->neighbours.insert(b);
    second->neighbours.insert(a);
}

// --- Spells and shop items -----------------------------------------------------------------------

int32_t Level::spellState(const std::string& name, float* progress) const {
    // For an unknown name progress is not written, so the caller should give it a value
    // beforehand.
    if (Spell* spell = state_.findSpell(name)) return spell->state(progress);
    logFormat("Error: No state for spell %s", name.c_str());
    return SPELL_INVALID;
}

// An unknown name does nothing and, unlike spellState, logs nothing.
void Level::cancelSpell(const std::string& name) {
    for (Spell* spell : state_.spells)
        if (spell->name() == name) spell->cancel(true);
}

// Spells are compared by address and not by name; a null keep cancels all of them.
void Level::cancelOtherSpells(const Spell* keep) {
    for (Spell* spell : state_.spells)
        if (spell != keep) spell->cancel(true);
}

bool Level::setItemRank(const std::string& name, int32_t rank, float value) {
    MidnightBazaarItem* item = state_.findItem(name);
    if (!item) {
        logFormat("Error: Unknown setting item rank %s", name.c_str());
        return false;
    }
    item->setRank(rank, value);
    return true;
}

float Level::itemValue(const std::string& name) {
    MidnightBazaarItem* item = state_.findItem(name);
    if (!item) {
        logFormat("Error: Can't find item %s", name.c_str());
        return -1.0f;
    }
    return item->value();
}

// Also true when the game has no level at all, since null differs from this. Code that sends an
// event should ask again afterwards, because a handler may have replaced the level meanwhile.
bool Level::replaced() const { return game_.level() != this; }

}  // namespace Zem
