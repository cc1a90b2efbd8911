// The level model: records, lookups, the clock, points, positions and markers, and the routing of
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

Level::Level(Game& game)
    : game_(game),
      clock_(game.timeSource()),
      luaState_(game.luaState()),
      events_(*this),
      rules_(*this),
      service_(*this) {
    waiter_.speed = tuning().spellSpeedNormal;
    spellBook_ = std::make_unique<LevelSpells>(*this);
    shopItems_ = std::make_unique<LevelShopItems>(*this);
    for (int32_t id : levelSubscriptions) addEventHandler(id, this);
    clock_.start();
    clock_.setSampling(true);
    clock_.sample();
    clock_.pause();
    game_.pauseGame();
}

Level::~Level() { removeEventHandlerAll(this); }

void Level::detachFromBus() {
    removeEventHandlerAll(this);
    removeEventHandlerAll(&spellBook_->murga);
    removeEventHandlerAll(&spellBook_->tableswap);
}

bool Level::onEvent(int32_t eventId, void* data) {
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
        rules_.startFight(fight.attacker, fight.victim);
        break;
    }
    case EVENT_TYPE_LEVEL_FIGHT_STOP: rules_.stopFight(eventData<EVENT_TYPE_LEVEL_FIGHT_STOP>(data).customer); break;
    case EVENT_TYPE_LEVEL_CUSTOMER_KICKED: service_.customerKicked(); break;
    case EVENT_TYPE_LEVEL_ROLLO_LANDED: service_.rolloLanded(); break;
    case EVENT_TYPE_LEVEL_ROLLO_GRABBED: service_.rolloGrabbed(); break;
    default: break;
    }
    return false;
}

void Level::init(const std::string& name, const std::string& secondName, int32_t targetScore, int32_t value6,
                 int32_t value7, double totalTime) {
    name_ = name;
    secondName_ = secondName;
    targetScore_ = targetScore;
    value6_ = value6;
    value7_ = value7;
    totalTime_ = totalTime;
    for (MidnightBazaarItem* item : items_) item->reset();
}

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

void Level::createCustomer(int32_t id, const std::string& type, int32_t groupSize, int32_t arrivalTime, int32_t queue,
                           int32_t table) {
    if (groupSize > kMaxSeats) {
        logFormat("Warning: group size %d of customer %d cut to %d", groupSize, id, kMaxSeats);
        groupSize = kMaxSeats;
    }
    Customer c;
    c.id = id;
    c.type = type;
    c.groupSize = groupSize;
    c.table = table;
    if (table == -1) {
        c.queue = queue;
        c.arrivalTime = static_cast<float>(arrivalTime);
    } else {
        c.queue = -1;
        c.arrivalTime = 0.0f;
    }
    if (const CustomerTemplate* t = game_.findTemplate(type)) {
        c.takeTemplate(*t);
        c.satisfaction = t->initialSatisfaction;
    }
    customers_[id] = std::move(c);
    events_.addCustomer(id, type, groupSize, static_cast<float>(arrivalTime), queue, table);
}

void Level::createDinerTable(int32_t id, int32_t capacity, int32_t seatedCount, const std::string& type,
                             float matchStreak, int32_t /*sixth: accepted, unused*/) {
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
    tables_[id] = std::move(t);
    events_.addDinerTable(id, capacity, seatedCount, type, matchStreak);
}

void Level::createQueue(int32_t id) {
    Queue q;
    q.id = id;
    queues_[id] = std::move(q);
}

void Level::createMurga(const std::string& customerType, int32_t time) {
    murgas_.push_back(Murga{customerType, static_cast<float>(time), 1});
}

Customer* Level::findCustomer(int32_t id) {
    const auto it = customers_.find(id);
    return it == customers_.end() ? nullptr : &it->second;
}

Table* Level::findTable(int32_t id) {
    const auto it = tables_.find(id);
    return it == tables_.end() ? nullptr : &it->second;
}

Queue* Level::findQueue(int32_t id) {
    const auto it = queues_.find(id);
    return it == queues_.end() ? nullptr : &it->second;
}

int32_t Level::queueCount(int32_t queue) const {
    const auto it = queues_.find(queue);
    return it == queues_.end() ? 0 : static_cast<int32_t>(it->second.customers.size());
}

int32_t Level::queueCustomer(int32_t queue, int32_t position) const {
    const auto it = queues_.find(queue);
    if (it == queues_.end() || position < 0 || position >= static_cast<int32_t>(it->second.customers.size())) return -1;
    return it->second.customers[position];
}

void Level::writePosition(int32_t id, float x, float y, float z, float w) {
    positions_[id] = PositionalData{x, y, z, w};
}

const PositionalData* Level::readPosition(int32_t id) const {
    const auto it = positions_.find(id);
    return it == positions_.end() ? nullptr : &it->second;
}

namespace {
uint32_t markerBit(int32_t marker) { return 1u << (static_cast<uint32_t>(marker) % 32u); }
}  // namespace

void Level::setTableMarker(int32_t table, int32_t marker, bool on) {
    if (Table* t = findTable(table))
        t->markers = on ? (t->markers | markerBit(marker)) : (t->markers & ~markerBit(marker));
}

bool Level::getTableMarker(int32_t table, int32_t marker) const {
    const auto it = tables_.find(table);
    return it != tables_.end() && (it->second.markers & markerBit(marker)) != 0;
}

void Level::setWaiterMarker(int32_t marker, bool on) {
    waiterMarkers_ = on ? (waiterMarkers_ | markerBit(marker)) : (waiterMarkers_ & ~markerBit(marker));
}

