// The level model: creation of customers, tables and queues, lookups, place codes, neighbours,
// prepared orders and the level clock.
#include <gtest/gtest.h>

#include "game/game_events.h"
#include "game/level.h"
#include "game/task_location.h"
#include "game_fixture.h"

namespace {

using namespace Zem;
using ZemTest::GameFixture;

// Builds small levels by hand and checks the records, lookups and timing that result. Customers,
// tables and queues are created by direct calls, and frames then move level time on so that
// arrivals, reading and cooking can happen. Level time runs only in game state 4, which startLevel
// enters and initGame alone does not. Place codes and the level clock are tested without a level,
// as they need no game.
class LevelModelTest : public GameFixture {};

TEST(TaskLocation, CodesParse) {
    struct Case {
        const char* code;
        int32_t location;
    };
    // Table n has value n + 1, and queue n has 9 + 2n for its front and 10 + 2n for its back, so
    // "q9f" is 27. Table and queue codes are read only as far as needed: "t12" counts as "t1" and
    // "q2fb" as "q2f". The kitchen codes must match exactly, so "ko2" gives 30, the value for no
    // place.
    const Case cases[] = {
        {"ko", 0},   {"kf", 1},   {"t1", 2},   {"t9", 10},  {"t12", 2},  {"t0", 30},   {"tx", 30}, {"t", 30},
        {"q1f", 11}, {"q1b", 12}, {"q9f", 27}, {"q9b", 28}, {"q0f", 30}, {"q1x", 30},  {"q1", 30}, {"k", 30},
        {"ko2", 30}, {"kf ", 30}, {"fr", 29},  {"xx", 30},  {"", 30},    {"q2fb", 13},
    };
    for (const Case& c : cases) EXPECT_EQ(parseTaskLocation(c.code), c.location) << '"' << c.code << '"';
}

TEST(TaskLocation, ValuesGiveCodesTablesAndQueues) {
    struct Case {
        int32_t location;
        const char* code;
        int32_t table, queue;
        bool front;
    };
    // Values outside the range, such as -1 and 31, act like 30: code "xx", no table and no queue.
    const Case cases[] = {
        {0, "ko", -1, -1, false},  {1, "kf", -1, -1, false},  {2, "t1", 1, -1, false},   {10, "t9", 9, -1, false},
        {11, "q1f", -1, 1, true},  {12, "q1b", -1, 1, false}, {27, "q9f", -1, 9, true},  {28, "q9b", -1, 9, false},
        {29, "fr", -1, -1, false}, {30, "xx", -1, -1, false}, {-1, "xx", -1, -1, false}, {31, "xx", -1, -1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(taskLocationCode(c.location), c.code) << c.location;
        EXPECT_EQ(tableOfLocation(c.location), c.table) << c.location;
        EXPECT_EQ(queueOfLocation(c.location), c.queue) << c.location;
        EXPECT_EQ(isQueueFront(c.location), c.front) << c.location;
        // Only rows with a table can be turned back into their location; the others carry -1.
        if (c.table > 0) {
            EXPECT_EQ(locationOfTable(c.table), c.location);
        }
    }
    // Without a range check the rule n + 1 would turn table 0 into 1, which is "kf", and table 10
    // into 11, which is "q1f".
    EXPECT_EQ(locationOfTable(0), 30);
    EXPECT_EQ(locationOfTable(10), 30);
}

TEST_F(LevelModelTest, CustomerThroughAQueueOrStraightToATable) {
    // The sixth number is the starting satisfaction and the eighth the eating time, read back
    // below as 70 and 4.
    addTemplate("diner", {5, 6, 7, 8, 9, 70, 3, 4});
    startLevel();
    level->createQueue(3);
    level->createDinerTable(4, 4, 0, "", 1.0f);
    clearEvents();

    level->createCustomer(1, "diner", 2, 12, 3, -1);
    // With a table given, the queue and arrival time still appear in the event, but the record
    // drops them: queue -1 and arrival 0.
    level->createCustomer(2, "diner", 2, 12, 3, 4);
    EXPECT_EQ(events(), (std::vector<std::string>{"201:1,diner,2,12,3,-1", "201:2,diner,2,12,3,4"}));
    const Customer* queued = level->state().findCustomer(1);
    EXPECT_EQ(queued->queue, 3);
    EXPECT_EQ(queued->table, -1);
    EXPECT_EQ(queued->arrivalTime, 12.0f);
    const Customer* seated = level->state().findCustomer(2);
    EXPECT_EQ(seated->queue, -1);
    EXPECT_EQ(seated->table, 4);
    EXPECT_EQ(seated->arrivalTime, 0.0f);
    EXPECT_EQ(seated->satisfaction, 70.0f);
    EXPECT_EQ(seated->eatingTime, 4.0f);

    frame(0.5f);  // the seated customer arrives at once, the queued one at level time 12
    EXPECT_EQ(level->state().findCustomer(2)->state, CUSTOMER_READING);
    EXPECT_EQ(level->state().findTable(4)->customer, 2);
    EXPECT_EQ(level->state().findCustomer(1)->state, CUSTOMER_CREATED);
    // 0.5 and 11.5 add up to exactly 12 in floating point, so this really tests the boundary and
    // not a rounding error.
    frame(11.5f);  // level time 12.0: not yet strictly later
    EXPECT_EQ(level->state().queueCount(3), 0);
    frame(0.25f);
    EXPECT_EQ(level->state().findCustomer(1)->state, CUSTOMER_QUEUED);
    EXPECT_EQ(level->state().queueCustomer(3, 0), 1);
}

TEST_F(LevelModelTest, TypeWithoutTemplateStartsAtZero) {
    // A template of another type is present, so the zeros below show that an unknown type does not
    // fall back to it.
    addTemplate("diner", {5, 6, 7, 8, 9, 70, 3, 4});
    startLevel();
    level->createCustomer(1, "stranger", 1, 0, 1, -1);
    const Customer* c = level->state().findCustomer(1);
    EXPECT_EQ(c->templateIndex, -1);
    EXPECT_EQ(c->satisfaction, 0.0f);
    EXPECT_EQ(c->queuePatienceInterval, 0.0f);
    EXPECT_EQ(c->orderingPatienceInterval, 0.0f);
    EXPECT_EQ(c->foodPatienceInterval, 0.0f);
    EXPECT_EQ(c->payingPatienceInterval, 0.0f);
    EXPECT_EQ(c->neighbourGraceTime, 0.0f);
    EXPECT_EQ(c->menuReadingTime, 0.0f);
    EXPECT_EQ(c->eatingTime, 0.0f);
}

TEST_F(LevelModelTest, RecreatingReplacesRecords) {
    startLevel();
    level->createQueue(1);
    level->createCustomer(1, "a", 1, 0, 1, -1);
    level->createCustomer(2, "a", 1, 0, 1, -1);
    // Both customers have arrival time 0 and enter the queue only once level time is above it, so
    // one frame has to pass first.
    frame();
    ASSERT_EQ(level->state().queueCount(1), 2);
    // Creating a queue under an existing id starts it empty, and the customers who stood in it are
    // no longer listed.
    level->createQueue(1);
    EXPECT_EQ(level->state().queueCount(1), 0);
    EXPECT_EQ(level->state().queueCustomer(1, 0), -1);

    level->createDinerTable(2, 4, 3, "x", 2.0f);
    EXPECT_EQ(events(202).back(), "202:2,4,3,x,2,0");
    // The same id replaces the table, so capacity becomes 6 and there is still one table, not two.
    level->createDinerTable(2, 6, 0, "y", 1.0f);
    EXPECT_EQ(level->state().findTable(2)->capacity, 6);
    EXPECT_EQ(level->state().tables.size(), 1u);
    // Customer 1 had already arrived. Creating it again starts it over as newly created, with the
    // new type.
    level->createCustomer(1, "b", 3, 5, 2, -1);
    EXPECT_EQ(level->state().findCustomer(1)->type, "b");
    EXPECT_EQ(level->state().findCustomer(1)->state, CUSTOMER_CREATED);
}

TEST_F(LevelModelTest, LookupsAndQueueQueriesOfUnknownIds) {
    startLevel();
    level->createQueue(1);
    EXPECT_EQ(level->state().findCustomer(5), nullptr);
    EXPECT_EQ(level->state().findTable(5), nullptr);
    EXPECT_EQ(level->state().findQueue(5), nullptr);
    EXPECT_EQ(level->state().queueCount(5), 0);
    EXPECT_EQ(level->state().queueCustomer(5, 0), -1);
    // A known but empty queue answers -1 just like an unknown one, so this result alone does not
    // tell whether the queue exists.
    EXPECT_EQ(level->state().queueCustomer(1, 0), -1);
    EXPECT_EQ(level->state().queueCustomer(1, -1), -1);
}

TEST_F(LevelModelTest, NeighboursAreMutualAndUnknownTablesAreReported) {
    startLevel();
    level->createDinerTable(1, 2, 0, "", 1.0f);
    level->createDinerTable(2, 2, 0, "", 1.0f);
    // One call records the relation on both tables, so the reverse call is not needed.
    level->addNeighbourTable(1, 2);
    EXPECT_EQ(level->state().findTable(1)->neighbours, (std::set<int32_t>{2}));
    EXPECT_EQ(level->state().findTable(2)->neighbours, (std::set<int32_t>{1}));

    log.clear();
    // If either table is unknown, the known one must stay unchanged. Otherwise table 1 would list
    // a neighbour that cannot be looked up.
    level->addNeighbourTable(1, 99);
    EXPECT_TRUE(log.contains("Warning: Trying to add neighbourhood to unknown table 99"));
    level->addNeighbourTable(98, 1);
    EXPECT_TRUE(log.contains("Warning: Trying to add neighbourhood to unknown table 98"));
    EXPECT_EQ(level->state().findTable(1)->neighbours, (std::set<int32_t>{2}));

    level->clearTableNeighbourhood();
    EXPECT_TRUE(level->state().findTable(1)->neighbours.empty());
    EXPECT_TRUE(level->state().findTable(2)->neighbours.empty());
}

TEST_F(LevelModelTest, PositionsAndMarkers) {
    startLevel();
    // Without the last two arguments z and w become 0. A second write to the same id replaces the
    // whole position.
    level->writePosition(7, 1.0f, 2.0f);
    ASSERT_NE(level->readPosition(7), nullptr);
    EXPECT_EQ(level->readPosition(7)->z, 0.0f);
    EXPECT_EQ(level->readPosition(7)->w, 0.0f);
    level->writePosition(7, 1.0f, 2.0f, 3.0f, 4.0f);
    EXPECT_EQ(level->readPosition(7)->w, 4.0f);
    EXPECT_EQ(level->readPosition(8), nullptr);

    level->createDinerTable(1, 2, 0, "", 1.0f);
    level->setTableMarker(1, 33, true);  // marker 33 is bit 1
    EXPECT_TRUE(level->getTableMarker(1, 1));
    EXPECT_FALSE(level->getTableMarker(1, 0));
    // Clearing marker 1 also clears what was set as marker 33, as both mean the same bit.
    level->setTableMarker(1, 1, false);
    EXPECT_FALSE(level->getTableMarker(1, 33));
    // Reading a marker of an unknown table gives false.
    EXPECT_FALSE(level->getTableMarker(9, 1));
    level->setWaiterMarker(-1, true);  // taken modulo 32 as an unsigned number: bit 31
    EXPECT_TRUE(level->getWaiterMarker(31));
}

TEST_F(LevelModelTest, NewLevelWaitsForStateFourWithItsClockStopped) {
    game->changeGameState(1);
    level = game->initGame("l", "s", 0, 0, 0, 100.0);
    EXPECT_EQ(level->state().waiter.speed, 400.0f);
    EXPECT_EQ(level->state().waiter.location, TASK_LOCATION_KITCHEN_FOOD);
    EXPECT_TRUE(game->isGamePaused());
    // Five seconds pass while the game is paused, and none of them may count towards level time or
    // the time left.
    frames(5, 1.0f);
    EXPECT_EQ(level->state().now(), 0.0f);
    EXPECT_EQ(level->rules().gameTimeLeft(), 100.0f);
    changeState(4);
    frame(2.0f);
    EXPECT_EQ(level->state().now(), 2.0f);
    EXPECT_EQ(level->rules().gameTimeLeft(), 98.0f);
    // In game mode 1 the time left reads 1 here and no longer the 98 seconds that remain of the
    // level's total.
    game->setGameMode(1);
    EXPECT_EQ(level->rules().gameTimeLeft(), 1.0f);
}

TEST(LevelClockTest, SamplesOncePerFrameAndStopsWhilePaused) {
    float now = 10.0f;
    // The clock reads the local variable by reference, so assigning to it is what moves time.
    LevelClock clock([&] { return now; });
    clock.start();
    clock.setSampling(true);
    clock.sample();
    now = 13.0f;
    EXPECT_EQ(clock.elapsed(), 0.0f);  // still the sampled value
    clock.sample();
    EXPECT_EQ(clock.elapsed(), 3.0f);
    clock.pause();
    now = 20.0f;
    // The pause began at 13 and ends at 20, so 7 seconds are left out and at 21 the result is 21 -
    // 10 - 7 = 4. Had the second call moved the pause time to 20, nothing would be left out and
    // the result would be 11.
    clock.pause();  // a second pause keeps the first pause time
    clock.sample();
    EXPECT_EQ(clock.elapsed(), 3.0f);
    clock.resume();
    now = 21.0f;
    clock.sample();
    EXPECT_EQ(clock.elapsed(), 4.0f);
    clock.restart();
    clock.sample();
    EXPECT_EQ(clock.elapsed(), 0.0f);
    // With sampling off the time is read directly: 21.5 - 21 gives 0.5 without another sample.
    clock.setSampling(false);
    now = 21.5f;
    EXPECT_EQ(clock.elapsed(), 0.5f);
}

TEST_F(LevelModelTest, PreparedOrdersCountOnlyOrdersReadyAtTheKitchen) {
    addTemplate("g", {100, 100, 100, 100, 100, 50, 1, 100});
    startLevel();
    // A short cooking time lets the twelve frames further down finish the orders.
    level->state().cookTime = 1.0f;
    for (int id = 1; id <= 3; ++id) {
        level->createDinerTable(id, 4, 0, "", 1.0f);
        // The groups have 2, 3 and 4 people, so an order's size tells which table it came from.
        level->createCustomer(id, "g", id + 1, 0, -1, id);
    }
    frames(15, 0.1f);  // seated, menus read
    // Table 3 is never visited, so its order of 4 must not appear in the counts below.
    for (const char* code : {"t1", "t2", "kf", "ko"}) level->service().addWaiterTask(code);
    // The waiter finishes a task only when told that he has arrived, so the test sends that event
    // for his current target. Four rounds cover the four tasks.
    for (int i = 0; i < 4; ++i) {
        frame();
        if (level->state().waiter.busy)
            sendText(EVENT_TYPE_LEVEL_WAITER_TASK_ARRIVED, taskLocationCode(level->state().waiter.location));
    }
    // Nothing counts yet, because at most 0.4 of the 1 second of cooking has passed.
    EXPECT_EQ(level->state().numberOfPreparedOrders(), 0);
    frames(12, 0.1f);  // cooked
    EXPECT_EQ(level->state().numberOfPreparedOrders(), 2);
    // Orders are numbered from one. Numbers below 1 are treated as the first order, of size 2,
    // while a number past the last one gives -1.
    EXPECT_EQ(level->state().preparedOrderSize(1), 2);
    EXPECT_EQ(level->state().preparedOrderSize(0), 2);
    EXPECT_EQ(level->state().preparedOrderSize(-3), 2);
    EXPECT_EQ(level->state().preparedOrderSize(2), 3);
    EXPECT_EQ(level->state().preparedOrderSize(3), -1);
}

TEST_F(LevelModelTest, DestroyingTheLevelUnsubscribesIt) {
    startLevel();
    EXPECT_EQ(eventManager()->handlerCount(EVENT_TYPE_LEVEL_CUSTOMER_LEFT), 1u);
    game->deleteLevel(level);
    // The level is gone, so the fixture's pointer is reset to keep it from being used afterwards.
    level = nullptr;
    EXPECT_EQ(eventManager()->handlerCount(EVENT_TYPE_LEVEL_CUSTOMER_LEFT), 0u);
}

}  // namespace
