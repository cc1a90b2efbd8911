// One group's whole evening: arrival, seating by two clicks, order, kitchen, serving, eating with
// the plate steps, paying, cleaning, and the end of the level.
#include <gtest/gtest.h>

#include "game/game_events.h"
#include "game/level.h"
#include "game_fixture.h"

namespace {

using namespace Zem;
using ZemTest::GameFixture;

// Plays a single group through a level by hand, one quarter-second frame at a time, and checks
// state, table picture and waiter's hand after each step. Player input goes in as click codes that
// the next frame handles; the scripts' side is played by sending the events that report an
// arrival, a finished emotion, a departure or a cleaned table. The steps build on each other, so
// their order is fixed. The helpers look up group 1 and table 1 afresh on each call, and the group
// is not looked up again once it has left. The recorded events are compared at the end.
class WholeMealTest : public GameFixture {
protected:
    // The player clicks a place; the waiter walks there and the scripts report the arrival (a
    // waiter already standing there acts at once).
    void sendWaiter(const char* code) {
        // A click only waits in the service until a frame runs, so the location is checked after
        // the frame. A failed assertion here leaves this helper, not the test that called it.
        level->service().addClick(code);
        frame(0.25f);
        ASSERT_EQ(level->state().waiter.location, parseTaskLocation(code));
        // A waiter still busy is walking and needs the arrival event to act. One already at the
        // place has acted within the frame, and no arrival is sent.
        if (level->state().waiter.busy) sendText(EVENT_TYPE_LEVEL_WAITER_TASK_ARRIVED, code);
    }
    void waitFor(float seconds) {
        // A quarter is exact in binary, so the sum does not drift: 1.25 seconds are 5 frames, 2.25
        // are 9.
        for (float waited = 0.0f; waited < seconds; waited += 0.25f) frame(0.25f);
    }
    const Customer& guest() { return *level->state().findCustomer(1); }
    int32_t tableRender() { return level->state().findTable(1)->render; }
};

TEST_F(WholeMealTest, OneGroupFromArrivalToTheEndOfTheLevel) {
    addTemplate("family", {100, 100, 100, 100, 1, 50, 2, 4});
    startLevel(1000.0, 100);
    level->createQueue(1);
    level->createDinerTable(1, 4, 0, "", 1.0f);
    level->createCustomer(1, "family", 3, 1, 1, -1);

    waitFor(1.25f);
    ASSERT_EQ(guest().state, CUSTOMER_QUEUED);

    // Both clicks are handled in the same frame: the first picks up the front of queue 1, the
    // second seats it at table 1.
    level->service().addClick("q1f");
    level->service().addClick("t1");
    frame(0.25f);
    ASSERT_EQ(guest().state, CUSTOMER_READING);
    EXPECT_EQ(guest().satisfaction, 70.0f);
    EXPECT_EQ(level->state().findTable(1)->seatedCount, 3);

    waitFor(2.25f);
    ASSERT_EQ(tableRender(), TABLE_RENDER_MENUS);

    sendWaiter("t1");
    ASSERT_EQ(guest().state, CUSTOMER_WAITING_FOR_FOOD);
    EXPECT_EQ(tableRender(), TABLE_RENDER_TABLE_NUMBER);
    EXPECT_EQ(level->state().waiter.firstHand, WAITER_HAND_RENDER_ORDER);

    sendWaiter("ko");
    EXPECT_EQ(level->state().waiter.firstHand, WAITER_HAND_RENDER_EMPTY);
    waitFor(3.25f);
    ASSERT_EQ(level->state().numberOfPreparedOrders(), 1);

    sendWaiter("kf");
    EXPECT_EQ(level->state().waiter.firstHand, WAITER_HAND_RENDER_CLOCHE);
    sendWaiter("t1");
    ASSERT_EQ(guest().state, CUSTOMER_EATING);
    EXPECT_EQ(tableRender(), TABLE_RENDER_FULL_PLATES);
    EXPECT_EQ(guest().satisfaction, 90.0f);
    EXPECT_EQ(level->state().waiter.firstHand, WAITER_HAND_RENDER_EMPTY);

    // Only changes of the picture are kept. The frame that ends the eating is recorded too,
    // because the state is tested before the next frame.
    std::vector<int32_t> plates;
    while (guest().state == CUSTOMER_EATING) {
        frame(0.25f);
        if (plates.empty() || plates.back() != tableRender()) plates.push_back(tableRender());
    }
    EXPECT_EQ(plates, (std::vector<int32_t>{TABLE_RENDER_FULL_PLATES, TABLE_RENDER_THREE_QUARTER_FULL_PLATES,
                                            TABLE_RENDER_HALF_FULL_PLATES, TABLE_RENDER_QUARTER_FULL_PLATES,
                                            TABLE_RENDER_EMPTY_PLATES}));
    ASSERT_EQ(guest().state, CUSTOMER_PAYING);

    // The waiter has stood at table 1 since serving, so this click takes the payment without a
    // walk.
    sendWaiter("t1");
    EXPECT_EQ(guest().state, CUSTOMER_LEAVING);
    EXPECT_EQ(tableRender(), TABLE_RENDER_DIRTY);
    sendInts(EVENT_TYPE_LEVEL_CUSTOMER_EMOTION_FINISHED, {1});
    sendInts(EVENT_TYPE_LEVEL_CUSTOMER_LEFT, {1});
    EXPECT_EQ(level->state().findTable(1)->customer, -1);
    EXPECT_FALSE(level->state().stopped);  // the table still needs cleaning

    sendWaiter("t1");
    EXPECT_EQ(tableRender(), TABLE_RENDER_BEING_CLEANED);
    sendInts(EVENT_TYPE_LEVEL_TABLE_CLEANED, {1});
    EXPECT_TRUE(level->state().stopped);
    EXPECT_TRUE(game->isGamePaused());

    EXPECT_EQ(events(700), (std::vector<std::string>{"700:0,1,-1,10", "700:0,1,-1,20", "700:0,1,-1,30", "700:0,1,-1,40",
                                                     "700:0,1,-1,30"}));
    // The sum of the points above: 10 + 20 + 30 + 40 + 30.
    EXPECT_EQ(level->state().score(), 130.0f);
    EXPECT_EQ(events(750), (std::vector<std::string>{"750:0,1", "750:1,1", "750:2,1", "750:10,3", "750:3,1", "750:4,1",
                                                     "750:6,1", "750:6,1"}));
    EXPECT_EQ(events(603), (std::vector<std::string>{"603:1"}));
    EXPECT_EQ(events(203), (std::vector<std::string>{"203:1"}));
    EXPECT_EQ(events(204), (std::vector<std::string>{"204:1"}));
    EXPECT_EQ(events(205), (std::vector<std::string>{"205:1"}));
    // The waiter's walks, in order.
    std::vector<std::string> walks;
    // Entries without a place code are dropped, as they name no destination.
    for (const std::string& e : events(500))
        if (e != "500:") walks.push_back(e);
    // Each walk, then what was done on arrival; paying and cleaning need no walk.
    EXPECT_EQ(walks, (std::vector<std::string>{"500:t1", "500:t1", "500:ko", "500:ko", "500:kf", "500:kf", "500:t1"}));
    // Frames after the end change nothing.
    const size_t recorded = events().size();
    // Ten more frames must not add a single event.
    frames(10);
    EXPECT_EQ(events().size(), recorded);
}

}  // namespace
