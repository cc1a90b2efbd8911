#include "app/framework.h"

#include <gtest/gtest.h>

#include <string>

#include "app/libraries.h"
#include "game/client_lib.h"
#include "game/game.h"
#include "game/game_events.h"
#include "game/tuning.h"
#include "script/event_manager.h"
#include "script/lua_filter.h"
#include "script/lua_host.h"
#include "support/test_support.h"

using namespace Zem;

namespace {

const std::string kHead =
    "A severe error has happened !\n\nInstalling current video drivers or re-installing the game might fix the "
    "problem!\n\n\n";

TEST(SevereErrorMessage, EndsWithTheLastTwoLogLines) {
    EXPECT_EQ(severeErrorMessage("one\ntwo\nthree\nfour\n"), kHead + "three\nfour\n");
}

TEST(SevereErrorMessage, FewerLinesGiveTheWholeBuffer) {
    EXPECT_EQ(severeErrorMessage("only\n"), kHead + "only\n");
    EXPECT_EQ(severeErrorMessage("a\nb\n"), kHead + "a\nb\n");
    EXPECT_EQ(severeErrorMessage(""), kHead);
}

TEST(SevereErrorMessage, IsCutToFitItsBuffer) {
    const std::string message = severeErrorMessage("x\n" + std::string(2000, 'y') + "\n");
    EXPECT_EQ(message.size(), 1279u);
    EXPECT_EQ(message.compare(0, kHead.size(), kHead), 0);
}

// A partial framework, as the fixtures build one: the accessors of the code below point into it
// while it lives and find nothing once it is gone.
TEST(PartialFramework, AccessorsPointIntoItUntilItIsDestroyed) {
    ZemTest::LogCapture log;
    {
        Framework framework;
        EXPECT_EQ(Framework::current(), &framework);
        EXPECT_EQ(eventManager(), nullptr);
        EXPECT_EQ(Game::instance(), nullptr);
        framework.createBus();
        lua_State* L = framework.createMainLuaState();
        Game& game = framework.createGame([] { return 0.0f; });
        ASSERT_NE(L, nullptr);
        EXPECT_EQ(eventManager(), framework.bus());
        EXPECT_EQ(mainLuaState(), L);
        EXPECT_EQ(Game::instance(), &game);
        // The game subscribed to the framework's bus.
        EXPECT_EQ(eventManager()->handlerCount(EVENT_TYPE_GAME_STATE), 1u);
        framework.destroyGame();
        EXPECT_EQ(Game::instance(), nullptr);
        EXPECT_EQ(eventManager()->handlerCount(EVENT_TYPE_GAME_STATE), 0u);
        framework.createGame();
    }
    EXPECT_EQ(Framework::current(), nullptr);
    EXPECT_EQ(eventManager(), nullptr);
    EXPECT_EQ(mainLuaState(), nullptr);
    EXPECT_EQ(Game::instance(), nullptr);
}

// Without screens the game reads its tuning from the main state (the start-up script's globals).
TEST(PartialFramework, GameWithoutScreensTakesItsTuningFromTheMainState) {
    ZemTest::LogCapture log;
    resetTuning();
    {
        Framework framework;
        framework.createBus();
        lua_State* L = framework.createMainLuaState();
        framework.createGame([] { return 0.0f; });
        ASSERT_EQ(luaL_dostring(L, "MAX_QUEUE_LENGTH = 2 MURGA_TIMEOUT = 9"), 0);
        GameStateRecord level{"", GAME_STATE_LEVEL};
        sendEvent(EVENT_TYPE_GAME_STATE, &level);
        EXPECT_EQ(tuning().maxQueueLength, 2);
        EXPECT_EQ(tuning().murgaTimeout, 9.0f);
    }
    resetTuning();
}

// The bus and the main state of the framework, with the program's table of libraries.
lua_State* mainStateWithProgramLibraries(Framework& framework) {
    framework.createBus();
    framework.useLibraries(programLibraries(framework.libraryOwners()));
    return framework.createMainLuaState();
}

bool hasGlobalTable(lua_State* L, const char* name) {
    lua_getglobal(L, name);
    const bool table = lua_istable(L, -1);
    lua_pop(L, 1);
    return table;
}

// The program's table: the main state (the start-up script) has the framework's and the game's
// libraries, not those that work on a layer.
TEST(PartialFramework, TheProgramsLibrariesReachTheMainStateButNotTheLayerOnes) {
    ZemTest::LogCapture log;
    Framework framework;
    lua_State* L = mainStateWithProgramLibraries(framework);
    ASSERT_NE(L, nullptr);
    for (const char* name : {"core", "preferences", "resource", "audio", "client", "navmesh"})
        EXPECT_TRUE(hasGlobalTable(L, name)) << name;
    for (const char* name : {"sprite", "graphics", "gui"}) EXPECT_FALSE(hasGlobalTable(L, name)) << name;
    clearLuaEventFilters();
}

// The main state is made before the game and closed after it: its `client` functions find the
// game the framework holds while it lives, and none before and after.
TEST(PartialFramework, TheMainStatesClientFunctionsFindTheGameWhileItLives) {
    ZemTest::LogCapture log;
    Framework framework;
    lua_State* L = mainStateWithProgramLibraries(framework);
    ASSERT_NE(L, nullptr);
    const auto cash = [L]() -> std::string {
        if (luaL_dostring(L, "client.setCash(7) local cash = client.getCash() return tostring(cash)") != 0)
            return "error";
        const std::string result = lua_tostring(L, -1);
        lua_pop(L, 1);
        return result;
    };
    EXPECT_EQ(cash(), "nil");
    EXPECT_EQ(log.count("ERROR: Unable to get game"), 2u);
    framework.createGame([] { return 0.0f; });
    EXPECT_EQ(cash(), "7");
    EXPECT_EQ(framework.game()->cash(), 7);
    framework.destroyGame();
    EXPECT_EQ(cash(), "nil");
    EXPECT_EQ(log.count("ERROR: Unable to get game"), 4u);
    clearLuaEventFilters();
}

// A table installed for a while gives way to the one before it; the framework's goes with it.
TEST(ScriptLibraries, AScopeRestoresTheTableBeforeIt) {
    EXPECT_TRUE(scriptLibraries().everyState.empty());
    ScriptLibraries outer;
    outer.gameState = {&clientLibrary};
    {
        const ScriptLibrariesScope outerScope(outer);
        {
            Framework framework;
            framework.useLibraries(programLibraries(framework.libraryOwners()));
            EXPECT_EQ(scriptLibraries().layerStates.size(), 2u);
        }
        EXPECT_TRUE(scriptLibraries().layerStates.empty());
        EXPECT_EQ(scriptLibraries().gameState, outer.gameState);
    }
    EXPECT_TRUE(scriptLibraries().gameState.empty());
}

}  // namespace
