// Clicks, the waiter and its hands, the kitchen, highlights and Rollo.
#include <gtest/gtest.h>

#include "game/game_events.h"
#include "game/level.h"
#include "game/tuning.h"
#include "game_fixture.h"

namespace {

using namespace Zem;
using ZemTest::GameFixture;
using Hands = std::pair<int32_t, int32_t>;

// Reads the menu in a quarter second, never runs out of patience.
constexpr TemplateTimes quick{1000, 1000, 1000, 1000, 1000, 50, 0.25f, 1000};

// The two templates share the same quick times and differ only in name and text, so a test can
// tell from an event which customer spoke while both run on the same clock.
class LevelServiceTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        addTemplate("g", quick, "grumbles");
        addTemplate("h", quick, "howls");
        startLevel();
        // One second of cooking is what cook() relies on: its 12 frames of 0.1 s add up to 1.2 s,
        // just past the end.
        level->state().cookTime = 1.0f;
    }
    // A group at a table, ready to order (table showing menus).
    void readyToOrder(int32_t table, int32_t customer, int32_t size, int32_t capacity = 4, const char* type = "g") {
        // The last two arguments of createCustomer() are the queue and the table, with -1 for
        // none. Here the group skips the queue and is seated directly, so the table has to exist
        // first.
        level->createDinerTable(table, capacity, 0, "", 1.0f);
        level->createCustomer(customer, type, size, 0, -1, table);
        // The first frame uses up the 0.25 s reading time of the quick template, and the second
        // lets the group go on to the menus state.
        frame(0.25f);
        frame(0.5f);
        // A fatal check in a helper ends only the helper, not the test that called it, so a
        // failure here can be followed by further failures in the test body.
        ASSERT_EQ(level->state().findTable(table)->render, TABLE_RENDER_MENUS);
    }
    // Runs frames, answering every walk of the waiter with its arrival, until it has nothing to do.
    void walk() {
        // The limit of 50 rounds keeps a waiter who never gets free from hanging the test run.
        for (int i = 0; i < 50 && (level->state().waiter.busy || !level->state().waiterTasks.empty()); ++i) {
            frame();
            // A task that is refused, or done on the spot, leaves the waiter idle after the frame.
            // An arrival is therefore sent only when he is really walking, with the place taken
            // from his own state.
            if (level->state().waiter.busy)
                sendText(EVENT_TYPE_LEVEL_WAITER_TASK_ARRIVED, taskLocationCode(level->state().waiter.location));
        }
    }
    // Puts the codes straight into the waiter's queue, past the click handling. Nothing happens
    // until a later frame takes them up.
    void tasks(std::initializer_list<const char*> codes) {
        for (const char* code : codes) level->service().addWaiterTask(code);
    }
    void cook() { frames(12, 0.1f); }
    Hands hands() { return {level->state().waiter.firstHand, level->state().waiter.secondHand}; }
};

TEST_F(LevelServiceTest, ClickCodesAreCheckedAndQueued) {
    clearEvents();
    level->service().addClick("zz");
    level->service().addClick("");
    EXPECT_TRUE(log.contains("ERROR: Invalid click target zz"));
    EXPECT_TRUE(log.contains("ERROR: Invalid click target "));
    // A rejected code is only logged. The click event 207 is sent for valid codes alone.
    EXPECT_TRUE(events().empty());
    level->state().waiter.firstHand = WAITER_HAND_RENDER_ORDER;  // something to hand in
    level->service().addClick("ko");
    level->service().addClick("fr");  // valid, then dropped when handled
    // Both events are there before any frame has run, so 207 confirms that the click was accepted,
    // not that it was carried out.
    EXPECT_EQ(events(), (std::vector<std::string>{"207:", "207:"}));
    frame();
    // The task leaves the queue when the waiter sets off. From then on only the location and the
    // busy flag tell where he is going, which is why the queue is already empty.
    EXPECT_EQ(level->state().waiter.location, TASK_LOCATION_KITCHEN_ORDER);
    EXPECT_TRUE(level->state().waiter.busy);
    EXPECT_TRUE(level->state().waiterTasks.empty());
}

