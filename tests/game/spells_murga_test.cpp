// The Murga's attack on a running level: arrival, the frozen restaurant, landing, the cure walk,
// the two ways an attack ends, and what is given back afterwards.
#include <gtest/gtest.h>

#include "spells_fixture.h"

namespace {

using namespace Zem;
using ZemTest::SpellFixture;
using Events = std::vector<std::string>;

// Its tests start with the Murga arrived but not yet landed. From there they play the scripts'
// part: report() says where the Murga has got to, and the level answers with a 900 event naming
// the next state, so a report of MURGA_ENTERING brings 900:2.
class MurgaTest : public SpellFixture {
protected:
    // Guests at tables 1 and 3, Mr Dour at table 2, a guest in queue 1; the waiter carries a plate.
    // A Murga for the guests is due at once: it starts on the second frame.
    void SetUp() override {
        SpellFixture::SetUp();
        tuning().murgaTimeout = 10.0f;
        seatAt(1, 10);
        seatAt(2, 11, "mrdour");
        seatAt(3, 12);
        queueUp(1, 20);
        // A plate in one hand and nothing in the other lets the tests see that hands taken over
        // for the cure come back as they were.
        level->state().waiter.firstHand = WAITER_HAND_RENDER_CLOCHE;
        level->createMurga("guest", 0);
        frame();
        // The looks have to be saved between the two frames: the first seats and queues the
        // customers, the second frightens them.
        for (int32_t id : {10, 11, 12, 20}) before[id] = {customer(id).render, customer(id).emotion};
        clearEvents();
        frame();
    }
    SpellMurga& murga() { return level->levelSpells().murga; }
    void report(int32_t murgaState) { sendInts(EVENT_TYPE_LEVEL_MURGA_STATE_CHANGED, {murgaState}); }
    void arrived(const std::string& code) { sendText(EVENT_TYPE_LEVEL_WAITER_TASK_ARRIVED, code); }

