#pragma once
// One restaurant shift: customers, tables, queues, the waiter, the kitchen's orders, fights, the
// Murga's scheduled attacks, Rollo, the spells and shop items, the level clock and the points.
// The scripts build it through the client library. Level holds the model (records, lookups, the
// clock, the points); its rules (LevelRules), the waiter's service (LevelService) and the senders
// of its events (LevelEvents) work on it. It advances once per frame while the game state is 4.
#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/level_clock.h"
#include "game/level_events.h"
#include "game/level_records.h"
#include "game/level_rules.h"
#include "game/level_service.h"
#include "script/event_manager.h"

struct lua_State;

namespace Zem {

class Game;
class Spell;
class Highlighter;
class MidnightBazaarItem;
class LevelSpells;
class LevelShopItems;

class Level : public IEventHandler {
public:
    explicit Level(Game& game);
    ~Level();
    // Stops this level and its spells from receiving events (a replaced level, see Game).
    void detachFromBus();
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    bool onEvent(int32_t eventId, void* data) override;
    Game& game() const { return game_; }

    // --- Model ---------------------------------------------------------------------------------
    void init(const std::string& name, const std::string& secondName, int32_t targetScore, int32_t value6,
              int32_t value7, double totalTime);
    const std::string& name() const { return name_; }
    const std::string& secondName() const { return secondName_; }
    int32_t targetScore() const { return targetScore_; }
    int32_t value6() const { return value6_; }
    int32_t value7() const { return value7_; }

    // Content builds what it shows from these numbers (a sprite per guest, per seat), so a table
    // holds at most kMaxSeats and a larger group or table is cut to that, with a logged warning.
    static constexpr int32_t kMaxSeats = 16;
    void createCustomer(int32_t id, const std::string& type, int32_t groupSize, int32_t arrivalTime, int32_t queue,
                        int32_t table);
    void createDinerTable(int32_t id, int32_t capacity, int32_t seatedCount, const std::string& type, float matchStreak,
                          int32_t sixth);
    void createQueue(int32_t id);
    void createMurga(const std::string& customerType, int32_t time);

    Customer* findCustomer(int32_t id);
    Table* findTable(int32_t id);
    Queue* findQueue(int32_t id);
    const std::map<int32_t, Customer>& customers() const { return customers_; }
    const std::map<int32_t, Table>& tables() const { return tables_; }
    const std::map<int32_t, Queue>& queues() const { return queues_; }
    const std::list<Order>& orders() const { return orders_; }
    const std::list<Fight>& fights() const { return fights_; }
    const std::list<Murga>& murgas() const { return murgas_; }
    int32_t queueCount(int32_t queue) const;
    // Customer at position (0 = front); -1 when either is out of range.
    int32_t queueCustomer(int32_t queue, int32_t position) const;

    void writePosition(int32_t id, float x, float y, float z = 0.0f, float w = 0.0f);
    const PositionalData* readPosition(int32_t id) const;
    void setTableMarker(int32_t table, int32_t marker, bool on);
    bool getTableMarker(int32_t table, int32_t marker) const;
    void setWaiterMarker(int32_t marker, bool on);
    bool getWaiterMarker(int32_t marker) const;
    void setWaiterType(const std::string& type) { waiter_.type = type; }
    Waiter& waiter() { return waiter_; }
    const std::deque<int32_t>& waiterTasks() const { return waiterTasks_; }
    void clearWaiterTasks() { waiterTasks_.clear(); }

    void clearTableNeighbourhood();
    void addNeighbourTable(int32_t a, int32_t b);

    int32_t numberOfPreparedOrders() const;
    // Size of the n-th (1-based; below 1 counts as 1) order ready at the kitchen, -1 when fewer.
    int32_t preparedOrderSize(int32_t n) const;