TEST_F(LevelServiceTest, SeatingFromQueueTwoToTableFourNeedsAFreeCleanBigEnoughTable) {
    struct Case {
        const char* name;
        std::function<void(Table&)> prepare;
        const char* refusal;  // nullptr when seated
    };
    // The group has three people and the table starts with three seats, so the free case is an
    // exact fit. Each other case spoils one field, which shows that a customer id, a seated count
    // or a dirty table is enough by itself to refuse the group.
    const Case cases[] = {
        {"free", [](Table&) {}, nullptr},
        {"occupied", [](Table& t) { t.customer = 77; }, "busy"},
        {"seated count", [](Table& t) { t.seatedCount = 1; }, "busy"},
        {"dirty", [](Table& t) { t.render = TABLE_RENDER_DIRTY; }, "busy"},
        {"too small", [](Table& t) { t.capacity = 2; }, "small"},
    };
    int32_t id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The level is shared by all the cases, so queue 2 and table 4 are created anew on each
        // pass. The check of queueCustomer() below makes sure that the new group is at the front
        // and not one left over from a refused case.
        level->createQueue(2);
        level->createDinerTable(4, 3, 0, "", 1.0f);
        c.prepare(*level->state().findTable(4));
        level->createCustomer(id, "g", 3, 0, 2, -1);
        frame();
        ASSERT_EQ(level->state().queueCustomer(2, 0), id);
        // A click is handled in the next frame, so the selection needs a frame of its own before
        // it can be checked.
        level->service().addClick("q2f");
        frame();
        EXPECT_EQ(level->state().selectedQueue, 2);
        clearEvents();
        level->service().addClick("t4");
        frame();
        const bool seated = c.refusal == nullptr;
        // A refused seat says why and keeps the group selected for another table.
        EXPECT_EQ(level->state().selectedQueue, seated ? -1 : 2);
        EXPECT_EQ(events(208),
                  seated ? std::vector<std::string>{} : std::vector<std::string>{std::string("208:t4,") + c.refusal});
        EXPECT_TRUE(level->state().waiterTasks.empty());
        // Compares two truth values: the table must hold this group when seated, and must not when
        // refused. The 77 of the occupied case counts as not seated.
        EXPECT_EQ(level->state().findTable(4)->customer == id, seated);
        EXPECT_EQ(level->state().queueCount(2), seated ? 0 : 1);
        if (!seated) level->service().addClick("fr");  // the floor lets go of the group
        frame();
        EXPECT_EQ(level->state().selectedQueue, -1);
        if (seated) {
            // The group has to leave the queue (401) before it is reported at the table (402).
            EXPECT_LT(indexOf("401:" + std::to_string(id) + ",2"), indexOf("402:" + std::to_string(id) + ",4"));
            EXPECT_EQ(level->state().findCustomer(id)->state, CUSTOMER_READING);
        }
        ++id;
    }
}

TEST_F(LevelServiceTest, SelectingAQueueHighlightsTablesForItsFirstGroup) {
    level->createQueue(1);
    level->createCustomer(1, "g", 3, 0, 1, -1);
    frame();
    clearEvents();
    level->service().selectQueue(1);
    // The 3 in the highlight event is the size of the group.
    EXPECT_EQ(events(), (std::vector<std::string>{"150:0,3,0,", "151:1"}));
    // walkOut() is called directly and no frame follows, so the selection must be dropped within
    // the call itself.
    level->rules().walkOut(1);  // the first of the selected queue leaves: selection gone
    EXPECT_EQ(level->state().selectedQueue, -1);
    clearEvents();
    level->service().selectQueue(1);  // a leaving customer cannot be picked up
    EXPECT_EQ(level->state().selectedQueue, -1);
    // A failed selection still sends the highlight event, now with -1, which stands for no
    // highlight.
    EXPECT_EQ(events(), (std::vector<std::string>{"150:-1,0,0,", "151:1"}));
}

