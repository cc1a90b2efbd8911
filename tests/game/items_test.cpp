// The shop items of a level: defaults and reset, the not-initialised reads, the shoes' effect on
// the waiter and the speed spell, the lightning rod flag, unknown names, and the game's ranks
// pushed into the level.
#include <gtest/gtest.h>

#include "game/shop_items.h"
#include "spells_fixture.h"

namespace {

using namespace Zem;
using ZemTest::SpellFixture;
using Events = std::vector<std::string>;

class ItemsTest : public SpellFixture {
protected:
    int32_t rankOf(const std::string& name, float* value = nullptr) {
        float ignored = 0.0f;
        return level->state().findItem(name)->getRank(nullptr, value ? value : &ignored);
    }
};

TEST_F(ItemsTest, ListOrderDefaultsAndResetAtInitialisation) {
    struct Expected {
        const char* name;
        float value;
    };
    const Expected expected[] = {{"shoes", 1.0f}, {"lightning_rod", 0.0f}, {"patience", 1.0f}, {"raincheck", 1.0f},
                                 {"speed", 1.0f}, {"tableswap", 1.0f},     {"zombify", 1.0f}};
    ASSERT_EQ(level->state().items.size(), 7u);
    for (size_t i = 0; i < 7; ++i) {
        MidnightBazaarItem* item = level->state().items[i];
        EXPECT_EQ(item->name(), expected[i].name);
        int32_t rank = 0;
        float value = 0.0f;
        EXPECT_EQ(item->getRank(&rank, &value), -1);
        EXPECT_EQ(rank, -1);
        EXPECT_EQ(value, expected[i].value);
        EXPECT_TRUE(log.contains(std::string("Error: Item ") + expected[i].name + " is not initialized"));
    }
    for (const Expected& e : expected) ASSERT_TRUE(level->setItemRank(e.name, 3, 7.5f));
    level->init("again", "", 0, 0, 0, 100.0);
    for (const Expected& e : expected) {
        float value = 0.0f;
        EXPECT_EQ(rankOf(e.name, &value), -1) << e.name;
        EXPECT_EQ(value, e.value) << e.name;
    }
}

TEST_F(ItemsTest, ReadsBeforeARankIsPushedLogAndUseTheDefault) {
    struct Case {
        const char* name;
        bool valueLogs;
    };
    // The value of a cool-down item logs; the shoes and the rod log only through their other reads.
    for (const Case c :
         {Case{"patience", true}, Case{"zombify", true}, Case{"shoes", false}, Case{"lightning_rod", false}}) {
        SCOPED_TRACE(c.name);
        const std::string line = std::string("Error: Item ") + c.name + " is not initialized";
        log.clear();
        level->itemValue(c.name);
        EXPECT_EQ(log.contains(line), c.valueLogs);
        log.clear();
        level->setItemRank(c.name, 0, 2.0f);
        EXPECT_EQ(level->itemValue(c.name), 2.0f);
        rankOf(c.name);
        EXPECT_FALSE(log.contains(line));
    }
    log.clear();
    startLevel();
    EXPECT_EQ(level->shopItems().shoes.speed(), tuning().spellSpeedNormal);
    EXPECT_TRUE(log.contains("Error: Item shoes is not initialized"));
}

TEST_F(ItemsTest, ShoesSetTheWaitersSpeedAtOnceAndCancelARunningSpeedSpell) {
    level->setItemRank("shoes", 1, 1.25f);
    EXPECT_EQ(level->state().waiter.speed, 500.0f);
    cast("speed");
    ASSERT_EQ(spellState("speed"), SPELL_ACTIVE);
    clearEvents();
    ASSERT_TRUE(game->setItemRank("shoes", 2, 1.5f));
    EXPECT_EQ(level->state().waiter.speed, 1.5f * tuning().spellSpeedNormal);
    EXPECT_EQ(level->shopItems().shoes.speed(), 600.0f);
    EXPECT_EQ(spellState("speed"), SPELL_IDLE);  // no cool-down
    EXPECT_EQ(events(801), (Events{"801:speed,3,-1,-1,0"}));
    EXPECT_EQ(events(500), (Events{"500:"}));
    // The next speed spell ends at the new shoes speed.
    tuning().spellSpeedTime = 1.0f;
    cast("speed");
    frames(11);
    EXPECT_EQ(level->state().waiter.speed, 600.0f);
}

// The shoes cancel the running speed spell (801, 500); a script answering with a reset of the
// game's ranks must not pull the map from under the walk that pushes them.
TEST_F(ItemsTest, PushingRanksSurvivesAHandlerThatResetsThem) {
    ASSERT_TRUE(game->setItemRank("patience", 1, 3.0f));
    ASSERT_TRUE(game->setItemRank("shoes", 1, 1.25f));
    ASSERT_TRUE(game->setItemRank("speed", 2, 12.0f));
    ASSERT_TRUE(game->setItemRank("zombify", 1, 9.0f));
    cast("speed");
    ASSERT_EQ(spellState("speed"), SPELL_ACTIVE);
    int answered = 0;
    answerAtOnce(EVENT_TYPE_LEVEL_SPELL, [&](void*) {
        ++answered;
        game->resetItemRanks();
        game->setItemRank("patience", 3, 1.0f);
    });
    game->updateItemRanks();
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(rankOf("speed"), 2);  // the walk went on over the ranks it started with
    EXPECT_EQ(rankOf("zombify"), 1);
    EXPECT_EQ(game->numItemRanks(), 1);
}

TEST_F(ItemsTest, LightningRodFlagNeedsARankAboveZero) {
    struct Case {
        int32_t rank;  // -1: never set
        bool flag;
    };
    for (const Case c : {Case{-1, false}, Case{0, false}, Case{1, true}, Case{4, true}}) {
        SCOPED_TRACE(c.rank);
        startLevel();
        if (c.rank != -1) level->setItemRank("lightning_rod", c.rank, 0.0f);
        EXPECT_EQ(level->state().lightningRod(), c.flag);
        // Rollo's jump carries the flag.
        seatAt(1, 10);
        seatAt(2, 11);
        frame();
        sendInts(EVENT_TYPE_LEVEL_FIGHT_START, {11, 10, 2});
        clearEvents();
        click("t1");
        EXPECT_EQ(events(807), (Events{std::string("807:1,") + (c.flag ? "1" : "0")}));
    }
}

TEST_F(ItemsTest, UnknownItemNames) {
    EXPECT_FALSE(level->setItemRank("cape", 1, 2.0f));
    EXPECT_TRUE(log.contains("Error: Unknown setting item rank cape"));
    EXPECT_EQ(level->itemValue("cape"), -1.0f);
    EXPECT_TRUE(log.contains("Error: Can't find item cape"));
    EXPECT_EQ(level->state().findItem("Shoes"), nullptr);
    // The game stores nothing the level refused.
    EXPECT_FALSE(game->setItemRank("cape", 1, 2.0f));
    int32_t rank = 0;
    float value = 0.0f;
    EXPECT_FALSE(game->getItemRank("cape", &rank, &value));
}

TEST_F(ItemsTest, TheGamesRanksArePushedIntoANewLevel) {
    game->deleteLevel(level);
    ASSERT_TRUE(game->setItemRank("speed", 2, 12.0f));
    ASSERT_TRUE(game->setItemRank("cape", 1, 1.0f));  // no level to refuse it
    ASSERT_TRUE(game->setItemRank("shoes", 1, 2.0f));
    startLevel();
    EXPECT_EQ(rankOf("speed"), -1);
    log.clear();
    game->updateItemRanks();
    EXPECT_TRUE(log.contains("Error: Unknown setting item rank cape"));
    float value = 0.0f;
    EXPECT_EQ(rankOf("speed", &value), 2);
    EXPECT_EQ(value, 12.0f);
    EXPECT_EQ(level->state().waiter.speed, 2.0f * tuning().spellSpeedNormal);
    // Pushed ranks drive the spells: a 12-second speed cool-down.
    tuning().spellSpeedTime = 1.0f;
    cast("speed");
    frames(11);
    EXPECT_EQ(spellState("speed"), SPELL_COOLDOWN);
    EXPECT_EQ(static_cast<PlayerSpell*>(level->state().findSpell("speed"))->period(), 12.0f);
}

}  // namespace