    float points(int32_t type) const { return type >= 0 && type < 6 ? points_[type] : 0.0f; }
    float score() const;
    float gameTime() const { return clock_.elapsed(); }
    float gameTimeLeft() const;
    double gameTimeTotal() const { return totalTime_; }
    bool customersFighting() const;
    bool stopped() const { return stopped_ != 0; }
    LevelClock& clock() { return clock_; }
    int32_t selectedQueue() const { return selectedQueue_; }
    int32_t selectedGroupSize() const { return selectedGroupSize_; }
    bool lastCustomersFinished() const { return customersFinished_ != 0; }
    bool lastTablesFinished() const { return tablesFinished_ != 0; }
    uint8_t cookBusy() const { return cookBusy_; }
    float cookTime() const { return cookTime_; }
    void setCookTime(float seconds) { cookTime_ = seconds; }
    lua_State* luaState() const { return luaState_; }

    // --- Rules of customers, queues, tables, fights and the level end (see LevelRules) ---------
    LevelRules& rules() { return rules_; }
    void appendQueueCustomer(int32_t queue, int32_t customer) { rules_.appendQueueCustomer(queue, customer); }
    void removeQueueCustomer(int32_t queue, int32_t customer) { rules_.removeQueueCustomer(queue, customer); }
    void moveCustomerAmongstQueues(int32_t customer, int32_t from, int32_t to) {
        rules_.moveCustomerAmongstQueues(customer, from, to);
    }
    void seatCustomer(int32_t customer, int32_t table) { rules_.seatCustomer(customer, table); }
    void removeCustomerFromTable(int32_t customer, int32_t table) { rules_.removeCustomerFromTable(customer, table); }
    void changeCustomerSatisfaction(int32_t customer, float delta) {
        rules_.changeCustomerSatisfaction(customer, delta);
    }
    void addCustomerSatisfaction(int32_t customer, float delta) { rules_.addCustomerSatisfaction(customer, delta); }
    void walkOut(int32_t customer) { rules_.walkOut(customer); }
    void loseLife() { rules_.loseLife(); }
    void stopLevel() { rules_.stopLevel(); }
    bool customersFinishedTest() { return rules_.customersFinishedTest(); }
    bool tablesFinishedTest() { return rules_.tablesFinishedTest(); }
    void updateTableDisturbed(Table& table) { rules_.updateTableDisturbed(table); }
    void setTableRender(int32_t table, int32_t render) { rules_.setTableRender(table, render); }
    void setTableIcon(int32_t table, int32_t icon) { rules_.setTableIcon(table, icon); }
    // The whole per-frame update (public for the tests that drive frames without a bus).
    void update(float delta) { rules_.update(delta); }

    float attraction(const Customer& customer, int32_t otherTemplate) const;
    // Sum over seated neighbours; those with a negative attraction are appended to disliked.
    float neighbourDislikeSum(const Customer& customer, std::vector<int32_t>* disliked = nullptr) const;

    // --- Clicks, waiter, kitchen, highlights and Rollo (see LevelService) ------------------------
    LevelService& service() { return service_; }
    void addClick(const std::string& code) { service_.addClick(code); }
    void addWaiterTask(const std::string& code) { service_.addWaiterTask(code); }
    void addSpellTask(const std::string& name) { service_.addSpellTask(name); }
    void selectQueue(int32_t queue) { service_.selectQueue(queue); }
    void refreshHighlights() { service_.refreshHighlights(); }
    void sendFoodHighlight() { service_.sendFoodHighlight(); }
    void dropOrders(int32_t customer) { service_.dropOrders(customer); }
    bool takeFromHands(int32_t value) { return service_.takeFromHands(value); }
    // A spell's highlighter takes the highlights over (the standard ones off), and gives them back.
    void handHighlightsTo(Highlighter* highlighter) { service_.handHighlightsTo(highlighter); }
    void takeHighlightsBack() { service_.takeHighlightsBack(); }
    int32_t rolloState() const { return rolloState_; }
    int32_t rolloTargetTable() const { return rolloTarget_; }
    const std::string& rolloGrabText(int index) const { return rolloGrabTexts_[index & 1]; }
    bool lightningRodFlag();

