// The five player spells on a running level: spell tasks, targets, failures, cool-downs and the
// highlights a targeting spell takes over while it waits.
#include <gtest/gtest.h>

#include "spells_fixture.h"

namespace {

using namespace Zem;
using ZemTest::SpellFixture;
using Events = std::vector<std::string>;

// An 801 event reads spell, result, table, queue and a flag, with -1 for no table or queue. The
// results checked here are 0 for failed, 1 for activated, 2 for a target accepted and 3 for
// cancelled. A typical targeting test activates the spell with cast(), which runs one frame,
// clears the events, and hands over the target with click(), which runs another, so that the list
// shows just the second step.
class SpellTest : public SpellFixture {
protected:
    // The downcast is unchecked, so pass the name of a player spell that exists; the Murga sits in
    // the same list.
    float period(const std::string& name) {
        return static_cast<PlayerSpell*>(level->state().findSpell(name))->period();
    }
};

TEST_F(SpellTest, LevelListsTheSixSpellsInVisitingOrder) {
    std::vector<std::string> names;
    for (Spell* spell : level->state().spells) names.push_back(spell->name());
    EXPECT_EQ(names, (std::vector<std::string>{"murga", "speed", "zombify", "patience", "tableswap", "raincheck"}));
    for (const std::string& name : names) EXPECT_EQ(spellState(name), SPELL_IDLE) << name;
}

TEST_F(SpellTest, ActivatingASpellCancelsTheOneWaitingForItsTarget) {
    cast("patience");
    EXPECT_EQ(spellState("patience"), SPELL_WAITING);
    clearEvents();
    cast("zombify");
    // The waiting spell is cancelled and reported before the new one is activated. Being cancelled
    // costs it no cool-down.
    EXPECT_EQ(events(801), (Events{"801:patience,3,-1,-1,0", "801:zombify,1,-1,-1,1"}));
    EXPECT_EQ(spellState("patience"), SPELL_IDLE);
    EXPECT_EQ(spellState("zombify"), SPELL_WAITING);
    // The zombify highlights are the ones shown.
    EXPECT_EQ(events(150).back(), "150:7,0,0,");
    EXPECT_EQ(events(151).back(), "151:0");
}

TEST_F(SpellTest, UnknownAndActiveSpellTasksAreDropped) {
    cast("speed");
    // Kept to show that casting a running spell again does not extend it.
    const float deadline = static_cast<PlayerSpell*>(level->state().findSpell("speed"))->deadline();
    clearEvents();
    level->service().addSpellTask("speed");
    // Spell names are matched with their case, so this is as unknown as fireball.
    level->service().addSpellTask("Speed");
    level->service().addSpellTask("fireball");
    frame();
    EXPECT_EQ(countOf(801), 0u);
    EXPECT_EQ(static_cast<PlayerSpell*>(level->state().findSpell("speed"))->deadline(), deadline);

    float progress = 5.0f;
    EXPECT_EQ(level->spellState("fireball", &progress), SPELL_INVALID);
    EXPECT_TRUE(log.contains("Error: No state for spell fireball"));
}

TEST_F(SpellTest, CancelBeforeTheFirstActivationDoesNothing) {
    clearEvents();
    level->cancelSpell("zombify");
    level->cancelOtherSpells(nullptr);
    EXPECT_EQ(countOf(801), 0u);
    EXPECT_EQ(countOf(150), 0u);
}

// --- Speed ---------------------------------------------------------------------------------------------

TEST_F(SpellTest, SpeedRunsItsTimeThenCoolsDownAtTheShoesSpeed) {
    tuning().spellSpeedTime = 5.0f;
    // Both items matter once the spell is over: the shoes give the speed the waiter falls back to,
    // the speed item the length of the cool-down.
    level->setItemRank("shoes", 1, 1.25f);
    level->setItemRank("speed", 1, 12.0f);
    clearEvents();
    cast("speed");  // level time 0.1: runs until 5.1
    EXPECT_EQ(level->state().waiter.speed, tuning().spellSpeedFast);
    EXPECT_EQ(events(801), (Events{"801:speed,1,-1,-1,0"}));
    // A 500 event with an empty target reports the waiter's change of speed without a walk; the
    // same one comes when the spell ends.
    EXPECT_EQ(events(500), (Events{"500:"}));
    // Speed leaves the clicks to the level: the kitchen click becomes a waiter walk.
    level->state().waiter.firstHand = WAITER_HAND_RENDER_ORDER;
    click("ko");
    EXPECT_EQ(events(500).back(), "500:ko");

    // Cast, click and these 24 make 26 frames, or 2.6 s. The spell ends at 5.1, so 2.5 of its 5 s
    // are left and progress is 0.5.
    frames(24);  // level time 2.6
    float progress = 0.0f;
    EXPECT_EQ(spellState("speed", &progress), SPELL_ACTIVE);
    EXPECT_NEAR(progress, 0.5f, 0.01f);
    clearEvents();
    frames(26);  // 5.2: over
    EXPECT_EQ(spellState("speed", &progress), SPELL_COOLDOWN);
    EXPECT_NEAR(progress, 1.0f, 0.01f);
    EXPECT_EQ(period("speed"), 12.0f);
    EXPECT_EQ(level->state().waiter.speed, 1.25f * tuning().spellSpeedNormal);
    EXPECT_EQ(events(500), (Events{"500:"}));
    // The 12 s run from about 5.2 to 17.2: 119 frames reach 17.1, still inside, and two more reach
    // 17.3.
    frames(119);
    EXPECT_EQ(spellState("speed"), SPELL_COOLDOWN);
    frames(2);
    EXPECT_EQ(spellState("speed", &progress), SPELL_IDLE);
    EXPECT_EQ(progress, 0.0f);
}

// Each spell's cool-down: the item of its name when above 0, else the tuning value; patience
// always takes its tuning value.
TEST_F(SpellTest, CoolDownLengthComesFromTheItemOrTheTuningValue) {
    struct Case {
        const char* spell;
        float itemValue;
        float expected;
    };
    const Case cases[] = {
        {"speed", 12.0f, 12.0f},   {"speed", 0.0f, 31.0f},     {"zombify", 4.0f, 4.0f},
        {"zombify", -2.0f, 32.0f}, {"raincheck", 6.0f, 6.0f},  {"raincheck", 0.0f, 33.0f},
        {"tableswap", 7.0f, 7.0f}, {"tableswap", 0.0f, 34.0f}, {"patience", 5.0f, 35.0f},
    };
    // Each case runs on a fresh level, so no cool-down or item rank is carried over.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.spell) + " " + std::to_string(c.itemValue));
        startLevel();
        tuning().spellSpeedTime = 1.0f;
        tuning().spellCooldownSpeed = 31.0f;
        tuning().spellCooldownZombify = 32.0f;
        tuning().spellCooldownRaincheck = 33.0f;
        tuning().spellCooldownTableswap = 34.0f;
        tuning().spellCooldownPatience = 35.0f;
        ASSERT_TRUE(level->setItemRank(c.spell, 1, c.itemValue));
        // One layout serves all five spells: a guest for zombify and patience, a queue for
        // raincheck, and an empty second table for the swap.
        seatAt(1, 10);
        queueUp(1, 20);
        level->createDinerTable(2, 4, 0, "", 1.0f);
        frame();
        cast(c.spell);
        const std::string spell = c.spell;
        // Speed has no target to end it, so it has to run out: lasting 1 s here, it is over after
        // 11 frames.
        if (spell == "speed") frames(11);
        if (spell == "zombify" || spell == "patience") click("t1");
        if (spell == "raincheck") click("q1f");
        if (spell == "tableswap") {
            click("t1");
            click("t2");
        }
        EXPECT_EQ(spellState(spell), SPELL_COOLDOWN);
        // Values of 0 and below fall back to the tuning: zombify at -2 waits 32 s. Patience at 5
        // still waits 35 s, because its item value is the bonus it gives, not a cool-down.
        EXPECT_EQ(period(spell), c.expected);
    }
}

