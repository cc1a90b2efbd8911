// Game-wide state: game states, pause, scores, item ranks, the whole-game state, tuning values,
// the game's filters and its own script state.
#include "game/game.h"

#include <gtest/gtest.h>

#include "game/game_events.h"
#include "game/game_lua.h"
#include "game/level.h"
#include "game/tuning.h"
#include "game_fixture.h"
#include "script/lua.h"
#include "script/lua_filter.h"
#include "script/lua_host.h"

namespace {

using namespace Zem;
using ZemTest::GameFixture;

// Drives one game through direct calls and script-style events, then reads back what it stored,
// logged and announced. The GameTest cases begin with the game the fixture made; the TuningTest
// cases also give it a Lua state to read globals from when state 4 is entered. Time moves only
// when a test sends a frame. Recorded events and log lines pile up until cleared, so a test that
// checks for an exact list or an absent message clears them just before the step it checks.
class GameTest : public GameFixture {};

TEST_F(GameTest, NewGameStartsWithItsInitialValues) {
    EXPECT_EQ(game->gameState(), 0);
    EXPECT_EQ(game->lives(), 3);
    EXPECT_EQ(game->gameMode(), 0);
    EXPECT_EQ(game->playerName(), "   ");
    EXPECT_EQ(game->cash(), 0);
    EXPECT_EQ(game->level(), nullptr);
    EXPECT_FALSE(game->tutorialEnabled());
    // Worlds and places count from one, so this covers the whole board of 10 by 3. An unset score
    // reads 0, which differs from the -1 given for world 0 or 11.
    for (int world = 1; world <= 10; ++world)
        for (int place = 1; place <= 3; ++place) EXPECT_EQ(game->getWorldScore(world, place), 0.0f);
    EXPECT_EQ(Game::instance(), game);
}

TEST_F(GameTest, ConstructorAnnouncesStateZeroAndTheFirstFrameEntersTheMenu) {
    // The fixture's own game goes first and the recorder is emptied after it, so the list compared
    // below begins with the new game's own announcement.
    destroyGame();
    clearEvents();
    game = &framework->createGame([this] { return now; });
    // The recorded text is the event id, an empty state name and state 0.
    EXPECT_EQ(events(), (std::vector<std::string>{"100:,0"}));
    // The Lua state is made by the first frame and not by the constructor, so code that runs
    // between the two gets null here.
    EXPECT_EQ(game->luaState(), nullptr);

    frame();
    EXPECT_NE(game->luaState(), nullptr);
    EXPECT_EQ(events(), (std::vector<std::string>{"100:,0", "100:GAME_STATE_MENU,1"}));
    EXPECT_EQ(game->gameState(), 1);

    // Only the first frame in state 0 does this.
    frame();
    // One announcement came from the constructor and one from the first frame. A third would mean
    // that a frame in state 1 entered the menu again.
    EXPECT_EQ(countOf(100), 2u);
}

TEST_F(GameTest, GameStatesAreStoredOrRefused) {
    struct Case {
        int32_t state;
        bool stored;
    };
    // State 3 is refused although it lies between accepted values, so a plain range check from 0
    // to 7 would not pass.
    const Case cases[] = {{0, true}, {1, true}, {2, true}, {3, false}, {4, true},
                          {5, true}, {6, true}, {7, true}, {8, false}, {-1, false}};
    for (const Case& c : cases) {
        // Each case starts from state 2, so a refused value shows up as an unchanged 2. For the
        // case of state 2 itself only the log tells stored from refused.
        game->changeGameState(2);
        log.clear();
        changeState(c.state);
        EXPECT_EQ(game->gameState(), c.stored ? c.state : 2) << c.state;
        EXPECT_EQ(log.contains("[C++] : default case hit. Unknown game state"), !c.stored) << c.state;
    }
}

TEST_F(GameTest, PausingTwiceAndResumingOnceReturnsToTheFirstState) {
    game->changeGameState(2);
    game->pauseGame();
    // The second pause must not overwrite the remembered state. If it did, the game would remember
    // the paused state and the resume below would not lead back to 2.
    game->pauseGame();
    EXPECT_TRUE(game->isGamePaused());
    game->resumeGame();
    EXPECT_EQ(game->gameState(), 2);
    game->resumeGame();  // not paused: nothing
    EXPECT_EQ(game->gameState(), 2);
}

TEST_F(GameTest, WorldScoreInsertsMoveLowerPlacesDown) {
    // An inserted score takes the current player name with it, which is how "new" appears at place
    // 3 further down.
    game->setPlayerName("new");
    // Each score beats the ones before it and enters at the top, so the board ends as 100, 50, 10.
    // The names are set by place only afterwards, to make each row recognisable.
    game->setWorldScore(1, 10.0f);
    game->setWorldScore(1, 50.0f);
    game->setWorldScore(1, 100.0f);
    game->setWorldScoreName(1, 1, "a");
    game->setWorldScoreName(1, 2, "b");
    game->setWorldScoreName(1, 3, "c");

    // The result is the place taken. 50 ties with place 2 and beats only the 10 at place 3, so it
    // lands there and the 10 drops off with its name "c".
    EXPECT_EQ(game->setWorldScore(1, 50.0f), 3);  // a tie does not displace
    EXPECT_EQ(game->getWorldScore(1, 1), 100.0f);
    EXPECT_EQ(game->getWorldScore(1, 2), 50.0f);
    EXPECT_EQ(game->getWorldScore(1, 3), 50.0f);
    EXPECT_EQ(game->getWorldScoreName(1, 2), "b");
    EXPECT_EQ(game->getWorldScoreName(1, 3), "new");

    // The board is now 100, 50, 50, and a score must be strictly higher to enter. The result 0
    // means no place was gained, unlike the -1 for an unknown world.
    EXPECT_EQ(game->setWorldScore(1, 50.0f), 0);  // nothing lower any more
    // 200 takes the top and pushes 100 to place 2. Its name "a" must move along with it, or scores
    // and names would no longer match.
    EXPECT_EQ(game->setWorldScore(1, 200.0f), 1);
    EXPECT_EQ(game->getWorldScore(1, 2), 100.0f);
    EXPECT_EQ(game->getWorldScoreName(1, 2), "a");
    EXPECT_EQ(game->getWorldScore(2, 1), 0.0f);  // other worlds untouched
}

TEST_F(GameTest, OutOfRangeWorldsAndPlacesGiveNeutralResults) {
    struct Case {
        int32_t world, place;
        float score;
    };
    // The two ends of the place range differ: place 0 reads -1 like an unknown world, but place 4
    // reads 0 like an empty place. World 10 with place 3 is the last valid pair.
    const Case reads[] = {{0, 1, -1.0f}, {11, 1, -1.0f}, {1, 0, -1.0f}, {1, 4, 0.0f}, {10, 3, 0.0f}};
    for (const Case& c : reads) EXPECT_EQ(game->getWorldScore(c.world, c.place), c.score) << c.world << "/" << c.place;
    EXPECT_EQ(game->setWorldScore(0, 5.0f), -1);
    EXPECT_EQ(game->setWorldScore(11, 5.0f), -1);
    // Writing a name outside the board does nothing, and reading one there gives an empty string,
    // which differs from the three spaces of an unused name.
    game->setWorldScoreName(1, 4, "x");
    game->setWorldScoreName(0, 1, "x");
    EXPECT_EQ(game->getWorldScoreName(1, 4), "");
    EXPECT_EQ(game->getWorldScoreName(11, 1), "");
    game->setWorldScore(3, 7.0f);
    game->resetWorldScores();
    EXPECT_EQ(game->getWorldScore(3, 1), 0.0f);
    EXPECT_EQ(game->getWorldScoreName(3, 1), "   ");  // names survive the reset
}

TEST_F(GameTest, SetItemRankWithoutLevelStoresAndWithLevelNeedsTheLevelsItem) {
    // Without a level nothing checks the name, so the game stores the rank as given.
    EXPECT_TRUE(game->setItemRank("shoes", 2, 1.5f));
    int32_t rank = 0;
    float value = 0.0f;
    ASSERT_TRUE(game->getItemRank("shoes", &rank, &value));
    EXPECT_EQ(rank, 2);
    EXPECT_EQ(value, 1.5f);

    game->initGame("l", "s", 0, 0, 0, 10.0);
    log.clear();
    // Once a level exists, a name it has no item for is refused, and the game must not keep it
    // either. The count stays at 1 because only the earlier "shoes" is stored.
    EXPECT_FALSE(game->setItemRank("no_such_item", 1, 1.0f));
    EXPECT_TRUE(log.contains("Error: Unknown setting item rank no_such_item"));
    EXPECT_FALSE(game->getItemRank("no_such_item", &rank, &value));
    EXPECT_EQ(game->numItemRanks(), 1);
}

TEST_F(GameTest, ItemRankEntriesComeInNameOrder) {
    // The names go in against alphabetical order, so the positions read below show sorting and not
    // the order of insertion.
    game->setItemRank("zombify", 1, 3.0f);
    game->setItemRank("patience", 2, 4.0f);
    std::string name;
    int32_t rank = 0;
    float value = 0.0f;
    ASSERT_TRUE(game->itemRankEntry(0, &name, &rank, &value));
    EXPECT_EQ(name, "patience");
    ASSERT_TRUE(game->itemRankEntry(1, &name, &rank, &value));
    EXPECT_EQ(name, "zombify");
    EXPECT_EQ(rank, 1);
    // Positions run from 0 to numItemRanks() - 1. With two entries, 2 and -1 both give false.
    EXPECT_FALSE(game->itemRankEntry(2, &name, &rank, &value));
    EXPECT_FALSE(game->itemRankEntry(-1, &name, &rank, &value));
    game->setCash(40);
    // Resetting the ranks also empties the cash, so the 40 set above becomes 0.
    game->resetItemRanks();
    EXPECT_EQ(game->numItemRanks(), 0);
    EXPECT_EQ(game->cash(), 0);
}

TEST_F(GameTest, SaveChangeRestoreBringsBackCashAndItemRanks) {
    game->setCash(120);
    game->setItemRank("shoes", 1, 1.0f);
    game->saveGameState();
    game->setCash(500);
    game->setItemRank("shoes", 3, 2.0f);
    game->setItemRank("speed", 1, 12.0f);
    // Restoring replaces the whole set of ranks and does not merge: "shoes" goes back from 3 to 1,
    // and "speed", added after the save, disappears.
    game->restoreGameState();
    EXPECT_EQ(game->cash(), 120);
    int32_t rank = 0;
    float value = 0.0f;
    ASSERT_TRUE(game->getItemRank("shoes", &rank, &value));
    EXPECT_EQ(rank, 1);
    EXPECT_FALSE(game->getItemRank("speed", &rank, &value));
}

TEST_F(GameTest, ClearGameStateKeepsWorldScoresAndNames) {
    game->setWorldScore(4, 77.0f);
    game->setWorldScoreName(4, 1, "kim");
    game->setCash(30);
    game->setCurrentLevel(2, 5);
    game->setLevelScore(2, 5, {1, 2, 3, 4, 5, 6});
    game->setItemRank("shoes", 1, 1.0f);
    game->setLives(1);
    game->setSlot(2);
    // Clearing also switches the tutorial on, which is off in a new game. Lives and slot are left
    // alone, as the values 1 and 2 below show.
    game->clearGameState();
    EXPECT_TRUE(game->tutorialEnabled());
    EXPECT_EQ(game->cash(), 0);
    EXPECT_EQ(game->currentWorld(), 0);
    EXPECT_EQ(game->currentLevelNumber(), 0);
    EXPECT_EQ(game->getLevelScore(2, 5), nullptr);
    EXPECT_EQ(game->numItemRanks(), 0);
    EXPECT_EQ(game->getWorldScore(4, 1), 77.0f);
    EXPECT_EQ(game->getWorldScoreName(4, 1), "kim");
    EXPECT_EQ(game->lives(), 1);
    EXPECT_EQ(game->slot(), 2);
    // Clear ends with a save: restoring gives the cleared state back.
    game->setCash(9);
    game->restoreGameState();
    EXPECT_EQ(game->cash(), 0);
}

TEST_F(GameTest, LevelScoreEntriesComeInKeyOrderWithWorldAndLevelRecovered) {
    // The entries go in out of order and come back sorted by world, then level: 1/12, 2/999, 3/2.
    // Level 999 of world 2 must still sort before world 3 and split back into the same two
    // numbers.
    game->setLevelScore(3, 2, {3, 0, 0, 0, 0, 0});
    game->setLevelScore(1, 12, {1, 2, 3, 4, 5, 6});
    game->setLevelScore(2, 999, {2, 0, 0, 0, 0, 0});
    game->setLevelScore(1, 12, {6, 5, 4, 3, 2, 1});  // overwrites
    int32_t world = 0, levelNumber = 0;
    Game::LevelScoreBoard board{};
    ASSERT_TRUE(game->levelScoreEntry(0, &world, &levelNumber, &board));
    EXPECT_EQ(world, 1);
    EXPECT_EQ(levelNumber, 12);
    EXPECT_EQ(board, (Game::LevelScoreBoard{6, 5, 4, 3, 2, 1}));
    ASSERT_TRUE(game->levelScoreEntry(1, &world, &levelNumber, &board));
    EXPECT_EQ(world, 2);
    EXPECT_EQ(levelNumber, 999);
    // Four writes made only three entries, as 1/12 was written twice, so position 3 is already
    // past the end.
    EXPECT_FALSE(game->levelScoreEntry(3, &world, &levelNumber, &board));
    EXPECT_EQ(game->getLevelScore(4, 4), nullptr);
    ASSERT_NE(game->getLevelScore(3, 2), nullptr);
    EXPECT_EQ((*game->getLevelScore(3, 2))[0], 3.0f);
}

TEST_F(GameTest, TemplatesAndAttractions) {
    addTemplate("a", {1, 2, 3, 4, 5, 60, 7, 8});
    addTemplate("b", {});
    // A repeated name still adds a template. It gets index 2 and can be reached by that index,
    // while its name keeps leading to index 0.
    addTemplate("a", {});  // same name: lookups find the first
    EXPECT_EQ(game->findTemplate("a")->index, 0);
    EXPECT_EQ(game->findTemplate(2)->index, 2);
    EXPECT_EQ(game->findTemplate(3), nullptr);
    EXPECT_EQ(game->findTemplate("A"), nullptr);
    EXPECT_EQ(game->findTemplate("a")->initialSatisfaction, 60.0f);
    game->setAttraction("a", "b", -0.5f);
    // An unknown name on either side makes the call do nothing, so the map checked below holds
    // just one entry.
    game->setAttraction("a", "missing", 1.0f);
    game->setAttraction("missing", "b", 1.0f);
    // The key is the index of the other template, here 1 for "b". The relation goes one way, so
    // "b" itself stays without attractions.
    EXPECT_EQ(game->findTemplate(0)->attractions, (std::map<int32_t, float>{{1, -0.5f}}));
    EXPECT_TRUE(game->findTemplate(1)->attractions.empty());
}

TEST_F(GameTest, InitGameReplacesTheLevelAndPausesTheGame) {
    game->changeGameState(1);
    Level* first = game->initGame("one", "x", 10, 1, 2, 60.0);
    EXPECT_EQ(game->gameState(), 5);
    EXPECT_EQ(first->state().name, "one");
    EXPECT_EQ(first->state().totalTime, 60.0);
    // The game is already paused here, so this call must keep state 1 as the one to return to. The
    // resume at the end depends on it.
    Level* second = game->initGame("two", "y", 0, 0, 0, 30.0);
    EXPECT_EQ(game->level(), second);
    EXPECT_EQ(second->state().name, "two");
    // Passing null leaves the current level in place.
    game->deleteLevel(nullptr);
    EXPECT_EQ(game->level(), second);
    game->deleteLevel(second);
    EXPECT_EQ(game->level(), nullptr);
    game->resumeGame();
    EXPECT_EQ(game->gameState(), 1);
}

TEST_F(GameTest, FiltersExistWhileTheGameLives) {
    int filters = 0;
    for (const EventRow& row : gameEvents) {
        // A row without a signature describes an event that has no filter, so it is left out of
        // the count.
        if (!row.signature) continue;
        ++filters;
        auto* filter = dynamic_cast<SimpleLuaEventFilter*>(findFilter(row.id));
        // The cast gives null both for an absent filter and for one of another type. The assertion
        // has to stop the test before the pointer is used.
        ASSERT_NE(filter, nullptr) << row.id;
        EXPECT_STREQ(filter->signature(), row.signature) << row.id;
    }
    // The count is fixed on purpose: adding or removing a row with a signature means changing this
    // number too.
    EXPECT_EQ(filters, 44);
    EXPECT_EQ(findFilter(EVENT_TYPE_LEVEL_QUEUE_STATE_CHANGE), nullptr);
    destroyGame();
    for (const EventRow& row : gameEvents) EXPECT_EQ(findFilter(row.id), nullptr) << row.id;
}

TEST_F(GameTest, DestroyingTheGameUnsubscribesItAndClearsTheInstance) {
    destroyGame();
    EXPECT_EQ(Game::instance(), nullptr);
    // The counts are absolute, so this holds only while nothing else in the fixture is counted as
    // a handler of these two events.
    EXPECT_EQ(eventManager()->handlerCount(EVENT_TYPE_GAME_STATE), 0u);
    EXPECT_EQ(eventManager()->handlerCount(EVENT_TYPE_FRAME_ENTER), 0u);
}

// Serves as the game's source of layer Lua states, so a test can set tuning globals as the level
// script would. The game asks it again at each entry into state 4, so both this object and L must
// stay valid while the game can still change state.
class TuningTest : public GameFixture, public LayerStates {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        L = createLuaState();
        game->readTuningFrom(this);
    }
    // The level script's layer is screen 0, layer 0.
    lua_State* layerLuaState(int screen, int layer) const override { return screen == 0 && layer == 0 ? L : nullptr; }
    void TearDown() override {
        // The state is closed before the fixture's own tear-down, so nothing in that tear-down may
        // enter state 4.
        lua_close(L);
        GameFixture::TearDown();
    }
    // A failed assertion here leaves only this helper, not the calling test. The message printed
    // is the error Lua left on top of its stack.
    void run(const char* code) { ASSERT_EQ(luaL_dostring(L, code), 0) << lua_tostring(L, -1); }
    lua_State* L = nullptr;
};