    // --- Spells and shop items -----------------------------------------------------------------
    // The spells and items register themselves here (list order is visiting order).
    void addSpell(Spell* spell) { spells_.push_back(spell); }
    void setMurgaSpell(Spell* spell) { murgaSpell_ = spell; }
    void addItem(MidnightBazaarItem* item) { items_.push_back(item); }
    const std::vector<Spell*>& spells() const { return spells_; }
    const std::vector<MidnightBazaarItem*>& items() const { return items_; }
    // The level's own spells and shop items.
    LevelSpells& levelSpells() { return *spellBook_; }
    LevelShopItems& shopItems() { return *shopItems_; }
    Spell* findSpell(const std::string& name) const;
    // State of the named spell (progress written); unknown names log and give SPELL_INVALID.
    int32_t spellState(const std::string& name, float* progress) const;
    void cancelSpell(const std::string& name);
    void cancelOtherSpells(const Spell* keep);
    bool canSwapTables(int32_t a, int32_t b);
    bool murgaInProgress() const;
    // The customer type the Murga attacks, chosen when a scheduled attack arrives.
    const std::string& murgaTargetType() const { return murgaTargetType_; }
    MidnightBazaarItem* findItem(const std::string& name) const;
    bool setItemRank(const std::string& name, int32_t rank, float value);
    float itemValue(const std::string& name);
    float shoesSpeed();
    void setHighlightsEnabled(bool on) { highlightsEnabled_ = on ? 1 : 0; }
    bool highlightsEnabled() const { return highlightsEnabled_ != 0; }
    void setActiveHighlighter(Highlighter* highlighter) { activeHighlighter_ = highlighter; }
    Highlighter* activeHighlighter() const { return activeHighlighter_; }

    // Whether the game has replaced this level (a script's initGame or deleteLevel from a handler of
    // an event this level sent): the level's code may still be on the stack, but it must no longer
    // act on the game or tell scripts about customers of a level that is gone.
    bool replaced() const;
    // Everything the level and its spells tell the bus.
    LevelEvents& events() { return events_; }

private:
    // The rules and the service are the level's own behaviour: they work on its records directly.
    friend class LevelRules;
    friend class LevelService;

    float now() const { return clock_.elapsed(); }
    bool modeOne() const;

    Game& game_;
    std::string name_ = "empty";
    std::string secondName_ = "empty";
    int32_t targetScore_ = 0;
    int32_t value6_ = 0;
    int32_t value7_ = 0;
    LevelClock clock_;
    double totalTime_ = -1.0;
    uint8_t stopped_ = 0;
    std::map<int32_t, Customer> customers_;
    std::map<int32_t, Table> tables_;
    std::map<int32_t, Queue> queues_;
    std::list<Order> orders_;
    uint32_t nextOrderSerial_ = 1;
    std::list<Murga> murgas_;
    std::vector<Spell*> spells_;
    Spell* murgaSpell_ = nullptr;
    std::deque<std::string> spellTasks_;
    std::vector<MidnightBazaarItem*> items_;
    lua_State* luaState_ = nullptr;
    Waiter waiter_;
    uint32_t waiterMarkers_ = 0;
    std::deque<int32_t> waiterTasks_;
    std::deque<int32_t> clicks_;
    float cookTime_ = 3.0f;
    int32_t selectedQueue_ = -1;
    int32_t rolloState_ = ROLLO_STATE_SLEEPING;
    int32_t rolloTarget_ = -1;
    std::string rolloGrabTexts_[2];
    uint8_t customersFinished_ = 0;
    uint8_t tablesFinished_ = 0;
    std::map<int32_t, PositionalData> positions_;
    uint8_t cookBusy_ = 0;
    float points_[6] = {};
    std::list<Fight> fights_;
    uint8_t highlightsEnabled_ = 1;
    Highlighter* activeHighlighter_ = nullptr;
    int32_t selectedGroupSize_ = 0;
    std::string murgaTargetType_;
    std::unique_ptr<LevelSpells> spellBook_;
    std::unique_ptr<LevelShopItems> shopItems_;
    LevelEvents events_;
    LevelRules rules_;
    LevelService service_;
};

}  // namespace Zem