// --- Zombify -------------------------------------------------------------------------------------------

TEST_F(SpellTest, ZombifyTurnsASeatedCustomerIntoAZombie) {
    seatAt(1, 10);
    frame();
    const float satisfaction = customer(10).satisfaction;
    cast("zombify");
    clearEvents();
    click("t1");
    const Customer& c = customer(10);
    EXPECT_EQ(c.type, "zombie");
    // The fixture adds guest, mrdour and zombie in that order, so the zombie template has index 2.
    EXPECT_EQ(c.templateIndex, 2);
    // The zombie times are all different, so a value copied into the wrong field would show. The
    // 99 among them must not reach satisfaction, which stays as it was.
    EXPECT_EQ(c.queuePatienceInterval, 11.0f);
    EXPECT_EQ(c.orderingPatienceInterval, 12.0f);
    EXPECT_EQ(c.foodPatienceInterval, 13.0f);
    EXPECT_EQ(c.payingPatienceInterval, 14.0f);
    EXPECT_EQ(c.neighbourGraceTime, 15.0f);
    EXPECT_EQ(c.menuReadingTime, 16.0f);
    EXPECT_EQ(c.eatingTime, 17.0f);
    EXPECT_EQ(c.satisfaction, satisfaction);
    EXPECT_EQ(table(1).type, "zombie");
    EXPECT_GE(indexOf("404:10"), 0);
    EXPECT_LT(indexOf("302:1"), indexOf("404:10"));
    EXPECT_EQ(events(801), (Events{"801:zombify,2,1,-1,1"}));
    EXPECT_EQ(spellState("zombify"), SPELL_COOLDOWN);
    // Highlights refreshed first, then given back to the level.
    EXPECT_EQ(events(150), (Events{"150:7,0,0,", "150:-1,0,0,"}));
    EXPECT_EQ(events(151).back(), "151:1");
    EXPECT_EQ(level->state().activeHighlighter, nullptr);
}