TEST_F(TuningTest, StateFourReadsTheTuningGlobals) {
    run("STANDARD_PATIENCE_PENALTY = -5  STANDARD_PATIENCE_BONUS = 7.5  SPELL_SPEED_TIME = 3 "
        "SPELL_SPEED_NORMAL = 200  SPELL_SPEED_FAST = 900  SPELL_COOLDOWN_PATIENCE = 1 "
        "SPELL_COOLDOWN_RAINCHECK = 2  SPELL_COOLDOWN_SPEED = 3  SPELL_COOLDOWN_TABLESWAP = 4 "
        "SPELL_COOLDOWN_ZOMBIFY = 5  MURGA_TIMEOUT = 6  MAX_QUEUE_LENGTH = 2");
    // Setting the globals changes nothing by itself; entering state 4 reads them.
    changeState(4);
    const TuningValues& t = tuning();
    EXPECT_EQ(t.standardPatiencePenalty, -5.0f);
    EXPECT_EQ(t.standardPatienceBonus, 7.5f);
    EXPECT_EQ(t.spellSpeedTime, 3.0f);
    EXPECT_EQ(t.spellSpeedNormal, 200.0f);
    EXPECT_EQ(t.spellSpeedFast, 900.0f);
    EXPECT_EQ(t.spellCooldownPatience, 1.0f);
    EXPECT_EQ(t.spellCooldownRaincheck, 2.0f);
    EXPECT_EQ(t.spellCooldownSpeed, 3.0f);
    EXPECT_EQ(t.spellCooldownTableswap, 4.0f);
    EXPECT_EQ(t.spellCooldownZombify, 5.0f);
    EXPECT_EQ(t.murgaTimeout, 6.0f);
    EXPECT_EQ(t.maxQueueLength, 2);
}

