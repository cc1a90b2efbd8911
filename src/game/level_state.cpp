/*
 * Answers questions about the level's records without changing them: lookups by id or name, queue
 * positions, ready orders, the score, and whether two tables can swap guests. The id lookups give
 * null for an unknown id, and the swap test and the lightning rod test build on such lookups.
 * Nothing is cached, so an answer reflects the records as they stand at the call.
 */
#include "game/level_state.h"

#include "game/shop_item.h"
#include "game/spell.h"

namespace Zem {

namespace {
// A const map yields a const pointer, so both overloads share this. The pointer refers to the
// map's own entry and holds until that entry is erased.
template <typename Map>
auto* findIn(Map& map, int32_t id) {
    const auto it = map.find(id);
    return it == map.end() ? nullptr : &it->second;
}
}  // namespace

Customer* LevelState::findCustomer(int32_t id) { return findIn(customers, id); }
const Customer* LevelState::findCustomer(int32_t id) const { return findIn(customers, id); }
Table* LevelState::findTable(int32_t id) { return findIn(tables, id); }
const Table* LevelState::findTable(int32_t id) const { return findIn(tables, id); }
Queue* LevelState::findQueue(int32_t id) { return findIn(queues, id); }

int32_t LevelState::queueCount(int32_t queue) const {
    const auto it = queues.find(queue);
    return it == queues.end() ? 0 : static_cast<int32_t>(it->second.customers.size());
}

int32_t LevelState::queueCustomer(int32_t queue, int32_t position) const {
    const auto it = queues.find(queue);
    if (it == queues.end() || position < 0 || position >= static_cast<int32_t>(it->second.customers.size())) return -1;
    return it->second.customers[position];
}

bool LevelState::customersFighting() const {
    for (const auto& [id, c] : customers)
        if (c.state == CUSTOMER_FIGHTING) return true;
    return false;
}

int32_t LevelState::numberOfPreparedOrders() const {
    int32_t count = 0;
    for (const Order& order : orders)
        if (order.state == ORDER_READY) ++count;
    return count;
}

int32_t LevelState::preparedOrderSize(int32_t n) const {
    if (n < 1) n = 1;
    // && skips --n for orders that are not ready. With n = 2 the first ready order leaves 1, the
    // second reaches 0 and gives its size.
    for (const Order& order : orders)
        if (order.state == ORDER_READY && --n == 0) return order.size;
    return -1;
}

// The penalty sum is subtracted: service 100, tip 20 and penalty 30 make 90.
float LevelState::score() const {
    return points[POINTS_TYPE_SERVICE] + points[POINTS_TYPE_TIP] + points[POINTS_TYPE_STREAK] +
           points[POINTS_TYPE_PATTERN] + points[POINTS_TYPE_TABLE_MATCH] - points[POINTS_TYPE_PENALTY];
}

Spell* LevelState::findSpell(const std::string& name) const {
    for (Spell* spell : spells)
        if (spell->name() == name) return spell;
    return nullptr;
}

bool LevelState::murgaInProgress() const { return murgaSpell && murgaSpell->isActive(); }

MidnightBazaarItem* LevelState::findItem(const std::string& name) const {
    for (MidnightBazaarItem* item : items)
        if (item->name() == name) return item;
    return nullptr;
}

bool LevelState::lightningRod() const {
    MidnightBazaarItem* rod = findItem("lightning_rod");
    if (!rod) return false;
    // Rank 0 and the unset -1 both count as not owned.
    int32_t rank = -1;
    float value = 0.0f;
    rod->getRank(&rank, &value);
    return rank > 0;
}

bool LevelState::canSwapTables(int32_t a, int32_t b) const {
    if (a == b) return false;
    const Table* first = findTable(a);
    const Table* second = findTable(b);
    if (!first || !second) return false;
    // A cleaning under way finishes at its own table (the scripts answer with that table's id).
    if (first->render == TABLE_RENDER_BEING_CLEANED || second->render == TABLE_RENDER_BEING_CLEANED) return false;
    // An empty table passes, so a group can move to a free one. Groups of 4 and 2 at tables for 6
    // and 4 may swap, since 4 <= 4 and 2 <= 6.
    const auto fits = [this](const Table& from, const Table& to) {
        const Customer* guest = findCustomer(from.customer);
        if (!guest) return true;
        return to.capacity >= guest->groupSize && guest->state != CUSTOMER_LEAVING && guest->state != CUSTOMER_FIGHTING;
    };
    return fits(*first, *second) && fits(*second, *first);
}

}  // namespace Zem