TEST_F(SpellTest, ZombifyFailsWithoutACooldownOnInvalidTargets) {
    struct Case {
        const char* what;
        const char* type;
        const char* click;
        int32_t state;
    };
    const Case cases[] = {
        {"mrdour", "mrdour", "t1", CUSTOMER_ORDERING},           {"leaving customer", "guest", "t1", CUSTOMER_LEAVING},
        {"fighting customer", "guest", "t1", CUSTOMER_FIGHTING}, {"empty table", "guest", "t2", CUSTOMER_ORDERING},
        {"missing table", "guest", "t9", CUSTOMER_ORDERING},     {"not a table", "guest", "q1f", CUSTOMER_ORDERING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startLevel();
        seatAt(1, 10, c.type);
        level->createDinerTable(2, 4, 0, "", 1.0f);
        // Twelve frames let the 1 s of menu reading pass, so that the customer is seated and
        // ordering before the case forces its own state.
        frames(12);
        customer(10).state = c.state;
        cast("zombify");
        clearEvents();
        click(c.click);
        EXPECT_EQ(customer(10).type, c.type);
        // A failure is reported without table or queue, whatever was clicked. The spell returns to
        // idle at once, so it can be cast again, and the highlights go back to the level.
        EXPECT_EQ(events(801), (Events{"801:zombify,0,-1,-1,0"}));
        EXPECT_EQ(countOf(404), 0u);
        EXPECT_EQ(spellState("zombify"), SPELL_IDLE);
        EXPECT_EQ(level->state().activeHighlighter, nullptr);
        EXPECT_TRUE(level->state().highlightsEnabled);
    }
}

// Built on GameFixture because SpellFixture would add a zombie template; that also means no cast()
// or click(), so the test runs their steps itself.
class NoZombieTemplateTest : public ZemTest::GameFixture {};

TEST_F(NoZombieTemplateTest, ZombifyFailsWhenThereIsNoZombieTemplate) {
    addTemplate("guest", ZemTest::patientTimes);
    startLevel();
    level->createDinerTable(1, 4, 0, "", 1.0f);
    level->createCustomer(10, "guest", 2, 0, -1, 1);
    frame();
    level->service().addSpellTask("zombify");
    frame();
    clearEvents();
    level->service().addClick("t1");
    frame();
    EXPECT_EQ(level->state().findCustomer(10)->type, "guest");
    EXPECT_EQ(events(801), (Events{"801:zombify,0,-1,-1,0"}));
}

// --- Patience -------------------------------------------------------------------------------------------

TEST_F(SpellTest, PatienceGivesTheItemBonusToAQueue) {
    struct Case {
        bool setItem;
        float itemValue;
        float expectedBonus;
    };
    // Until a rank is pushed the item's default value 1.0 is the bonus; a negative value means the
    // standard bonus; 0 gives nothing but still counts.
    for (const Case c :
         {Case{false, 0, 1.0f}, Case{true, -1.0f, 20.0f}, Case{true, 0.0f, 0.0f}, Case{true, 70.0f, 50.0f}}) {
        SCOPED_TRACE(c.itemValue);
        startLevel();
        tuning().spellCooldownPatience = 9.0f;
        if (c.setItem) level->setItemRank("patience", 1, c.itemValue);
        queueUp(1, 20);
        queueUp(1, 21);
        frame();
        // A leaving customer in the same queue is passed over, while the spell still counts for
        // the one who stays.
        customer(21).state = CUSTOMER_LEAVING;
        cast("patience");
        clearEvents();
        click("q1b");
        // Satisfaction starts at 50 and stops at 100, so the item value 70 shows up as a gain of
        // 50. The value -1 gives the standard 20.
        EXPECT_EQ(customer(20).satisfaction, 50.0f + c.expectedBonus);
        EXPECT_EQ(customer(21).satisfaction, 50.0f);
        EXPECT_EQ(events(404), (Events{"404:20"}));
        EXPECT_EQ(events(301), (Events{"301:1"}));
        EXPECT_EQ(events(801), (Events{"801:patience,2,-1,1,1"}));
        EXPECT_EQ(spellState("patience"), SPELL_COOLDOWN);
        EXPECT_EQ(period("patience"), 9.0f);
    }
}

TEST_F(SpellTest, PatienceOnATable) {
    seatAt(1, 10);
    seatAt(2, 11);
    frame();
    customer(11).state = CUSTOMER_LEAVING;
    // 95 plus the bonus of 10 would be 105; it is held at 100.
    customer(10).satisfaction = 95.0f;
    level->setItemRank("patience", 1, 10.0f);

    cast("patience");
    clearEvents();
    click("t1");
    EXPECT_EQ(customer(10).satisfaction, 100.0f);
    EXPECT_EQ(events(302), (Events{"302:1"}));
    EXPECT_EQ(events(801), (Events{"801:patience,2,1,-1,1"}));

    // A leaving customer gets nothing: the table is still reported, and the spell fails.
    startLevel();
    seatAt(2, 11);
    frame();
    customer(11).state = CUSTOMER_LEAVING;
    const float before = customer(11).satisfaction;
    cast("patience");
    clearEvents();
    click("t2");
    EXPECT_EQ(customer(11).satisfaction, before);
    EXPECT_EQ(events(302), (Events{"302:2"}));
    EXPECT_EQ(events(801), (Events{"801:patience,0,-1,-1,0"}));
    EXPECT_EQ(spellState("patience"), SPELL_IDLE);
}

TEST_F(SpellTest, PatienceFailsOnAnEmptyOrMissingTarget) {
    level->createQueue(1);
    // In turn: an empty queue, a queue that does not exist, a table that does not exist and the
    // kitchen. One level does for all of them since a failure brings no cool-down.
    for (const char* target : {"q1f", "q2f", "t3", "ko"}) {
        SCOPED_TRACE(target);
        cast("patience");
        clearEvents();
        click(target);
        EXPECT_EQ(events(801), (Events{"801:patience,0,-1,-1,0"}));
        EXPECT_EQ(countOf(301), 0u);
        EXPECT_EQ(countOf(302), 0u);
        EXPECT_EQ(spellState("patience"), SPELL_IDLE);
    }
}

// --- Raincheck ------------------------------------------------------------------------------------------

TEST_F(SpellTest, RaincheckSendsTheFirstCustomerBackToItsQueueTenSecondsLater) {
    queueUp(1, 20);
    queueUp(1, 21);
    frame();
    cast("raincheck");
    clearEvents();
    click("q1b");  // level time 0.3
    EXPECT_EQ(events(401), (Events{"401:20,1"}));
    EXPECT_EQ(events(801), (Events{"801:raincheck,2,-1,1,1"}));
    EXPECT_EQ(spellState("raincheck"), SPELL_COOLDOWN);
    const Customer& c = customer(20);
    // The customer is put back to the state before arrival, with a new arrival time of 0.3 + 10 =
    // 10.3, and has to arrive again. Until then the queue does not count it.
    EXPECT_EQ(c.state, CUSTOMER_CREATED);
    EXPECT_EQ(c.arrived, 0);
    EXPECT_EQ(c.queue, 1);
    EXPECT_NEAR(c.arrivalTime, 10.3f, 0.001f);
    EXPECT_EQ(level->state().queueCount(1), 1);

    frames(99);  // 10.2
    EXPECT_EQ(level->state().queueCount(1), 1);
    frames(2);
    EXPECT_EQ(level->state().queueCount(1), 2);
    // Back at position 1, behind customer 21: the place at the front is lost.
    EXPECT_EQ(level->state().queueCustomer(1, 1), 20);
    EXPECT_EQ(customer(20).state, CUSTOMER_QUEUED);
}

TEST_F(SpellTest, RaincheckFailsOnALeavingFirstCustomerOrAnEmptyQueue) {
    queueUp(1, 20);
    queueUp(1, 21);
    level->createQueue(2);
    frame();
    customer(20).state = CUSTOMER_LEAVING;
    // q1f fails because its first customer is leaving; customer 21, next in line, is not taken
    // instead. Queue 2 is empty, queue 3 does not exist and t1 is no queue.
    for (const char* target : {"q1f", "q2f", "q3b", "t1"}) {
        SCOPED_TRACE(target);
        cast("raincheck");
        clearEvents();
        click(target);
        EXPECT_EQ(events(801), (Events{"801:raincheck,0,-1,-1,0"}));
        EXPECT_EQ(countOf(401), 0u);
        EXPECT_EQ(level->state().queueCount(1), 2);
        EXPECT_EQ(spellState("raincheck"), SPELL_IDLE);
    }
}

// --- Tableswap ------------------------------------------------------------------------------------------

TEST_F(SpellTest, CanSwapTablesWhenEachGuestFitsTheOtherTable) {
    seatAt(1, 10, "guest", 4, 4);
    seatAt(2, 11, "guest", 2, 2);
    seatAt(3, 12, "guest", 2, 4);
    level->createDinerTable(4, 2, 0, "", 1.0f);
    level->createDinerTable(5, 4, 0, "", 1.0f);
    frame();
    struct Case {
        int32_t a, b;
        bool expected;
    };
    // Both directions have to fit. Tables 1 and 2 fail as 4 guests do not fit 2 seats; 2 and 3
    // work, with 2 guests into 4 seats and 2 into 2. An empty table brings nobody, so 1 can swap
    // with 5 but not with the smaller 4, and two empty tables may swap. Table 9 does not exist,
    // and a table can't swap with itself.
    for (const Case c : {Case{1, 1, false}, Case{1, 9, false}, Case{9, 1, false}, Case{1, 2, false}, Case{2, 1, false},
                         Case{1, 5, true}, Case{2, 3, true}, Case{4, 5, true}, Case{1, 4, false}, Case{3, 4, true}}) {
        SCOPED_TRACE(std::to_string(c.a) + " " + std::to_string(c.b));
        EXPECT_EQ(level->state().canSwapTables(c.a, c.b), c.expected);
    }
    // A fighting or leaving guest blocks the swap even where the sizes fit, here once at the first
    // table and once at the second.
    customer(12).state = CUSTOMER_FIGHTING;
    EXPECT_FALSE(level->state().canSwapTables(3, 5));
    customer(12).state = CUSTOMER_LEAVING;
    EXPECT_FALSE(level->state().canSwapTables(5, 3));
}

TEST_F(SpellTest, TableswapExchangesTheGuestsAndTheTableState) {
    seatAt(1, 10, "guest", 2, 4);
    // The empty table gets a type and a streak of its own, to show that these travel to table 1 in
    // exchange.
    level->createDinerTable(2, 2, 0, "old", 2.0f);
    frames(12);  // customer 10 ordering: table 1 shows menus
    ASSERT_EQ(table(1).render, TABLE_RENDER_MENUS);
    clearEvents();
    cast("tableswap");
    EXPECT_EQ(events(801), (Events{"801:tableswap,1,-1,-1,1"}));
    EXPECT_EQ(events(150), (Events{"150:1,0,0,"}));
    click("t1");
    // The first table is accepted, but the spell does not finish: it waits for the second with
    // another highlighter, now given table 1.
    EXPECT_EQ(events(801).back(), "801:tableswap,2,1,-1,0");
    EXPECT_EQ(events(150).back(), "150:2,1,0,");
    clearEvents();
    click("t2");
    const Table& one = table(1);
    const Table& two = table(2);
    EXPECT_EQ(two.customer, 10);
    EXPECT_EQ(two.seatedCount, 2);
    EXPECT_EQ(two.type, "guest");
    EXPECT_EQ(two.render, TABLE_RENDER_MENUS);
    EXPECT_EQ(one.customer, -1);
    EXPECT_EQ(one.seatedCount, 0);
    EXPECT_EQ(one.type, "old");
    EXPECT_EQ(one.matchStreak, 2.0f);
    EXPECT_EQ(one.render, TABLE_RENDER_EMPTY);
    // Table and customer refer to each other by id, and the swap has to change both; the waiter's
    // visit at the end of the test relies on it.
    EXPECT_EQ(customer(10).table, 2);
    EXPECT_GE(indexOf("302:1"), 0);
    EXPECT_GE(indexOf("302:2"), 0);
    EXPECT_GE(indexOf("404:10"), 0);
    EXPECT_EQ(events(801), (Events{"801:tableswap,2,2,-1,1"}));
    EXPECT_EQ(spellState("tableswap"), SPELL_COOLDOWN);
    EXPECT_EQ(level->state().activeHighlighter, nullptr);
    // The waiter now finds the customer's menus at table 2.
    click("t2");
    frame();
    sendText(EVENT_TYPE_LEVEL_WAITER_TASK_ARRIVED, "t2");
    EXPECT_EQ(customer(10).state, CUSTOMER_WAITING_FOR_FOOD);
}

TEST_F(SpellTest, TableswapOfTwoEmptyTablesSucceedsWithBothReported) {
    level->createDinerTable(3, 2, 0, "", 1.0f);
    level->createDinerTable(4, 4, 0, "", 1.0f);
    cast("tableswap");
    click("t3");
    clearEvents();
    click("t4");
    EXPECT_EQ(events(302), (Events{"302:3", "302:4"}));
    EXPECT_EQ(countOf(404), 0u);
    EXPECT_EQ(events(801), (Events{"801:tableswap,2,4,-1,1"}));
    EXPECT_EQ(spellState("tableswap"), SPELL_COOLDOWN);
}

TEST_F(SpellTest, TableswapFailures) {
    struct Case {
        const char* what;
        const char* first;
        const char* second;
        const char* logged;
    };
    const Case cases[] = {
        {"group of 4 to a table of 2", "t1", "t2", nullptr},
        {"same table twice", "t1", "t1", nullptr},
        {"not a table", "t1", "q1f", nullptr},
        {"missing second table", "t1", "t9", "Error Spell Tableswap: Can't get table 1 or 9"},
        {"missing first table", "t9", "t1", "Error Spell Tableswap: Can't get table 9 or 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startLevel();
        // Two of the cases expect an error in the log, so lines of an earlier case must not be
        // there to satisfy them.
        log.clear();
        seatAt(1, 10, "guest", 4, 4);
        level->createDinerTable(2, 2, 0, "", 1.0f);
        frame();
        cast("tableswap");
        // The missing table t9 comes out at the second click, even when it was picked first; the
        // message names the tables in the order picked.
        click(c.first);
        clearEvents();
        click(c.second);
        EXPECT_EQ(events(801), (Events{"801:tableswap,0,-1,-1,0"}));
        EXPECT_EQ(table(1).customer, 10);
        EXPECT_EQ(table(2).customer, -1);
        EXPECT_EQ(customer(10).table, 1);
        EXPECT_EQ(spellState("tableswap"), SPELL_IDLE);
        EXPECT_EQ(level->state().activeHighlighter, nullptr);
        if (c.logged) {
            EXPECT_TRUE(log.contains(c.logged));
        }
        // No longer listening for the first guest's changes.
        clearEvents();
        // While the spell waits for its second table, a fight of the first guest would cancel it;
        // after the failure nothing may answer.
        customer(10).state = CUSTOMER_FIGHTING;
        sendInts(EVENT_TYPE_LEVEL_CUSTOMER_STATE_CHANGE, {10});
        EXPECT_EQ(countOf(801), 0u);
    }
}

// The scripts answer a cleaning with the id of the table they clean: a swap must not move that
// cleaning to another table, nor the answer reset the guests now sitting at that id. In a lives
// evening the table left "being cleaned" would keep the evening from ever ending.
TEST_F(SpellTest, ATableBeingCleanedIsNotSwappedAndItsCleaningEndsThere) {
    seatAt(1, 10);
    level->createDinerTable(3, 4, 0, "", 1.0f);
    frames(12);
    ASSERT_EQ(table(1).render, TABLE_RENDER_MENUS);
    level->rules().setTableRender(3, TABLE_RENDER_BEING_CLEANED);
    EXPECT_FALSE(level->state().canSwapTables(1, 3));
    EXPECT_FALSE(level->state().canSwapTables(3, 1));
    cast("tableswap");
    click("t1");
    clearEvents();
    click("t3");
    EXPECT_EQ(events(801), (Events{"801:tableswap,0,-1,-1,0"}));
    // The answer names table 3 and finds it still being cleaned, so that table becomes empty and
    // table 1 keeps its guest and menus.
    sendInts(EVENT_TYPE_LEVEL_TABLE_CLEANED, {3});
    EXPECT_EQ(table(3).render, TABLE_RENDER_EMPTY);
    EXPECT_EQ(table(1).customer, 10);
    EXPECT_EQ(table(1).render, TABLE_RENDER_MENUS);
    // An answer for a table that is not being cleaned changes nothing.
    sendInts(EVENT_TYPE_LEVEL_TABLE_CLEANED, {1});
    EXPECT_EQ(table(1).render, TABLE_RENDER_MENUS);
    EXPECT_EQ(table(1).seatedCount, 2);
    EXPECT_TRUE(log.contains("Table 1 cleaned, but it was not being cleaned: ignored"));
}

TEST_F(SpellTest, TableswapIsCancelledWhenTheFirstGuestLeavesOrFights) {
    // Picking a table whose guest is already leaving cancels at once.
    seatAt(1, 10);
    seatAt(2, 11);
    frame();
    customer(10).state = CUSTOMER_LEAVING;
    cast("tableswap");
    clearEvents();
    click("t1");
    // The pick of t1 itself is not reported, and the result is 3, cancelled, rather than 0,
    // failed.
    EXPECT_EQ(events(801), (Events{"801:tableswap,3,-1,-1,0"}));
    EXPECT_EQ(spellState("tableswap"), SPELL_IDLE);
    EXPECT_EQ(level->state().activeHighlighter, nullptr);

    // A guest picked first who starts a fight while the spell waits cancels it.
    startLevel();
    seatAt(1, 10);
    seatAt(2, 11);
    frame();
    cast("tableswap");
    click("t1");
    clearEvents();
    // Customer 10 sits at the picked table and is drawn into this fight; the spell is cancelled
    // without waiting for a second click.
    sendInts(EVENT_TYPE_LEVEL_FIGHT_START, {11, 10, 2});
    EXPECT_EQ(events(801), (Events{"801:tableswap,3,-1,-1,0"}));
    EXPECT_EQ(spellState("tableswap"), SPELL_IDLE);
    EXPECT_TRUE(level->state().highlightsEnabled);
}

}  // namespace
