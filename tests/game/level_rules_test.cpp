// The level's rules: queues and patience, seating and table matches, neighbours, fights, lives and
// the level end. Each test drives frames on its own clock.
#include <gtest/gtest.h>

#include <functional>

#include "game/game_events.h"
#include "game/level.h"
#include "game/tuning.h"
#include "game_fixture.h"

namespace {

using namespace Zem;
using ZemTest::GameFixture;

// Patience intervals long enough that nothing runs out unless a test wants it.
constexpr TemplateTimes patient{1000, 1000, 1000, 1000, 2, 50, 1, 1000};

// Helpers for tests that place guests directly. satisfaction and state look the guest up without a
// null check, so the id has to belong to a customer already created.
class LevelRulesTest : public GameFixture {
protected:
    // A table with a customer of this type seated at it (arrived on the first frame).
    void seatAt(int32_t table, int32_t customer, const std::string& type, int32_t size = 2, int32_t capacity = 4) {
        // A table that exists is kept with its own capacity. The customer gets no queue and
        // arrival time 0, so the seating itself happens in the next frame.
        if (!level->state().findTable(table)) level->createDinerTable(table, capacity, 0, "", 1.0f);
        level->createCustomer(customer, type, size, 0, -1, table);
    }
    float satisfaction(int32_t customer) { return level->state().findCustomer(customer)->satisfaction; }
    int32_t state(int32_t customer) { return level->state().findCustomer(customer)->state; }
};

// A deadline missed in the queue costs satisfaction, and the guest walks out once none is left.
// Starting at 0, the first deadline is final; starting at 30, the first takes it down to 10 and
// the second to 0.
TEST_F(LevelRulesTest, QueuePatienceRunsOutAtTheFirstOrSecondDeadline) {
    struct Case {
        float initial;
        int deadlinesSurvived;
    };
    for (const Case c : {Case{0.0f, 0}, Case{30.0f, 1}}) {
        SCOPED_TRACE(c.initial);
        game->setGameMode(1);
        game->setLives(3);
        addTemplate("q" + std::to_string(c.initial), {5, 100, 100, 100, 1, c.initial, 1, 1});
        startLevel();
        level->createQueue(1);
        level->createCustomer(1, "q" + std::to_string(c.initial), 1, 0, 1, -1);
        frame(0.5f);  // arrives at 0.5: deadline 5.5
        ASSERT_EQ(state(1), CUSTOMER_QUEUED);
        clearEvents();
        for (int survived = 0; survived < c.deadlinesSurvived; ++survived) {
            frame(5.5f);
            EXPECT_EQ(state(1), CUSTOMER_QUEUED);
            EXPECT_EQ(satisfaction(1), 10.0f);
        }
        // Each frame of 5.5 seconds is longer than the patience of 5, so it passes a deadline: the
        // clock goes from 0.5 to 6.0, past 5.5, and in the second case on to 11.5.
        frame(5.5f);
        EXPECT_EQ(state(1), CUSTOMER_LEAVING);
        EXPECT_EQ(satisfaction(1), 0.0f);
        // The fields are points type, table, queue and amount. The guest stood in queue 1 and had
        // no table, hence the -1.
        EXPECT_EQ(events(700), (std::vector<std::string>{"700:5,-1,1,300"}));
        EXPECT_EQ(countOf(406), 1u);
        EXPECT_EQ(game->lives(), 2);
        EXPECT_EQ(level->state().pointsOf(POINTS_TYPE_PENALTY), 300.0f);
        // Still in the queue until the scripts report it left: examined (and charged) again.
        frame(5.5f);
        EXPECT_EQ(countOf(700), 2u);
        sendInts(EVENT_TYPE_LEVEL_CUSTOMER_LEFT, {1});
        EXPECT_EQ(level->state().queueCount(1), 0);
        EXPECT_EQ(state(1), CUSTOMER_GONE);
    }
}

// A script that answers a walk-out by starting the evening over: the life the walk-out cost
// belongs to the old level, not to the new game's fresh count.
TEST_F(LevelRulesTest, AWalkOutThatReplacesTheLevelTakesNoLifeFromTheNewGame) {
    game->setGameMode(1);
    game->setLives(3);
    addTemplate("impatient", {5, 100, 100, 100, 1, 0, 1, 1});
    startLevel();
    level->createQueue(1);
    level->createCustomer(1, "impatient", 1, 0, 1, -1);
    frame(0.5f);
    ASSERT_EQ(state(1), CUSTOMER_QUEUED);
    Level* replacement = nullptr;
    // This runs inside the old level's handling of the walk-out, so the level is replaced while
    // its own code is still at work. The new count of 3 is set in here too: a life taken after the
    // event without noticing the swap would leave 2.
    answerAtOnce(EVENT_TYPE_LEVEL_CUSTOMER_LEAVING, [this, &replacement](void*) {
        // The level is replaced once; a further leaving event must not swap it again.
        if (replacement) return;
        replacement = game->initGame("again", "", 0, 0, 0, 100);
        game->setLives(3);
    });
    frame(5.5f);
    ASSERT_NE(replacement, nullptr);
    EXPECT_EQ(game->level(), replacement);
    EXPECT_EQ(game->lives(), 3);
}

TEST_F(LevelRulesTest, ScriptRemovingLeaversAtOnceDoesNotDisturbTheQueueWalk) {
    startLevel();
    level->createQueue(1);
    for (int id = 1; id <= 4; ++id) level->createCustomer(id, "nobody", 1, 0, 1, -1);
    frame();
    ASSERT_EQ(level->state().queueCount(1), 4);
    // Each leaver is taken out of the queue while the level is still going through it. A walk
    // holding an index or iterator into the live queue could skip guests or read a removed entry;
    // with all four gone at 300 each, the penalty has to be 1200.
    answerAtOnce(EVENT_TYPE_LEVEL_CUSTOMER_LEAVING, [this](void* data) {
        sendInts(EVENT_TYPE_LEVEL_CUSTOMER_LEFT, {eventData<EVENT_TYPE_LEVEL_CUSTOMER_LEAVING>(data).customer});
    });
    frame();  // all four run out of patience in one walk over the queue
    EXPECT_EQ(level->state().queueCount(1), 0);
    EXPECT_EQ(countOf(406), 4u);
    EXPECT_EQ(level->state().pointsOf(POINTS_TYPE_PENALTY), 1200.0f);
    for (int id = 1; id <= 4; ++id) EXPECT_EQ(state(id), CUSTOMER_GONE);
}

TEST_F(LevelRulesTest, FullQueueInLivesModeSendsArrivalsToAnotherQueue) {
    // With room for one, guest 1 fills queue 3 in the same frame in which guest 2 arrives, so
    // guest 2 has to be rerouted.
    tuning().maxQueueLength = 1;
    game->setGameMode(1);
    startLevel();
    for (int32_t q : {1, 2, 3}) level->createQueue(q);
    level->createCustomer(1, "x", 1, 0, 3, -1);
    level->createCustomer(2, "x", 1, 0, 3, -1);
    std::srand(7);
    frame();  // 2 finds queue 3 full and is sent to the first or second queue
    const int32_t rerouted = level->state().findCustomer(2)->queue;
    EXPECT_TRUE(rerouted == 1 || rerouted == 2) << rerouted;
    // Rerouting only changes the guest's target queue. The guest stays CREATED and joins the new
    // queue in the next frame.
    EXPECT_EQ(state(2), CUSTOMER_CREATED);
    frame();
    EXPECT_EQ(level->state().queueCustomer(rerouted, 0), 2);
    game->setGameMode(0);
}

TEST_F(LevelRulesTest, FullQueueMakesArrivalsWait) {
    tuning().maxQueueLength = 2;
    startLevel();
    level->createQueue(1);
    for (int id = 1; id <= 3; ++id) level->createCustomer(id, "x", 1, 0, 1, -1);
    frame();
    EXPECT_EQ(level->state().queueCount(1), 2);
    EXPECT_EQ(state(3), CUSTOMER_CREATED);
    level->rules().removeQueueCustomer(1, 1);
    frame();
    EXPECT_EQ(level->state().queueCustomer(1, 1), 3);
}

TEST_F(LevelRulesTest, CustomerWithNowhereToGoIsGoneOnArrival) {
    startLevel();
    level->createCustomer(1, "x", 1, 0, -1, -1);
    frame();
    EXPECT_EQ(state(1), CUSTOMER_GONE);
    EXPECT_EQ(level->state().findCustomer(1)->render, RENDER_NONE);
}

TEST_F(LevelRulesTest, GroupTooLargeIsCutToTheTable) {
    addTemplate("g", patient);
    startLevel();
    level->createDinerTable(4, 4, 0, "", 1.0f);
    // The group of 5 is still seated, but cut to the table's 4, in the customer as well as in the
    // table; the log gives the size before the cut.
    level->createCustomer(9, "g", 5, 0, -1, 4);
    frame();
    EXPECT_TRUE(log.contains("ERROR: Group size (5) is too large for table (4). Table ID 4, Customer ID 9"));
    EXPECT_EQ(level->state().findCustomer(9)->groupSize, 4);
    EXPECT_EQ(level->state().findTable(4)->seatedCount, 4);
}

TEST_F(LevelRulesTest, TableMatchesRaiseTheStreakUpToThree) {
    addTemplate("g", {1000, 1000, 1000, 1000, 1, 0, 1000, 1000});
    addTemplate("h", {1000, 1000, 1000, 1000, 1, 0, 1000, 1000});
    startLevel();
    level->createDinerTable(1, 4, 0, "g", 1.0f);
    const float bonus = tuning().standardPatienceBonus;
    // Match points and streak for each guest. The table starts as type g with a streak of 1, so
    // the first guest already matches. Each match adds one, up to 3, and pays 100 per step: 200,
    // 300, 300. Satisfaction is the streak times the standard bonus.
    const float expected[][2] = {{200, 2}, {300, 3}, {300, 3}};
    for (int i = 0; i < 3; ++i) {
        level->createCustomer(10 + i, "g", 2, 0, 1, -1);
        clearEvents();
        level->rules().seatCustomer(10 + i, 1);
        EXPECT_EQ(events(700),
                  (std::vector<std::string>{"700:0,1,-1,10", "700:4,1,-1," + std::to_string(int(expected[i][0]))}));
        EXPECT_EQ(satisfaction(10 + i), expected[i][1] * bonus);
        EXPECT_EQ(level->state().findCustomer(10 + i)->emotion, EMOTION_LAUGHING);
        EXPECT_EQ(events().back(), "750:1," + std::to_string(10 + i));
    }
    // A guest of another type brings the service points and one plain bonus but no match points;
    // the streak returns to 1 and the table takes the new type. The match total stays at 200 + 300
    // + 300 = 800.
    level->createCustomer(20, "h", 2, 0, 1, -1);
    clearEvents();
    level->rules().seatCustomer(20, 1);
    EXPECT_EQ(events(700), (std::vector<std::string>{"700:0,1,-1,10"}));
    EXPECT_EQ(satisfaction(20), bonus);
    EXPECT_EQ(level->state().findTable(1)->matchStreak, 1.0f);
    EXPECT_EQ(level->state().findTable(1)->type, "h");
    EXPECT_EQ(level->state().pointsOf(POINTS_TYPE_TABLE_MATCH), 800.0f);
}

TEST_F(LevelRulesTest, AngryOnlyCountsAtTheEndOfTheType) {
    struct Case {
        const char* type;
        const char* base;
    };
    // The word counts only in lower case and at the end. If it stands there, a leading one goes
    // too, so "angrydinerangry" becomes "diner", while "angrydiner" stays whole.
    const Case cases[] = {{"dinerangry", "diner"},
                          {"angrydinerangry", "diner"},
                          {"angrydiner", "angrydiner"},
                          {"diner", "diner"},
                          {"dinerAngry", "dinerAngry"}};
    startLevel();
    int id = 1;
    for (const Case& c : cases) {
        level->createDinerTable(id, 4, 0, "diner", 1.0f);
        level->createCustomer(id, c.type, 1, 0, 1, -1);
        clearEvents();
        level->rules().seatCustomer(id, id);
        EXPECT_EQ(level->state().findTable(id)->type, c.base) << c.type;
        EXPECT_EQ(countOf(700), std::string(c.base) == "diner" ? 2u : 1u) << c.type;
        ++id;
    }
}

TEST_F(LevelRulesTest, DislikedNeighbourCostsAtOnceAndAgainEveryGraceTime) {
    addTemplate("a", {1000, 1000, 1000, 1000, 2, 50, 1, 1000});
    addTemplate("b", {1000, 1000, 1000, 1000, 2, 50, 1, 1000});
    // The attraction works one way, and -0.5 takes 5 points of satisfaction at a time, which gives
    // the steps 70, 65, 60 and 55 below.
    game->setAttraction("a", "b", -0.5f);
    startLevel();
    seatAt(1, 1, "a");
    seatAt(2, 2, "b");
    level->addNeighbourTable(1, 2);
    // The time steps in this test are multiples of 0.25, which a float holds exactly, so the
    // checks can stand right on a deadline.
    frame(0.5f);  // seated: 50 + 20
    ASSERT_EQ(satisfaction(1), 70.0f);
    frame(1.25f);  // menu read (1.5 passed): ordering, disturbed at once
    EXPECT_EQ(state(1), CUSTOMER_ORDERING);
    EXPECT_EQ(satisfaction(1), 65.0f);
    EXPECT_EQ(satisfaction(2), 70.0f);  // b does not mind a
    EXPECT_TRUE(level->state().findTable(1)->disturbed);
    EXPECT_FALSE(level->state().findTable(2)->disturbed);
    frame(2.0f);  // level time 3.75: grace ends at 3.75, not yet passed
    EXPECT_EQ(satisfaction(1), 65.0f);
    frame(0.25f);  // passed: the flag drops ...
    EXPECT_EQ(satisfaction(1), 65.0f);
    frame(0.25f);  // ... and the next frame charges again
    EXPECT_EQ(satisfaction(1), 60.0f);
    frame(2.0f);
    frame(0.25f);
    EXPECT_EQ(satisfaction(1), 60.0f);
    frame(0.25f);
    EXPECT_EQ(satisfaction(1), 55.0f);
}

// Puts guest 1 next to chosen neighbours and lets its patience run out, for tests of who is
// attacked, what a fight costs and how it ends.
class FightTest : public LevelRulesTest {
protected:
    // Customer 1 at table 1 dislikes every neighbour; its ordering patience runs out at 3.5.
    void setUpNeighbours(const std::vector<std::pair<int32_t, std::string>>& neighbours) {
        // The first 2 is the ordering patience: ordering starts at 1.75, so the deadline is 3.75.
        // The grace time of 1000 keeps a disliked neighbour from charging guest 1 again during the
        // test.
        addTemplate("angry", {1000, 2, 1000, 1000, 1000, 20, 1, 1000});
        addTemplate("mrdour", patient);
        addTemplate("victim", patient);
        game->setAttraction("angry", "mrdour", -0.1f);
        game->setAttraction("angry", "victim", -0.1f);
        startLevel();
        seatAt(1, 1, "angry");
        for (const auto& [table, type] : neighbours) {
            // The table id doubles as the customer id, so the neighbour at table 3 is customer 3.
            seatAt(table, table, type);
            level->addNeighbourTable(1, table);
        }
        frame(0.5f);
        frame(1.25f);  // ordering from 1.75, deadline 3.75
    }
    // Runs frames until customer 1 has done something about its patience.
    void runOutOfPatience() {
        // A missed deadline may only cost satisfaction, so the loop watches the state instead of
        // counting deadlines. Forty frames, 20 seconds, are a cut-off: if nothing happens, the
        // caller's state check fails and the test does not hang.
        for (int i = 0; i < 40 && state(1) == CUSTOMER_ORDERING; ++i) frame(0.5f);
    }
};

TEST_F(FightTest, SearchSkipsMrDourAndFightsTheNextDislikedNeighbour) {
    setUpNeighbours({{2, "mrdour"}, {3, "victim"}});
    clearEvents();
    runOutOfPatience();
    ASSERT_EQ(state(1), CUSTOMER_FIGHTING);
    EXPECT_EQ(state(3), CUSTOMER_FIGHTING);
    EXPECT_EQ(state(2), CUSTOMER_ORDERING);
    // The fields are the attacker, the victim and the location of the victim's table.
    EXPECT_EQ(events(803), (std::vector<std::string>{"803:1,3,4"}));
    EXPECT_EQ(level->state().findCustomer(3)->fightPartner, 1);
    // The pair is drawn once: the victim carries the fighting picture and the attacker is not
    // drawn at all.
    EXPECT_EQ(level->state().findCustomer(3)->render, RENDER_FIGHTING);
    EXPECT_EQ(level->state().findCustomer(1)->render, RENDER_NONE);
    EXPECT_EQ(countOf(406), 0u);
    EXPECT_TRUE(log.contains(
        "*** foundSomeoneToFight() Victim found. *** C: ( 1 ), T: ( 1 ), VictimID: ( 3 ), Victim Table: ( 3 )."));
    EXPECT_TRUE(level->state().customersFighting());
}

TEST_F(FightTest, WithOnlyMrDourNearbyTheCustomerWalksOut) {
    setUpNeighbours({{2, "mrdour"}});
    clearEvents();
    runOutOfPatience();
    EXPECT_EQ(state(1), CUSTOMER_LEAVING);
    EXPECT_EQ(countOf(803), 0u);
    // Mrdour is disliked just as much but is not taken as a victim, so guest 1 walks out from
    // table 1 and costs 300 points.
    EXPECT_EQ(events(700), (std::vector<std::string>{"700:5,1,-1,300"}));
}

TEST_F(FightTest, UnbrokenFightEndsAfterTenSecondsWithTwoLivesAndSixHundredPoints) {
    game->setGameMode(1);
    game->setLives(3);
    setUpNeighbours({{3, "victim"}});
    // Table 3 gets plates so that the end of the fight shows on both kinds of table: menus just
    // disappear, while used plates leave the table dirty.
    level->rules().setTableRender(3, TABLE_RENDER_HALF_FULL_PLATES);
    runOutOfPatience();
    ASSERT_EQ(state(1), CUSTOMER_FIGHTING);
    const float started = level->state().now();
    clearEvents();
    // The fight ends only once more than ten seconds have passed. The loop's last frame may land
    // on exactly 10.0 and must still find it going on; the extra frame after the loop then takes
    // it past the limit.
    while (level->state().now() - started < 10.0f) {
        frame(0.5f);
        ASSERT_EQ(countOf(804), 0u) << level->state().now();
    }
    frame(0.5f);
    EXPECT_EQ(events(804), (std::vector<std::string>{"804:3"}));
    EXPECT_EQ(state(1), CUSTOMER_LEAVING);
    EXPECT_EQ(state(3), CUSTOMER_LEAVING);
    // Each fighter counts as one walk-out: 3 - 2 = 1 life is left, and 2 x 300 = 600 penalty
    // points are charged.
    EXPECT_EQ(game->lives(), 1);
    EXPECT_EQ(level->state().pointsOf(POINTS_TYPE_PENALTY), 600.0f);
    EXPECT_EQ(level->state().findTable(1)->render, TABLE_RENDER_EMPTY);  // showed menus
    EXPECT_EQ(level->state().findTable(1)->seatedCount, 0);
    EXPECT_EQ(level->state().findTable(3)->render, TABLE_RENDER_DIRTY);  // showed plates
    EXPECT_TRUE(level->state().fights.empty());
    // A second stop for the same pair changes nothing.
    sendInts(EVENT_TYPE_LEVEL_FIGHT_STOP, {3});
    EXPECT_EQ(game->lives(), 1);
    EXPECT_EQ(level->state().pointsOf(POINTS_TYPE_PENALTY), 600.0f);
}

// A script answering a fighter's leaving (406) with another stop for the same victim: one charge.
TEST_F(FightTest, AStopSentAgainFromTheLeavingHandlerChargesThePairOnce) {
    game->setGameMode(1);
    game->setLives(3);
    setUpNeighbours({{3, "victim"}});
    runOutOfPatience();
    ASSERT_EQ(state(1), CUSTOMER_FIGHTING);
    // The second stop arrives while the first is still sending its guests away. The pair has to be
    // off the list of fights before the first leaving event goes out, or the inner stop would find
    // it again and charge both guests once more.
    answerAtOnce(EVENT_TYPE_LEVEL_CUSTOMER_LEAVING, [this](void*) { sendInts(EVENT_TYPE_LEVEL_FIGHT_STOP, {3}); });
    clearEvents();
    sendInts(EVENT_TYPE_LEVEL_FIGHT_STOP, {3});
    EXPECT_EQ(countOf(406), 2u);
    EXPECT_EQ(game->lives(), 1);
    EXPECT_EQ(level->state().pointsOf(POINTS_TYPE_PENALTY), 600.0f);
    EXPECT_TRUE(level->state().fights.empty());
}

// Guests on their way out (walked out, or thrown out by Rollo, which leaves them at their table
// until they have left) are no one's victims, and a fight a script starts with them is refused.
TEST_F(FightTest, GuestsLeavingNeitherStartNorJoinFights) {
    for (const int32_t leaving : {CUSTOMER_LEAVING, CUSTOMER_GONE}) {
        SCOPED_TRACE(leaving);
        setUpNeighbours({{3, "victim"}});
        // The state is set directly, so guest 3 is still listed at table 3 and only the state
        // keeps the guest from being picked as a victim.
        level->state().findCustomer(3)->state = leaving;
        clearEvents();
        runOutOfPatience();
        EXPECT_EQ(state(1), CUSTOMER_LEAVING);
        EXPECT_EQ(countOf(803), 0u);
        EXPECT_TRUE(level->state().fights.empty());
        // Customer 1 is leaving now: neither order starts a fight.
        seatAt(4, 4, "victim");
        frame();
        sendInts(EVENT_TYPE_LEVEL_FIGHT_START, {1, 4, 5});
        sendInts(EVENT_TYPE_LEVEL_FIGHT_START, {4, 1, 2});
        EXPECT_TRUE(level->state().fights.empty());
        EXPECT_EQ(state(4), CUSTOMER_READING);
        EXPECT_TRUE(log.contains("Fight of 1 with 4 refused: one of them is leaving or fighting already"));
    }
}

// Fighters have no meal to wait for: the orders of both leave the waiter's hands and the kitchen.
TEST_F(FightTest, AFightDropsTheOrdersOfBothFighters) {
    setUpNeighbours({{3, "victim"}});
    // Taking an order needs three steps: add the task, let a frame run so the waiter starts on it,
    // then report his arrival. After both tables each of his hands holds an order.
    for (const char* table : {"t1", "t3"}) {
        level->service().addWaiterTask(table);
        frame();
        sendText(EVENT_TYPE_LEVEL_WAITER_TASK_ARRIVED, table);
    }
    ASSERT_EQ(level->state().orders.size(), 2u);
    ASSERT_EQ(level->state().waiter.secondHand, WAITER_HAND_RENDER_ORDER);
    ASSERT_EQ(state(1), CUSTOMER_WAITING_FOR_FOOD);
    ASSERT_EQ(state(3), CUSTOMER_WAITING_FOR_FOOD);
    sendInts(EVENT_TYPE_LEVEL_FIGHT_START, {1, 3, locationOfTable(3)});
    ASSERT_EQ(state(3), CUSTOMER_FIGHTING);
    EXPECT_TRUE(level->state().orders.empty());
    EXPECT_EQ(level->state().waiter.firstHand, WAITER_HAND_RENDER_EMPTY);
    EXPECT_EQ(level->state().waiter.secondHand, WAITER_HAND_RENDER_EMPTY);
    EXPECT_FALSE(level->state().findCustomer(1)->hasOrder);
    EXPECT_FALSE(level->state().findCustomer(3)->hasOrder);
    EXPECT_EQ(level->state().findTable(3)->render, TABLE_RENDER_EMPTY);
}

TEST_F(FightTest, ALifeLostFromTheLowestCountLeavesNone) {
    game->setGameMode(1);
    setUpNeighbours({{3, "victim"}});
    runOutOfPatience();
    ASSERT_EQ(state(1), CUSTOMER_FIGHTING);
    // This is the lowest 32-bit int, written as a subtraction because 2147483648 does not fit in
    // an int before the minus sign is applied. A plain decrement from here would overflow; the
    // count has to come out as 0.
    game->setLives(-2147483647 - 1);  // scripts set any count (client.setLifes)
    sendInts(EVENT_TYPE_LEVEL_FIGHT_STOP, {3});
    EXPECT_EQ(game->lives(), 0);
}

TEST_F(LevelRulesTest, TimerFinishedOnlyWithAPositiveTotalTime) {
    struct Case {
        double total;
        bool timesOut;
    };
    for (const Case c : {Case{0.0, false}, Case{-1.0, false}, Case{2.0, true}}) {
        SCOPED_TRACE(c.total);
        game->changeGameState(1);
        startLevel(c.total);
        clearEvents();
        // Thirty frames of 0.25 make 7.5 seconds, well past the only real limit of 2.0. Totals of
        // zero and below set no limit.
        frames(30, 0.25f);
        EXPECT_EQ(countOf(206), c.timesOut ? 1u : 0u);
        EXPECT_EQ(events(205), c.timesOut ? std::vector<std::string>{"205:0"} : std::vector<std::string>{});
        EXPECT_EQ(level->state().stopped, c.timesOut);
        EXPECT_EQ(game->isGamePaused(), c.timesOut);
    }
}

TEST_F(LevelRulesTest, LivesModeHasNoTimeAndNoFinishedTestsAndEndsWithTheLastLife) {
    game->setGameMode(1);
    game->setLives(1);
    startLevel(2.0);
    level->createDinerTable(1, 2, 0, "", 1.0f);
    frames(20, 0.5f);
    // The level was given 2 seconds and 10 have passed, yet the time left still reads 1.0: in
    // lives mode the clock is not held against the limit.
    EXPECT_EQ(level->rules().gameTimeLeft(), 1.0f);
    EXPECT_EQ(countOf(206), 0u);
    EXPECT_FALSE(level->rules().customersFinishedTest());
    EXPECT_FALSE(level->rules().tablesFinishedTest());
    EXPECT_FALSE(level->state().stopped);
    // Setting the count does not end the level by itself; the next frame notices it and sends code
    // 2. The frame after that sends nothing more, because the level has stopped.
    game->setLives(0);
    frame();
    EXPECT_EQ(events(205), (std::vector<std::string>{"205:2"}));
    EXPECT_TRUE(level->state().stopped);
    frame();
    EXPECT_EQ(countOf(205), 1u);
}

TEST_F(LevelRulesTest, LastCustomerLeavingWithEmptyTablesEndsTheLevel) {
    struct Case {
        int32_t target;
        int32_t code;
    };
    // The score will be 500 - 300 = 200. That meets the target 0, which gives code 1, and misses
    // 1000, which gives code 4. The negative target gives 4 as well, although 200 is above it.
    for (const Case c : {Case{0, 1}, Case{1000, 4}, Case{-1, 4}}) {
        SCOPED_TRACE(c.target);
        game->changeGameState(1);
        startLevel(1000.0, c.target);
        level->createQueue(1);
        level->createDinerTable(1, 2, 0, "", 1.0f);
        level->createCustomer(1, "nobody", 1, 0, 1, -1);  // satisfaction 0: walks out at once
        frame();
        frame();
        PointsRecord points{POINTS_TYPE_SERVICE, -1, -1, 500.0f};
        sendEvent(EVENT_TYPE_LEVEL_POINTS_CHANGE, &points);
        ASSERT_EQ(state(1), CUSTOMER_LEAVING);
        clearEvents();
        sendInts(EVENT_TYPE_LEVEL_CUSTOMER_LEFT, {1});
        EXPECT_EQ(events(203), (std::vector<std::string>{"203:1"}));
        EXPECT_EQ(events(205), (std::vector<std::string>{"205:" + std::to_string(c.code)}));
        EXPECT_TRUE(level->state().stopped);
    }
}

TEST_F(LevelRulesTest, LastCustomerLeavingAfterTimeUpEndsTheLevelASecondTime) {
    startLevel(1.0);
    level->createQueue(1);
    level->createCustomer(1, "nobody", 1, 0, 1, -1);
    frames(3, 0.5f);
    ASSERT_EQ(events(205), (std::vector<std::string>{"205:0"}));
    // A stopped level still handles the scripts' reports, so the last guest's departure is judged
    // once more, this time on the score.
    sendInts(EVENT_TYPE_LEVEL_CUSTOMER_LEFT, {1});
    EXPECT_EQ(events(205), (std::vector<std::string>{"205:0", "205:4"}));  // score -300 < 0
    EXPECT_TRUE(game->isGamePaused());
}

TEST_F(LevelRulesTest, CleaningTheLastTableEndsTheLevel) {
    startLevel();
    level->createDinerTable(1, 2, 0, "", 1.0f);
    level->rules().setTableRender(1, TABLE_RENDER_BEING_CLEANED);
    clearEvents();
    sendInts(EVENT_TYPE_LEVEL_TABLE_CLEANED, {1});
    EXPECT_EQ(events(204), (std::vector<std::string>{"204:1"}));
    EXPECT_EQ(events(205), (std::vector<std::string>{"205:1"}));
    EXPECT_EQ(level->state().findTable(1)->render, TABLE_RENDER_EMPTY);
}

// However the level ends, its clock stops: the time the scripts show stays where it ended.
TEST_F(LevelRulesTest, AnEndedLevelsClockStandsStill) {
    struct Case {
        const char* name;
        std::function<void()> end;
    };
    const Case cases[] = {
        {"time up", [this] { frames(6, 0.5f); }},
        {"last table cleaned",
         [this] {
             level->createDinerTable(1, 2, 0, "", 1.0f);
             level->rules().setTableRender(1, TABLE_RENDER_BEING_CLEANED);
             sendInts(EVENT_TYPE_LEVEL_TABLE_CLEANED, {1});
         }},
        {"last life",
         [this] {
             game->setGameMode(1);
             game->setLives(0);
             frame();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Mode and game state are set again for each case, since an earlier one may have left the
        // game paused or in lives mode.
        game->setGameMode(0);
        game->changeGameState(1);
        startLevel(2.0);
        // One of the two seconds passes first, so the level is still running when end() is called.
        // The six half-second frames of the first case then take it past the limit.
        frames(2, 0.5f);
        clearEvents();
        c.end();
        ASSERT_EQ(countOf(205), 1u);
        ASSERT_TRUE(level->state().stopped);
        const float ended = level->state().now();
        frames(4, 0.5f);
        EXPECT_TRUE(level->state().clock.paused());
        EXPECT_EQ(level->state().now(), ended);
    }
}

TEST_F(LevelRulesTest, UnknownLevelEndCodesAreLogged) {
    startLevel();
    for (int32_t code : {0, 3, 4}) sendInts(EVENT_TYPE_LEVEL_ENDED, {code});
    EXPECT_FALSE(log.contains("*** [C++] Level::onLevelEnded. DEFAULT CASE."));
    sendInts(EVENT_TYPE_LEVEL_ENDED, {7});
    EXPECT_TRUE(log.contains("*** [C++] Level::onLevelEnded. DEFAULT CASE."));
    EXPECT_FALSE(level->state().stopped);  // a script's 205 does not stop the level
}

TEST_F(LevelRulesTest, EmotionFinishedSendsALeavingCustomerAway) {
    addTemplate("g", patient);
    startLevel();
    level->createQueue(1);
    level->createCustomer(1, "g", 1, 0, 1, -1);
    frame();
    // The end of an emotion matters only to a guest who is leaving: this one stays in the queue
    // now, and the same event after walkOut makes the guest GONE.
    sendInts(EVENT_TYPE_LEVEL_CUSTOMER_EMOTION_FINISHED, {1});
    EXPECT_EQ(state(1), CUSTOMER_QUEUED);
    level->rules().walkOut(1);
    clearEvents();
    sendInts(EVENT_TYPE_LEVEL_CUSTOMER_EMOTION_FINISHED, {1});
    sendInts(EVENT_TYPE_LEVEL_CUSTOMER_EMOTION_FINISHED, {99});
    // The recorder hears an event after the level has handled it.
    EXPECT_EQ(events(), (std::vector<std::string>{"300:1", "750:6,1", "405:1", "405:99"}));
    EXPECT_EQ(state(1), CUSTOMER_GONE);
}

TEST_F(LevelRulesTest, GoneCustomerStillListedAtATableIsNotSentOutAgain) {
    startLevel();
    seatAt(1, 1, "nobody");
    frame();  // satisfaction 20 after seating: no walk-out yet
    level->rules().changeCustomerSatisfaction(1, -100);
    frame();
    ASSERT_EQ(state(1), CUSTOMER_LEAVING);
    // CUSTOMER_LEFT is not sent, so the table still lists the guest. The frames below come across
    // a GONE guest there, and that must bring neither another 406 nor another 300 points.
    sendInts(EVENT_TYPE_LEVEL_CUSTOMER_EMOTION_FINISHED, {1});
    ASSERT_EQ(state(1), CUSTOMER_GONE);
    clearEvents();
    frames(3);
    EXPECT_EQ(countOf(406), 0u);
    EXPECT_EQ(level->state().pointsOf(POINTS_TYPE_PENALTY), 300.0f);
}

TEST_F(LevelRulesTest, QueueOperationsReportBadIds) {
    startLevel();
    level->createQueue(1);
    level->createQueue(2);
    level->createCustomer(1, "x", 1, 0, 1, -1);
    level->createCustomer(2, "x", 1, 0, 1, -1);
    struct Case {
        std::function<void()> call;
        const char* message;
    };
    // The argument order differs: the queue comes first in appendQueueCustomer and
    // removeQueueCustomer, the customer first in the move, seating and table calls. Each case has
    // one bad id and must log it without sending an event.
    const Case cases[] = {
        {[&] { level->rules().appendQueueCustomer(1, 9); }, "ERROR: Invalid customer id 9 in queue command"},
        {[&] { level->rules().removeQueueCustomer(7, 1); }, "ERROR: Invalid queue id 7 to removeQueuedCustomer 1 to"},
        {[&] { level->rules().removeQueueCustomer(1, 9); }, "ERROR: Invalid customer id 9 in queue command"},
        {[&] { level->rules().moveCustomerAmongstQueues(1, 7, 2); },
         "ERROR: Invalid from queue id 7 to moveCustomerAmongstQueues 1 to"},
        {[&] { level->rules().moveCustomerAmongstQueues(9, 1, 2); },
         "ERROR: Invalid customer id 9 in moveCustomerAmongstQueues command"},
        {[&] { level->rules().seatCustomer(9, 1); },
         "ERROR: Invalid customer id (9) in passed to (Zem::Level::seatCustomer)"},
        {[&] { level->rules().seatCustomer(1, 9); },
         "ERROR: Invalid table id (9) passed to (Zem::Level::seatCustomer)"},
        {[&] { level->rules().removeCustomerFromTable(1, 9); },
         "ERROR: Invalid table id (9) passed to (Zem::Level::removeCustomerFromTable)"},
        {[&] { level->rules().changeCustomerSatisfaction(9, 1); },
         "ERROR: Invalid customer id (9) in passed to (Zem::Level::changeCustomerSatisfaction)"},
    };
    for (const Case& c : cases) {
        log.clear();
        clearEvents();
        c.call();
        EXPECT_TRUE(log.contains(c.message)) << c.message;
        EXPECT_TRUE(events().empty()) << c.message;
    }
    level->rules().appendQueueCustomer(9, 1);  // unknown queue: nothing at all
    EXPECT_EQ(level->state().queueCount(1), 0);
}

TEST_F(LevelRulesTest, MovingBetweenQueues) {
    tuning().maxQueueLength = 2;
    startLevel();
    level->createQueue(1);
    level->createQueue(2);
    for (int id = 1; id <= 4; ++id) {
        level->createCustomer(id, "x", 1, 0, -1, -1);
        level->rules().appendQueueCustomer(id <= 2 ? 1 : 2, id);
    }
    clearEvents();
    level->rules().moveCustomerAmongstQueues(1, 1, 2);  // target full
    EXPECT_EQ(level->state().queueCount(2), 2);
    level->rules().moveCustomerAmongstQueues(1, 1, 1);  // within one queue: to its back
    EXPECT_EQ(level->state().queueCustomer(1, 0), 2);
    EXPECT_EQ(level->state().queueCustomer(1, 1), 1);
    // This frees a place in queue 2, so that guest 2 is refused below for LEAVING and not for a
    // full queue. Guest 1 then takes the place, behind guest 3.
    level->rules().removeQueueCustomer(2, 4);
    level->state().findCustomer(2)->state = CUSTOMER_LEAVING;
    level->rules().moveCustomerAmongstQueues(2, 1, 2);  // leaving: stays
    level->rules().moveCustomerAmongstQueues(1, 1, 2);
    EXPECT_EQ(level->state().queueCustomer(2, 1), 1);
    EXPECT_EQ(level->state().findCustomer(1)->queue, 2);
    level->rules().moveCustomerAmongstQueues(2, 1, 1);  // fewer than two customers: nothing
    // The fields are customer, from and to. Two of the five moves took place; the refused ones
    // leave no event behind.
    EXPECT_EQ(events(410), (std::vector<std::string>{"410:1,1,1", "410:1,1,2"}));
}

TEST_F(LevelRulesTest, RemovingFromATableFreesItWhileNoMealStarted) {
    startLevel();
    seatAt(1, 1, "g");
    seatAt(2, 2, "g");
    frame();
    // Plates mean that the meal has started. Table 1, still without one, is freed at once; table 2
    // loses its customer but keeps its seated count.
    level->rules().setTableRender(2, TABLE_RENDER_FULL_PLATES);
    clearEvents();
    level->rules().removeCustomerFromTable(1, 1);
    level->rules().removeCustomerFromTable(2, 2);
    EXPECT_TRUE(log.contains("TABLE 1 Customer removed"));
    EXPECT_FALSE(log.contains("TABLE 2 Customer removed"));
    EXPECT_EQ(level->state().findTable(1)->seatedCount, 0);
    EXPECT_EQ(level->state().findTable(2)->seatedCount, 2);
    EXPECT_EQ(level->state().findTable(2)->customer, -1);
    EXPECT_EQ(events(), (std::vector<std::string>{"403:1,1", "302:1", "403:2,2", "302:2"}));
    level->rules().removeCustomerFromTable(9, 1);
    EXPECT_TRUE(log.contains("ERROR: Invalid customer id (9) in queue command"));
}

TEST_F(LevelRulesTest, SatisfactionChangesClampAndShowAnEmotion) {
    startLevel();
    level->createCustomer(1, "x", 1, 0, -1, -1);
    struct Case {
        float delta, result;
        int32_t emotion;
    };
    // The cases run on one guest, each starting from the last result: 0 + 30 = 30, 30 - 50 stops
    // at 0, and 0 + 150 stops at 100. A change of 0 still shows the happy emotion.
    const Case cases[] = {
        {30, 30, EMOTION_HAPPY}, {-50, 0, EMOTION_ANGRY}, {150, 100, EMOTION_HAPPY}, {0, 100, EMOTION_HAPPY}};
    for (const Case& c : cases) {
        level->rules().changeCustomerSatisfaction(1, c.delta);
        EXPECT_EQ(satisfaction(1), c.result) << c.delta;
        EXPECT_EQ(level->state().findCustomer(1)->emotion, c.emotion) << c.delta;
    }
    level->rules().addCustomerSatisfaction(1, -250);  // no lower clamp here
    EXPECT_EQ(satisfaction(1), -150.0f);
    // addCustomerSatisfaction leaves a fighting guest alone, so the value stays at -150 and does
    // not rise to -140.
    level->state().findCustomer(1)->state = CUSTOMER_FIGHTING;
    level->rules().addCustomerSatisfaction(1, 10);
    EXPECT_EQ(satisfaction(1), -150.0f);
}

TEST_F(LevelRulesTest, ScriptPointsAddUpAndOddTypesAreIgnored) {
    startLevel();
    // Types 0 to 4 add 15 each and type 5, the penalty, takes 15 away: 75 - 15 = 60, which is 15 x
    // 4. Types 6 and -1 are out of range and count nowhere.
    for (int32_t type : {0, 1, 2, 3, 4, 5, 6, -1}) {
        PointsRecord points{type, -1, -1, 15.0f};
        sendEvent(EVENT_TYPE_LEVEL_POINTS_CHANGE, &points);
    }
    EXPECT_EQ(level->state().pointsOf(POINTS_TYPE_PATTERN), 15.0f);
    EXPECT_EQ(level->state().score(), 15.0f * 4);
}

}  // namespace