bool Level::getWaiterMarker(int32_t marker) const { return (waiterMarkers_ & markerBit(marker)) != 0; }

void Level::clearTableNeighbourhood() {
    for (auto& [id, table] : tables_) table.neighbours.clear();
}

void Level::addNeighbourTable(int32_t a, int32_t b) {
    Table* first = findTable(a);
    Table* second = findTable(b);
    if (!first || !second) {
        logFormat("Warning: Trying to add neighbourhood to unknown table %d", first ? b : a);
        return;
    }
    first->neighbours.insert(b);
    second->neighbours.insert(a);
}

int32_t Level::numberOfPreparedOrders() const {
    int32_t count = 0;
    for (const Order& order : orders_)
        if (order.state == ORDER_READY) ++count;
    return count;
}

int32_t Level::preparedOrderSize(int32_t n) const {
    if (n < 1) n = 1;
    for (const Order& order : orders_)
        if (order.state == ORDER_READY && --n == 0) return order.size;
    return -1;
}

float Level::score() const {
    return points_[POINTS_TYPE_SERVICE] + points_[POINTS_TYPE_TIP] + points_[POINTS_TYPE_STREAK] +
           points_[POINTS_TYPE_PATTERN] + points_[POINTS_TYPE_TABLE_MATCH] - points_[POINTS_TYPE_PENALTY];
}

float Level::gameTimeLeft() const {
    if (modeOne()) return 1.0f;
    return static_cast<float>(totalTime_ - clock_.elapsed());
}

bool Level::customersFighting() const {
    for (const auto& [id, c] : customers_)
        if (c.state == CUSTOMER_FIGHTING) return true;
    return false;
}

float Level::attraction(const Customer& customer, int32_t otherTemplate) const {
    const CustomerTemplate* own = game_.findTemplate(customer.templateIndex);
    if (!own) return 0.0f;
    const auto it = own->attractions.find(otherTemplate);
    return it == own->attractions.end() ? 0.0f : it->second;
}

float Level::neighbourDislikeSum(const Customer& customer, std::vector<int32_t>* disliked) const {
    const auto own = tables_.find(customer.table);
    if (customer.table == -1 || own == tables_.end()) return 0.0f;
    float sum = 0.0f;
    for (int32_t neighbourId : own->second.neighbours) {
        const auto neighbour = tables_.find(neighbourId);
        if (neighbour == tables_.end()) continue;
        const auto other = customers_.find(neighbour->second.customer);
        if (other == customers_.end()) continue;
        const float value = attraction(customer, other->second.templateIndex);
        sum += value;
        if (value < 0.0f && disliked) disliked->push_back(other->first);
    }
    return sum;
}

bool Level::modeOne() const { return game_.gameMode() == 1; }

// --- Spells and shop items -----------------------------------------------------------------------

Spell* Level::findSpell(const std::string& name) const {
    for (Spell* spell : spells_)
        if (spell->name() == name) return spell;
    return nullptr;
}

int32_t Level::spellState(const std::string& name, float* progress) const {
    if (Spell* spell = findSpell(name)) return spell->state(progress);
    logFormat("Error: No state for spell %s", name.c_str());
    return SPELL_INVALID;
}

void Level::cancelSpell(const std::string& name) {
    for (Spell* spell : spells_)
        if (spell->name() == name) spell->cancel(true);
}

void Level::cancelOtherSpells(const Spell* keep) {
    for (Spell* spell : spells_)
        if (spell != keep) spell->cancel(true);
}

bool Level::canSwapTables(int32_t a, int32_t b) {
    if (a == b) return false;
    Table* first = findTable(a);
    Table* second = findTable(b);
    if (!first || !second) return false;
    // A cleaning under way finishes at its own table (the scripts answer with that table's id).
    if (first->render == TABLE_RENDER_BEING_CLEANED || second->render == TABLE_RENDER_BEING_CLEANED) return false;
    const auto fits = [this](const Table& from, const Table& to) {
        const Customer* guest = findCustomer(from.customer);
        if (!guest) return true;
        return to.capacity >= guest->groupSize && guest->state != CUSTOMER_LEAVING && guest->state != CUSTOMER_FIGHTING;
    };
    return fits(*first, *second) && fits(*second, *first);
}

bool Level::murgaInProgress() const { return murgaSpell_ && murgaSpell_->isActive(); }

MidnightBazaarItem* Level::findItem(const std::string& name) const {
    for (MidnightBazaarItem* item : items_)
        if (item->name() == name) return item;
    return nullptr;
}

bool Level::setItemRank(const std::string& name, int32_t rank, float value) {
    MidnightBazaarItem* item = findItem(name);
    if (!item) {
        logFormat("Error: Unknown setting item rank %s", name.c_str());
        return false;
    }
    item->setRank(rank, value);
    return true;
}

float Level::itemValue(const std::string& name) {
    MidnightBazaarItem* item = findItem(name);
    if (!item) {
        logFormat("Error: Can't find item %s", name.c_str());
        return -1.0f;
    }
    return item->value();
}

float Level::shoesSpeed() { return shopItems_->shoes.speed(); }

bool Level::lightningRodFlag() {
    MidnightBazaarItem* rod = findItem("lightning_rod");
    if (!rod) return false;
    int32_t rank = -1;
    float value = 0.0f;
    rod->getRank(&rank, &value);
    return rank > 0;
}

bool Level::replaced() const { return game_.level() != this; }

}  // namespace Zem
