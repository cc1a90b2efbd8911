#pragma once
// The rules of a running level: the per-frame update, customers in queues and at tables, seating
// and table matches, patience, neighbours and fights, points and the level end.
#include <cstdint>
#include <vector>

namespace Zem {

class Game;
class Level;
class LevelEvents;
class LevelService;
struct LevelState;
struct Customer;
struct PointsRecord;
struct Table;

class LevelRules {
public:
    // owner: the level whose state this is, which the game may replace while its rules run.
    LevelRules(LevelState& state, Game& game, LevelEvents& events, LevelService& service, const Level& owner);

    // The whole per-frame update.
    void update(float delta);

    void appendQueueCustomer(int32_t queue, int32_t customer);
    void removeQueueCustomer(int32_t queue, int32_t customer);
    void moveCustomerAmongstQueues(int32_t customer, int32_t from, int32_t to);
    void seatCustomer(int32_t customer, int32_t table);
    void removeCustomerFromTable(int32_t customer, int32_t table);
    void setTableRender(int32_t table, int32_t render);
    void setTableIcon(int32_t table, int32_t icon);
    // Recomputes one table's disturbed flag, telling the scripts when it changed.
    void updateTableDisturbed(Table& table);

    void changeCustomerSatisfaction(int32_t customer, float delta);
    void addCustomerSatisfaction(int32_t customer, float delta);
    void walkOut(int32_t customer);
    void loseLife();
    void stopLevel();
    bool customersFinishedTest();
    bool tablesFinishedTest();
    // 1.0 in the lives mode, else the total time less the level time.
    float gameTimeLeft() const;

    float attraction(const Customer& customer, int32_t otherTemplate) const;
    // Sum over seated neighbours; those with a negative attraction are appended to disliked.
    float neighbourDislikeSum(const Customer& customer, std::vector<int32_t>* disliked = nullptr) const;

    // The scripts' answers and the level's own reports the rules act on.
    void gameStateChanged(int32_t state);
    void customersFinished();
    void tablesFinished();
    void levelEnded(int32_t code);
    void timerFinished();
    void pointsChanged(const PointsRecord& record);
    void startFight(int32_t attacker, int32_t victim);
    void stopFight(int32_t victim);
    void customerEmotionFinished(int32_t customer);
    void customerLeft(int32_t customer);
    void tableCleaned(int32_t table);

private:
    float now() const;
    // Game mode 1: walk-outs cost lives, and the level ends when none is left, not on time.
    bool livesMode() const;
    bool replaced() const;

    // Steps of the per-frame update.
    void arrivals();
    void murgaArrivals();
    void queuePatience();
    void tableCustomers();
    void tableCustomer(Customer& customer);
    void neighbourDisturbance();
    void fightTimeouts();
    void tableDisturbedFlags();
    void advanceSpells(float delta);
    void removeFinishedOrders();

    void patienceRanOut(Customer& customer);
    bool findSomeoneToFight(Customer& customer);
    void stopFighter(Customer& fighter);
    void finish();

    LevelState& state_;
    Game& game_;
    LevelEvents& events_;
    LevelService& service_;
    const Level& owner_;
    // The bus's send count when the level was made: deliveries up to it began before the level.
    const uint64_t sendsBeforeCreation_;
    std::vector<int32_t> queueWalk_;  // reused every frame, so the walk allocates nothing
};

}  // namespace Zem