    std::map<int32_t, std::pair<int32_t, int32_t>> before;  // render and emotion before the attack
};

TEST_F(MurgaTest, ArrivalFrightensTheRestaurantAndCancelsTheOtherSpells) {
    EXPECT_TRUE(murga().isActive());
    EXPECT_EQ(murga().targetType(), "guest");
    EXPECT_EQ(murga().attackCounter(), 1);
    EXPECT_EQ(events(900), (Events{"900:1"}));
    for (int32_t id : {10, 11, 12, 20}) {
        EXPECT_EQ(customer(id).render, RENDER_FRIGHTENED) << id;
        EXPECT_EQ(customer(id).emotion, EMOTION_NONE) << id;
        EXPECT_GE(indexOf("404:" + std::to_string(id)), 0) << id;
    }
    EXPECT_EQ(events(150).back(), "150:-1,0,0,");
    EXPECT_EQ(events(151).back(), "151:0");
    float progress = 0.0f;
    EXPECT_EQ(spellState("murga", &progress), SPELL_ACTIVE);
    EXPECT_EQ(progress, 1.0f);
    EXPECT_FALSE(level->state().murgas.front().pending);
}

TEST_F(MurgaTest, ActivationCancelsEveryOtherSpell) {
    report(MURGA_IDLE);  // end this attack, then start another while speed runs
    cast("speed");
    level->createMurga("guest", 0);
    clearEvents();
    frames(2);
    EXPECT_EQ(murga().attackCounter(), 2);
    // A cancelled spell goes straight to idle, without a cool-down, and the waiter's normal speed
    // returns at once.
    EXPECT_EQ(spellState("speed"), SPELL_IDLE);
    EXPECT_GE(indexOf("801:speed,3,-1,-1,0"), 0);
    EXPECT_LT(indexOf("900:1"), indexOf("801:speed,3,-1,-1,0"));
    EXPECT_EQ(level->state().waiter.speed, tuning().spellSpeedNormal);
}

TEST_F(MurgaTest, TheRestaurantFreezesDuringTheAttack) {
    // Due at 2 s, well inside the attack, yet still not arrived when the frames below end at about
    // 5 s.
    level->createCustomer(21, "guest", 1, 2, 1, -1);
    customer(20).queuePatienceInterval = 0.5f;
    // With a patience of 0.5 s this customer would lose satisfaction during the five seconds if
    // the queue's clock kept running.
    customer(20).queueDeadline = 0.5f;
    frames(50);  // five seconds of attack
    EXPECT_EQ(customer(20).satisfaction, 50.0f);
    EXPECT_EQ(customer(21).state, CUSTOMER_CREATED);
    EXPECT_EQ(level->state().queueCount(1), 1);
    EXPECT_EQ(customer(10).state, CUSTOMER_READING);  // the menus wait too
    EXPECT_EQ(countOf(406), 0u);
}

TEST_F(MurgaTest, ClicksOnlyCountAsCureTargetsOnceTheMurgaHasLanded) {
    click("t1");
    click("q1f");
    click("ko");
    EXPECT_EQ(countOf(500), 0u);
    EXPECT_TRUE(level->state().waiterTasks.empty());
    EXPECT_EQ(level->state().selectedQueue, -1);
    // Put straight into the task list, past the click handling, to show that the landing throws
    // away walks still waiting from before.
    level->service().addWaiterTask("ko");
    report(MURGA_ENTERING);
    EXPECT_TRUE(level->state().waiterTasks.empty());
    frame();
    EXPECT_EQ(countOf(500), 1u);  // the hands' change at the landing, no walk
}

TEST_F(MurgaTest, CuringEveryMarkedTableInTimeSendsTheMurgaAway) {
    report(MURGA_ENTERING);
    EXPECT_EQ(level->state().waiter.firstHand, WAITER_HAND_RENDER_CURE);
    EXPECT_EQ(level->state().waiter.secondHand, WAITER_HAND_RENDER_CURE);
    // Marks go by customer type: tables 1 and 3 seat a guest, Mr Dour at table 2 is passed over,
    // which makes two tables to cure.
    EXPECT_EQ(table(1).icon, TABLE_ICON_SKULL);
    EXPECT_EQ(table(2).icon, TABLE_ICON_NONE);
    EXPECT_EQ(table(3).icon, TABLE_ICON_SKULL);
    EXPECT_EQ(murga().markedTablesLeft(), 2);
    EXPECT_EQ(murga().murgaState(), MURGA_READY);
    EXPECT_EQ(events(750), (Events{"750:8,1"}));
    EXPECT_EQ(events(150).back(), "150:4,0,0,guest");
    EXPECT_LT(indexOf("302:3"), indexOf("900:2"));

    // The waiter walks to table 1 and cures it on arrival; the level does not act there.
    clearEvents();
    click("t1");
    EXPECT_EQ(events(500), (Events{"500:t1"}));
    // A click on a marked table starts a real walk: the waiter is busy until the arrival is
    // reported, and the cure waits for that.
    EXPECT_EQ(level->state().waiter.busy, 1);
    arrived("t1");
    EXPECT_EQ(level->state().waiter.busy, 0);
    EXPECT_EQ(table(1).icon, TABLE_ICON_SHIELD);
    EXPECT_EQ(customer(10).state, CUSTOMER_READING);
    EXPECT_EQ(murga().markedTablesLeft(), 1);
    // Where the waiter already stands, the cure is at once; a cured table stays cured.
    level->state().waiter.location = locationOfTable(3);
    clearEvents();
    click("t3");
    EXPECT_EQ(countOf(500), 0u);
    EXPECT_EQ(table(3).icon, TABLE_ICON_SHIELD);
    EXPECT_EQ(murga().markedTablesLeft(), 0);
    // The last cure just brings the count to 0; it is the next frame that notices and sends the
    // Murga away.
    frame();
    EXPECT_EQ(events(900), (Events{"900:4"}));
    EXPECT_EQ(events(150).back(), "150:-1,0,0,");

    clearEvents();
    // 900:4 does not end the attack by itself. Icons, looks, hands and highlights are given back
    // when the scripts report that state.
    report(MURGA_LOOSES);
    EXPECT_FALSE(murga().isActive());
    EXPECT_EQ(events(900), (Events{"900:0"}));
    EXPECT_EQ(events(750), (Events{"750:7,1"}));
    for (int32_t id : {1, 2, 3}) EXPECT_EQ(table(id).icon, TABLE_ICON_NONE);
    for (int32_t id : {10, 11, 12, 20}) {
        EXPECT_EQ(customer(id).render, before[id].first) << id;
        EXPECT_EQ(customer(id).emotion, before[id].second) << id;
    }
    EXPECT_EQ(level->state().waiter.firstHand, WAITER_HAND_RENDER_CLOCHE);
    EXPECT_EQ(level->state().waiter.secondHand, WAITER_HAND_RENDER_EMPTY);
    EXPECT_TRUE(level->state().highlightsEnabled);
    EXPECT_EQ(level->state().activeHighlighter, nullptr);
    EXPECT_EQ(spellState("murga"), SPELL_IDLE);
    // No longer listening: a late report changes nothing.
    clearEvents();
    report(MURGA_IDLE);
    EXPECT_EQ(events(), (Events{"901:0"}));
}

TEST_F(MurgaTest, AnUncuredTablesGuestWalksOutAfterTheAttack) {
    report(MURGA_ENTERING);
    click("t1");
    arrived("t1");
    // Progress is the share of the attack time still left. The click took one frame, so 5.1 of the
    // 10 s have gone and 0.49 is left, within the tolerance.
    frames(50);
    float progress = 0.0f;
    EXPECT_EQ(spellState("murga", &progress), SPELL_ACTIVE);
    EXPECT_NEAR(progress, 0.5f, 0.02f);
    clearEvents();
    // With the click's frame and the 50 above, 102 frames make 10.2 s. Running out of time sends
    // the attack state; the loss of satisfaction is checked after the scripts report it.
    frames(51);  // past MURGA_TIMEOUT
    EXPECT_EQ(events(900), (Events{"900:3"}));
    EXPECT_EQ(murga().murgaState(), MURGA_ATTACK);

    clearEvents();
    report(MURGA_ATTACK);
    EXPECT_EQ(customer(12).satisfaction, 0.0f);
    EXPECT_GT(customer(10).satisfaction, 0.0f);  // cured
    EXPECT_GT(customer(11).satisfaction, 0.0f);  // not the Murga's type
    EXPECT_EQ(events(750), (Events{"750:9,1"}));
    EXPECT_EQ(level->state().waiter.firstHand, WAITER_HAND_RENDER_CLOCHE);
    EXPECT_EQ(countOf(500), 1u);  // the hands come back once
    // Satisfaction 0 does not remove the guest by itself: the next frame turns it into a walk-out,
    // for customer 12 alone.
    frame();
    EXPECT_EQ(events(406), (Events{"406:12"}));
    EXPECT_EQ(customer(12).state, CUSTOMER_LEAVING);
    EXPECT_NE(customer(10).state, CUSTOMER_LEAVING);
}

TEST_F(MurgaTest, AMurgaDueDuringAnAttackIsDropped) {
    level->createMurga("guest", 1);
    frames(20);
    // The second Murga came due at 1 s and lost its pending mark without starting, so it can't
    // follow when this attack ends. One held up by a fight or a missing target stays pending
    // instead.
    EXPECT_FALSE(level->state().murgas.back().pending);
    report(MURGA_IDLE);
    clearEvents();
    frames(20);
    EXPECT_EQ(countOf(900), 0u);
    EXPECT_EQ(murga().attackCounter(), 1);
}

TEST_F(MurgaTest, OtherReportsOnlySetTheMurgaIdle) {
    report(MURGA_READY);
    // The move to ready comes from a MURGA_ENTERING report; a report of ready itself leaves the
    // state as it was.
    EXPECT_EQ(murga().murgaState(), MURGA_ENTERING);
    clearEvents();
    // This number gets idle as the answer, but the attack is not over: isActive() stays true and
    // nothing has been given back yet.
    report(7);
    EXPECT_EQ(events(900), (Events{"900:0"}));
    EXPECT_TRUE(murga().isActive());
}

TEST_F(MurgaTest, CancelEndsTheAttackAsIfTheMurgaLeft) {
    report(MURGA_ENTERING);
    clearEvents();
    level->cancelSpell("murga");
    EXPECT_FALSE(murga().isActive());
    EXPECT_EQ(events(750), (Events{"750:7,1"}));
    EXPECT_EQ(events(801), (Events{"801:murga,3,-1,-1,0"}));
    EXPECT_EQ(level->state().waiter.firstHand, WAITER_HAND_RENDER_CLOCHE);
    EXPECT_EQ(customer(10).render, before[10].first);
    // Cancelled again with no attack running: only the report, the customers keep their looks.
    customer(10).render = RENDER_EATING;
    clearEvents();
    level->cancelSpell("murga");
    EXPECT_EQ(events(), (Events{"801:murga,3,-1,-1,0"}));
    EXPECT_EQ(customer(10).render, RENDER_EATING);
}

// Starts from a level without MurgaTest's guests, so a test decides who is seated when its Murga
// comes due.
class MurgaArrivalTest : public SpellFixture {};

TEST_F(MurgaArrivalTest, AMurgaWhoseTypeIsNotSeatedStaysPending) {
    seatAt(1, 10);
    queueUp(1, 20, "vampire");
    level->createMurga("vampire", 1);
    frames(30);
    EXPECT_TRUE(level->state().murgas.front().pending);
    EXPECT_EQ(countOf(900), 0u);
    level->rules().removeQueueCustomer(1, 20);
    seatAt(2, 20, "vampire");
    // One frame seats the vampire, the next lets the overdue Murga start.
    frames(2);
    EXPECT_FALSE(level->state().murgas.front().pending);
    EXPECT_EQ(events(900), (Events{"900:1"}));
    EXPECT_EQ(level->levelSpells().murga.targetType(), "vampire");
}

TEST_F(MurgaArrivalTest, NoMurgaArrivesDuringAFight) {
    seatAt(1, 10);
    seatAt(2, 11);
    // Customer 12 is not named in the fight, so a target sits ready and the fight alone holds the
    // Murga back.
    seatAt(3, 12);
    frame();
    sendInts(EVENT_TYPE_LEVEL_FIGHT_START, {11, 10, 2});
    level->createMurga("guest", 0);
    frames(20);
    EXPECT_TRUE(level->state().murgas.front().pending);
    sendInts(EVENT_TYPE_LEVEL_FIGHT_STOP, {10});
    clearEvents();
    frames(2);
    EXPECT_FALSE(level->state().murgas.front().pending);
    EXPECT_EQ(events(900), (Events{"900:1"}));
}

}  // namespace