TEST_F(LevelServiceTest, QueueBackClickSendsTheSelectedGroupThere) {
    level->createQueue(1);
    level->createQueue(3);
    level->createCustomer(1, "g", 1, 0, 1, -1);
    level->createCustomer(2, "g", 1, 0, 3, -1);
    frame();
    level->service().addClick("q1f");
    // Both clicks are handled in the same frame and in the order they came. The second depends on
    // the selection made by the first.
    level->service().addClick("q3b");
    frame();
    EXPECT_EQ(level->state().queueCount(1), 0);
    // Customer 2 was in queue 3 already, so the newcomer joins behind it at index 1.
    EXPECT_EQ(level->state().queueCustomer(3, 1), 1);
    EXPECT_EQ(level->state().selectedQueue, -1);
    EXPECT_EQ(events(410), (std::vector<std::string>{"410:1,1,3"}));
}

TEST_F(LevelServiceTest, TableClickedTwiceIsVisitedTwiceAndTheSecondVisitActsAtOnce) {
    readyToOrder(4, 1, 2);
    Customer* c = level->state().findCustomer(1);
    // The state and the table picture are set by hand to skip ordering, cooking and eating. They
    // have to fit together, paying with empty plates, for the visit to collect the bill.
    c->state = CUSTOMER_PAYING;
    level->rules().setTableRender(4, TABLE_RENDER_EMPTY_PLATES);
    level->service().addClick("t4");
    level->service().addClick("t4");
    frame();
    // The first click has become the current walk and the second is still waiting. Equal tasks are
    // not merged.
    EXPECT_EQ(level->state().waiterTasks.size(), 1u);
    clearEvents();
    // The arrival does its work during the event, without a frame, so the results can be checked
    // right away.
    sendText(EVENT_TYPE_LEVEL_WAITER_TASK_ARRIVED, "t4");  // bill collected
    EXPECT_EQ(level->state().findTable(4)->render, TABLE_RENDER_DIRTY);
    EXPECT_EQ(level->state().findCustomer(1)->state, CUSTOMER_LEAVING);
    EXPECT_EQ(events(700), (std::vector<std::string>{"700:0,4,-1,40"}));
    clearEvents();
    frame();  // already standing there: cleaning starts without a walk
    EXPECT_EQ(countOf(500), 0u);
    EXPECT_EQ(events(603), (std::vector<std::string>{"603:4"}));
    EXPECT_EQ(level->state().findTable(4)->render, TABLE_RENDER_BEING_CLEANED);
}