TEST_F(TuningTest, MissingAndNonNumberGlobalsLeaveTheValues) {
    // Two globals have the wrong type, one is valid and the rest are absent. A bad value is logged
    // and skipped without stopping the read, so the timeout still becomes 4 while the others keep
    // 20, 6 and -20.
    run("STANDARD_PATIENCE_BONUS = 'lots'  MAX_QUEUE_LENGTH = {}  MURGA_TIMEOUT = 4");
    changeState(2);  // other states read nothing
    EXPECT_EQ(tuning().murgaTimeout, 10.0f);
    changeState(4);
    EXPECT_EQ(tuning().standardPatienceBonus, 20.0f);
    EXPECT_EQ(tuning().maxQueueLength, 6);
    EXPECT_EQ(tuning().standardPatiencePenalty, -20.0f);
    EXPECT_EQ(tuning().murgaTimeout, 4.0f);
    EXPECT_TRUE(log.contains("Expected float!"));
    EXPECT_TRUE(log.contains("Expected number!"));
}

TEST_F(TuningTest, ResumingIntoStateFourReadsThemAgain) {
    changeState(4);
    game->pauseGame();
    run("SPELL_SPEED_FAST = 1234");
    // Resuming enters state 4 through the same read, so a global changed during the pause takes
    // effect without a new level.
    game->resumeGame();
    EXPECT_EQ(game->gameState(), 4);
    EXPECT_EQ(tuning().spellSpeedFast, 1234.0f);
}

}  // namespace
