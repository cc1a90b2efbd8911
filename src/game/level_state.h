#pragma once
// Everything a running level is made of, as plain data: the records and their lookups, the clock,
// the points, the waiter, Rollo, the highlights and the spells and items it visits. Level owns it;
// the rules (LevelRules) and the service (LevelService) work on it by reference.
#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/level_clock.h"
#include "game/level_records.h"

struct lua_State;

namespace Zem {

class Spell;
class Highlighter;
class MidnightBazaarItem;

struct LevelState {
    explicit LevelState(LevelClock::TimeSource now) : clock(std::move(now)) {}

    // From initGame: stored for the scripts. The target score is what a completed level must
    // reach to end without the fail code; the two script values are not used by the simulation.
    std::string name = "empty";
    std::string secondName = "empty";
    int32_t targetScore = 0;
    int32_t firstScriptValue = 0;
    int32_t secondScriptValue = 0;
    double totalTime = -1.0;  // the shift's length in seconds

    LevelClock clock;
    uint8_t stopped = 0;  // set once the level has ended

    std::map<int32_t, Customer> customers;
    std::map<int32_t, Table> tables;
    std::map<int32_t, Queue> queues;
    std::list<Order> orders;
    uint32_t nextOrderSerial = 1;
    std::list<Murga> murgas;
    std::list<Fight> fights;
    std::map<int32_t, PositionalData> positions;  // the scripts' free position store
    lua_State* luaState = nullptr;                // the game's

    // The spells and shop items, in visiting order (see LevelSpells, LevelShopItems).
    std::vector<Spell*> spells;
    Spell* murgaSpell = nullptr;
    std::deque<std::string> spellTasks;  // names of spells to activate, first in first out
    std::vector<MidnightBazaarItem*> items;
    std::string murgaTargetType;  // the customer type the Murga attacks, chosen when it arrives

    Waiter waiter;
    uint32_t waiterMarkers = 0;
    std::deque<int32_t> waiterTasks;  // places the waiter is to visit, in order
    std::deque<int32_t> clicks;       // clicked places not yet handled
    float cookTime = 3.0f;            // seconds the kitchen takes for an order
    uint8_t cookBusy = 0;             // last reported: an order cooking

    int32_t selectedQueue = -1;  // the queue whose first customer the player picked up
    int32_t selectedGroupSize = 0;
    int32_t rolloState = ROLLO_STATE_SLEEPING;
    int32_t rolloTargetTable = -1;
    std::string rolloGrabTexts[2];  // victim's, attacker's

    // Last results of the finished tests.
    uint8_t customersFinished = 0;
    uint8_t tablesFinished = 0;

    float points[6] = {};  // sums of the points changes, by POINTS_TYPE
    uint8_t highlightsEnabled = 1;
    Highlighter* activeHighlighter = nullptr;  // a targeting spell's, while it owns the highlights

    // --- Lookups -----------------------------------------------------------------------------------
    Customer* findCustomer(int32_t id);
    const Customer* findCustomer(int32_t id) const;
    Table* findTable(int32_t id);
    const Table* findTable(int32_t id) const;
    Queue* findQueue(int32_t id);
    int32_t queueCount(int32_t queue) const;
    // Customer at position (0 = front); -1 when either is out of range.
    int32_t queueCustomer(int32_t queue, int32_t position) const;
    bool customersFighting() const;

    int32_t numberOfPreparedOrders() const;
    // Size of the n-th (1-based; below 1 counts as 1) order ready at the kitchen, -1 when fewer.
    int32_t preparedOrderSize(int32_t n) const;

    float pointsOf(int32_t type) const { return type >= 0 && type < 6 ? points[type] : 0.0f; }
    float score() const;
    float now() const { return clock.elapsed(); }

    Spell* findSpell(const std::string& name) const;
    bool murgaInProgress() const;
    MidnightBazaarItem* findItem(const std::string& name) const;
    // Whether the lightning rod is owned (a rank above 0).
    bool lightningRod() const;
    // Whether the guests of the two tables could change places.
    bool canSwapTables(int32_t a, int32_t b) const;
};

}  // namespace Zem