// The waiter sets off only where he can do something, judged when the task's turn comes.
TEST_F(LevelServiceTest, TasksWithNothingToDoAreRefusedWithoutAWalk) {
    struct Case {
        const char* name;
        std::function<void()> prepare;
        const char* task;
        const char* reason;
    };
    // Captures the fixture and not the level, so it reaches the level that exists when it is
    // called, after SetUp() has replaced it for the case.
    const auto fullHands = [this] {
        level->state().waiter.firstHand = WAITER_HAND_RENDER_ORDER;
        level->state().waiter.secondHand = WAITER_HAND_RENDER_ORDER;
    };
    const Case cases[] = {
        {"order window, no order in hand", [] {}, "ko", "nothing"},
        {"pick-up counter, nothing cooked", [] {}, "kf", "nothing"},
        {"pick-up counter, hands full", fullHands, "kf", "hands"},
        {"menus, hands full",
         [&] {
             // The hands are filled only after the table shows menus. The table itself is then
             // ready for a visit, and the hands are the sole reason for the refusal.
             readyToOrder(1, 1, 2);
             fullHands();
         },
         "t1", "hands"},
        {"guests eating",
         [&] {
             readyToOrder(1, 1, 2);
             level->rules().setTableRender(1, TABLE_RENDER_FULL_PLATES);
         },
         "t1", "nothing"},
        {"waiting for food not carried",
         [&] {
             readyToOrder(1, 1, 2);
             level->rules().setTableRender(1, TABLE_RENDER_TABLE_NUMBER);
         },
         "t1", "nothing"},
        {"empty table", [this] { level->createDinerTable(1, 2, 0, "", 1.0f); }, "t1", "nothing"},
        {"no such table", [] {}, "t5", "nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The test starts with a level already set up, so each pass first takes that one down. The
        // level of the last pass is left to the framework's own TearDown().
        TearDown();  // a fresh level for each case
        SetUp();
        c.prepare();
        clearEvents();
        tasks({c.task});
        frame();
        // The refusal names the task and the reason, for example 208:t1,hands.
        EXPECT_EQ(events(208), (std::vector<std::string>{std::string("208:") + c.task + "," + c.reason}));
        EXPECT_EQ(countOf(500), 0u);
        EXPECT_FALSE(level->state().waiter.busy);
        EXPECT_TRUE(level->state().waiterTasks.empty());
        EXPECT_EQ(countOf(700), 0u);
    }
}

TEST_F(LevelServiceTest, ClickOnAnEmptyQueueOrItsBackWithoutASelectionIsRefused) {
    level->createQueue(1);
    frame();
    clearEvents();
    level->service().addClick("q1f");
    level->service().addClick("q1b");
    frame();
    // Front and back are refused for different causes, no group to pick up and no group to send,
    // but with the same reason word.
    EXPECT_EQ(events(208), (std::vector<std::string>{"208:q1f,nothing", "208:q1b,nothing"}));
    EXPECT_EQ(level->state().selectedQueue, -1);
}

TEST_F(LevelServiceTest, BothHandsFullAtATableShowingMenusDoesNothing) {
    readyToOrder(1, 1, 2);
    level->state().waiter.firstHand = WAITER_HAND_RENDER_ORDER;
    level->state().waiter.secondHand = WAITER_HAND_RENDER_ORDER;
    tasks({"t1"});
    clearEvents();
    walk();
    EXPECT_EQ(level->state().findTable(1)->render, TABLE_RENDER_MENUS);
    EXPECT_EQ(level->state().findCustomer(1)->state, CUSTOMER_ORDERING);
    EXPECT_TRUE(level->state().orders.empty());
    EXPECT_EQ(countOf(700), 0u);
}

TEST_F(LevelServiceTest, DeliverFoodHighlightNamesTheLastTwoCarriedPlates) {
    readyToOrder(1, 1, 2);
    readyToOrder(2, 2, 4);
    // Two tables fill both hands, and a single stop at the order window empties them again.
    tasks({"t1", "t2", "ko"});
    walk();
    EXPECT_EQ(hands(), (Hands{WAITER_HAND_RENDER_EMPTY, WAITER_HAND_RENDER_EMPTY}));
    // One cooking time is enough for both orders, since the next trip to the counter brings two
    // cloches.
    cook();
    clearEvents();
    tasks({"kf"});
    walk();
    // The plates are named by group size, the latest order first: 4 for table 2, then 2 for table
    // 1. Once table 1 is served, the free place becomes -1.
    EXPECT_EQ(events(150).back(), "150:3,4,2,");
    EXPECT_EQ(hands(), (Hands{WAITER_HAND_RENDER_CLOCHE, WAITER_HAND_RENDER_CLOCHE}));
    tasks({"t1"});
    walk();
    EXPECT_EQ(events(150).back(), "150:3,4,-1,");
    EXPECT_EQ(level->state().findCustomer(1)->state, CUSTOMER_EATING);
    // The plate that is left is shown in the first hand.
    EXPECT_EQ(hands(), (Hands{WAITER_HAND_RENDER_CLOCHE, WAITER_HAND_RENDER_EMPTY}));
}

TEST_F(LevelServiceTest, PlateOfThreeIsNotServedToATableSeatingTwo) {
    readyToOrder(1, 1, 3);
    tasks({"t1", "ko"});
    walk();
    cook();
    tasks({"kf"});
    walk();
    level->state().findTable(1)->seatedCount = 2;  // e.g. after a swap to a smaller table
    clearEvents();
    tasks({"t1"});
    walk();
    // The refused plate stays as it was: the order is still carried, the cloche is still in hand
    // and the table keeps its number, so nothing is lost.
    EXPECT_EQ(level->state().findTable(1)->render, TABLE_RENDER_TABLE_NUMBER);
    EXPECT_EQ(level->state().orders.front().state, ORDER_CARRIED);
    EXPECT_EQ(level->state().waiter.firstHand, WAITER_HAND_RENDER_CLOCHE);
    EXPECT_EQ(countOf(700), 0u);
}

TEST_F(LevelServiceTest, RepeatedCleaningsEarnStreakPoints) {
    for (int32_t id = 1; id <= 3; ++id) {
        level->createDinerTable(id, 2, 0, "", 1.0f);
        level->rules().setTableRender(id, TABLE_RENDER_DIRTY);
    }
    clearEvents();
    tasks({"t1", "t2", "t3"});
    walk();
    // Each cleaning earns 30 points. The streak bonus, type 2, starts with the second in a row and
    // grows from 20 to 30, so three tables bring 30 + 50 + 60 = 140.
    EXPECT_EQ(events(700), (std::vector<std::string>{"700:0,1,-1,30", "700:0,2,-1,30", "700:2,2,-1,20", "700:0,3,-1,30",
                                                     "700:2,3,-1,30"}));
    EXPECT_EQ(events(603), (std::vector<std::string>{"603:1", "603:2", "603:3"}));
}

TEST_F(LevelServiceTest, CustomerWalkingOutWhileItsFoodIsCarriedTakesTheCloche) {
    readyToOrder(1, 1, 2);
    tasks({"t1", "ko"});
    walk();
    cook();
    tasks({"kf"});
    walk();
    ASSERT_EQ(level->state().waiter.firstHand, WAITER_HAND_RENDER_CLOCHE);
    clearEvents();
    // Taking away 100 satisfaction is enough to make the group walk out.
    level->rules().changeCustomerSatisfaction(1, -100);
    frame();
    EXPECT_EQ(level->state().findCustomer(1)->state, CUSTOMER_LEAVING);
    EXPECT_EQ(hands(), (Hands{WAITER_HAND_RENDER_EMPTY, WAITER_HAND_RENDER_EMPTY}));
    EXPECT_TRUE(level->state().orders.empty());
    // The order is gone from the level's list, so the customer must not go on claiming one.
    EXPECT_FALSE(level->state().findCustomer(1)->hasOrder);
    EXPECT_EQ(level->state().findTable(1)->render, TABLE_RENDER_EMPTY);
    EXPECT_NE(indexOf("500:"), -1);
    EXPECT_NE(indexOf("600:"), -1);
}

TEST_F(LevelServiceTest, CustomerWalkingOutBeforeTheOrderReachesTheKitchenTakesTheOrder) {
    readyToOrder(1, 1, 2);
    readyToOrder(2, 2, 2);
    tasks({"t1", "t2"});
    walk();
    ASSERT_EQ(hands(), (Hands{WAITER_HAND_RENDER_ORDER, WAITER_HAND_RENDER_ORDER}));
    level->rules().changeCustomerSatisfaction(1, -100);
    frame();
    // Table 1 was visited first, yet it is the first hand that stays full: the remaining order is
    // shown there, whichever group left.
    EXPECT_EQ(hands(), (Hands{WAITER_HAND_RENDER_ORDER, WAITER_HAND_RENDER_EMPTY}));
    EXPECT_EQ(level->state().orders.size(), 1u);
}

TEST_F(LevelServiceTest, DroppingACookingOrderClearsTheTableAndReportsItOnceMore) {
    readyToOrder(1, 1, 2);
    tasks({"t1", "ko"});
    walk();
    ASSERT_EQ(level->state().orders.front().state, ORDER_COOKING);
    clearEvents();
    level->service().dropOrders(1);
    EXPECT_TRUE(level->state().orders.empty());
    EXPECT_EQ(level->state().findTable(1)->render, TABLE_RENDER_EMPTY);
    EXPECT_EQ(events(302), (std::vector<std::string>{"302:1", "302:1"}));
}

TEST_F(LevelServiceTest, KitchenCooksForTheCookTimeAndReportsTheWheel) {
    readyToOrder(1, 1, 2);
    tasks({"t1", "ko"});
    walk();
    EXPECT_EQ(level->state().orders.front().state, ORDER_COOKING);
    frame();  // the kitchen step notices the cook is busy
    ASSERT_EQ(events(602), (std::vector<std::string>{"602:1"}));
    // The two events must follow each other directly, 602 before 601.
    EXPECT_EQ(indexOf("602:1") + 1, indexOf("601:1"));
    clearEvents();
    cook();
    EXPECT_EQ(level->state().numberOfPreparedOrders(), 1);
    // The whole list is compared, so the 1.2 s of cooking may send nothing beyond these five
    // events, in this order.
    EXPECT_EQ(events(), (std::vector<std::string>{"600:", "151:1", "750:10,2", "602:0", "601:0"}));
    EXPECT_EQ(level->state().cookBusy, 0);
}

TEST_F(LevelServiceTest, WalkingSendsThePlaceAndWaitsForTheArrival) {
    // Table 5 comes before table 2 to show that tasks are done in the order they were queued, not
    // by table number.
    for (int32_t id : {5, 2}) {
        level->createDinerTable(id, 2, 0, "", 1.0f);
        level->rules().setTableRender(id, TABLE_RENDER_DIRTY);
    }
    tasks({"t5", "t2"});
    frame();
    EXPECT_EQ(events(500).back(), "500:t5");
    frame();
    EXPECT_EQ(countOf(500), 1u);  // busy until the scripts answer
    sendText(EVENT_TYPE_LEVEL_WAITER_TASK_ARRIVED, "t5");
    EXPECT_EQ(events(603), (std::vector<std::string>{"603:5"}));
    // The cleaning of table 5 has only just begun, but the waiter is free again and sets off on
    // the next frame.
    frame();
    EXPECT_EQ(events(500).back(), "500:t2");
}

TEST_F(LevelServiceTest, ArrivalAnsweredInsideTheWalkEventLeavesTheWaiterFree) {
    readyToOrder(1, 1, 2);
    // The arrival is sent from inside the walk event, before the code that sent it goes on. The
    // waiter must be marked busy before that event goes out. Setting the flag afterwards would
    // undo the arrival and leave him stuck.
    answerAtOnce(EVENT_TYPE_LEVEL_WAITER_TASK_STATE_CHANGE, [this](void* data) {
        const std::string code = eventData<EVENT_TYPE_LEVEL_WAITER_TASK_STATE_CHANGE>(data).code;
        if (code == "t1" || code == "ko") sendText(EVENT_TYPE_LEVEL_WAITER_TASK_ARRIVED, code);
    });
    tasks({"t1", "ko"});
    // One frame handles one task here, even when the walk is answered at once, so the order window
    // needs the second frame.
    frame();
    EXPECT_FALSE(level->state().waiter.busy);
    EXPECT_EQ(level->state().findCustomer(1)->state, CUSTOMER_WAITING_FOR_FOOD);
    frame();
    EXPECT_FALSE(level->state().waiter.busy);
    EXPECT_TRUE(level->state().waiterTasks.empty());
    EXPECT_EQ(level->state().orders.front().state, ORDER_COOKING);
}

class RolloTest : public LevelServiceTest {
protected:
    void SetUp() override {
        // The base fixture comes first because the helpers below need its templates and a started
        // level.
        LevelServiceTest::SetUp();
        game->setGameMode(1);
        game->setLives(3);
        // Customer 1 with the howls is the attacker and customer 3 with the grumbles is the one
        // attacked. The different types let the tests see whose text is sent.
        readyToOrder(1, 1, 2, 4, "h");
        readyToOrder(3, 3, 2, 4, "g");
        sendInts(EVENT_TYPE_LEVEL_FIGHT_START, {1, 3, locationOfTable(3)});
        // A fatal failure during SetUp() makes the framework skip the test body, so no test runs
        // without its fight.
        ASSERT_EQ(level->state().findCustomer(3)->state, CUSTOMER_FIGHTING);
        clearEvents();
    }
};

TEST_F(RolloTest, BreaksUpAFightWithoutPenalties) {
    level->service().addClick("t1");  // the attacker's table: a waiter task, with nothing to do there while it fights
    level->service().addClick("t3");
    level->service().addClick("t3");  // Rollo is already on his way
    frame();
    EXPECT_EQ(events(807), (std::vector<std::string>{"807:3,0"}));
    EXPECT_EQ(level->state().rolloState, ROLLO_STATE_IN_AIR);
    // The refusals come in the opposite order to the clicks. The second click on t3 is turned down
    // while clicks are handled, but t1 is judged only when its waiter task comes up.
    EXPECT_EQ(events(208), (std::vector<std::string>{"208:t3,rollo", "208:t1,nothing"}));
    EXPECT_EQ(countOf(500), 0u);  // no walk; t3 was never queued
    EXPECT_TRUE(level->state().waiterTasks.empty());

    sendInts(EVENT_TYPE_LEVEL_ROLLO_LANDED, {});
    EXPECT_EQ(level->state().rolloState, ROLLO_STATE_AT_TABLE);
    EXPECT_EQ(events(809), (std::vector<std::string>{"809:grumbles,howls"}));
    // 30 frames of 0.5 s make 15 s, and still no end of the fight (804) is reported.
    frames(30, 0.5f);  // the timeout is held while he stands there
    EXPECT_EQ(countOf(804), 0u);

    clearEvents();
    sendInts(EVENT_TYPE_LEVEL_ROLLO_GRABBED, {});
    EXPECT_EQ(events(805), (std::vector<std::string>{"805:1,1,0", "805:3,3,1"}));
    EXPECT_EQ(events(804), (std::vector<std::string>{"804:3"}));
    EXPECT_EQ(level->state().findCustomer(1)->state, CUSTOMER_LEAVING);
    EXPECT_EQ(level->state().findCustomer(3)->state, CUSTOMER_LEAVING);
    // Both groups leave, but the three lives from SetUp() and the penalty points stay untouched.
    EXPECT_EQ(game->lives(), 3);
    EXPECT_EQ(level->state().pointsOf(POINTS_TYPE_PENALTY), 0.0f);
    EXPECT_TRUE(level->state().fights.empty());

    // The grab ends the fight, but Rollo stays at the table until a kicked customer is reported.
    sendInts(EVENT_TYPE_LEVEL_CUSTOMER_KICKED, {1});
    EXPECT_EQ(level->state().rolloState, ROLLO_STATE_RETURN);
    EXPECT_EQ(events(807).back(), "807:-1,0");
    // The same landing event has another meaning on the way back: in the return state it puts him
    // to sleep.
    sendInts(EVENT_TYPE_LEVEL_ROLLO_LANDED, {});
    EXPECT_EQ(level->state().rolloState, ROLLO_STATE_SLEEPING);
}

TEST_F(RolloTest, ReturnsWhenTheFightIsOverBeforeHeLands) {
    level->service().addClick("t3");
    frame();
    // The fight ends while he is still in the air, so the landing finds nothing to break up and he
    // turns straight back.
    sendInts(EVENT_TYPE_LEVEL_FIGHT_STOP, {3});
    clearEvents();
    sendInts(EVENT_TYPE_LEVEL_ROLLO_LANDED, {});
    EXPECT_EQ(level->state().rolloState, ROLLO_STATE_RETURN);
    EXPECT_EQ(events(), (std::vector<std::string>{"807:-1,0", "808:"}));
    sendInts(EVENT_TYPE_LEVEL_CUSTOMER_KICKED, {3});  // not at a table: nothing
    EXPECT_EQ(level->state().rolloState, ROLLO_STATE_RETURN);
}

}  // namespace
