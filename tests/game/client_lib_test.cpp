// The client library as a script sees it: its functions and constants, the functions that need a
// level, argument kinds and errors, logged and raised messages, result orders, pause and resume.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "audio/audio_manager.h"
#include "client_fixture.h"
#include "game/client_lib.h"
#include "game/game_events.h"
#include "game/game_lua.h"
#include "game/level.h"
#include "game/spell.h"
#include "script/event_manager.h"
#include "script/script_libraries.h"
#include "sprites/sprite_manager.h"

namespace {

using namespace Zem;
using ZemTest::ClientTest;

// The names a script can call. The first test looks up each of them and also counts the functions
// in the table, so a function added to the library has to be listed here and the number 91 raised
// with it.
const char* const kFunctions[] = {
    "changeGameState",
    "initGame",
    "haveLevel",
    "createQueue",
    "createDinerTable",
    "createCustomer",
    "createMurga",
    "addCustomerTemplate",
    "setAttraction",
    "getCustomerState",
    "isCustomerGrabbed",
    "getTableState",
    "getQueueCount",
    "getQueueState",
    "getQueueCustomer",
    "appendQueueCustomer",
    "removeQueueCustomer",
    "moveQueueCustomer",
    "seatCustomer",
    "getSelectedQueue",
    "customersFighting",
    "clearTableNeighbourhood",
    "addNeighbourTable",
    "setTablePosition",
    "getTablePosition",
    "setQueuePosition",
    "getQueuePosition",
    "writePosition",
    "readPosition",
    "setTableMarker",
    "getTableMarker",
    "setWaiterMarker",
    "getWaiterMarker",
    "setWaiterType",
    "addWaiterTask",
    "addClick",
    "addSpellTask",
    "getWaiterState",
    "getRolloState",
    "getNumberOfPreparedOrders",
    "getPreparedOrderSize",
    "getScores",
    "getGameTime",
    "getGameTimeLeft",
    "getGameTimeTotal",
    "pauseGame",
    "resumeGame",
    "isGamePaused",
    "getSpellState",
    "canSwapTables",
    "getItemRank",
    "setItemRank",
    "getNumItemRanks",
    "getItemRankEntry",
    "resetItemRanks",
    "updateItemRanks",
    "saveItemRanks",
    "restoreItemRanks",
    "getCash",
    "setCash",
    "saveCash",
    "restoreCash",
    "setLevelScore",
    "getLevelScore",
    "getLevelScoreData",
    "getCurrentLevel",
    "setCurrentLevel",
    "getPlayerChar",
    "setPlayerChar",
    "getSaveLevel",
    "setSaveLevel",
    "getSlot",
    "setSlot",
    "clearGameState",
    "saveGameState",
    "restoreGameState",
    "getTutorialEnabled",
    "setTutorialEnabled",
    "getGameMode",
    "setGameMode",
    "getLifes",
    "setLifes",
    "getEndlessUnlock",
    "setEndlessUnlock",
    "resetWorldScores",
    "setWorldScore",
    "getWorldScore",
    "setWorldScoreName",
    "getWorldScoreName",
    "getPlayerName",
    "setPlayerName",
};

// The check works in both directions: the loop finds a listed name that the library lacks, and the
// two counts find a function that the library has but the list does not.
TEST_F(ClientTest, HoldsItsNinetyOneFunctionsAndEveryConstant) {
    EXPECT_EQ(std::size(kFunctions), 91u);
    for (const char* name : kFunctions) EXPECT_EQ(call(std::string("type(client.") + name + ")"), "'function'") << name;
    // The count is taken inside Lua over the whole client table. With all listed names present and
    // a total of 91, an extra function has no room to hide as long as the list holds no name
    // twice.
    EXPECT_EQ(call("(function() local n = 0 for _, v in pairs(client) do if type(v) == 'function' then n = n + 1 end "
                   "end return n end)()"),
              "91");
    // 44 event ids, 10 highlight options, 9 + 4 customer renders and emotions, 10 + 3 table renders
    // and icons, 11 places, 4 + 4 waiter renders and hands, 6 + 5 points, 5 Murga and 4 Rollo states,
    // 5 end codes, 11 game events, 5 + 4 spell states and actions.
    EXPECT_EQ(call("(function() local n = 0 for _, v in pairs(client) do if type(v) == 'number' then n = n + 1 end "
                   "end return n end)()"),
              "144");

    struct Case {
        const char* name;
        const char* value;
    };
    // A sample of the constants, with values as text because call() returns text. Many stand at
    // the edge of a run, where a shift by one would show: TASK_LOCATION_TABLE_1 is 2 and
    // TASK_LOCATION_TABLE_9 is 10, nine places in a row after the two kitchen places.
    const Case cases[] = {
        {"EVENT_TYPE_GAME_STATE", "100"},
        {"EVENT_TYPE_LEVEL_TABLE_OPTION_HIGHLIGHT", "150"},
        {"EVENT_TYPE_LEVEL_ENDED", "205"},
        {"EVENT_TYPE_LEVEL_GAME_CLICK", "207"},
        {"EVENT_TYPE_LEVEL_QUEUE_STATE_CHANGE", "301"},
        {"EVENT_TYPE_LEVEL_MOVE_CUSTOMER_AMONGST_QUEUE", "410"},
        {"EVENT_TYPE_LEVEL_WAITER_TASK_ARRIVED", "501"},
        {"EVENT_TYPE_LEVEL_TABLE_CLEANED", "604"},
        {"EVENT_TYPE_LEVEL_GAME_EVENT", "750"},
        {"EVENT_TYPE_LEVEL_SPELL", "801"},
        {"EVENT_TYPE_LEVEL_ROLLO_GRABBED", "810"},
        {"EVENT_TYPE_LEVEL_MURGA_STATE_CHANGED", "901"},
        {"TABLE_OPTION_HIGHLIGHT_CLEAR", "-1"},
        {"TABLE_OPTION_HIGHLIGHT_QUEUEBACK", "8"},
        {"RENDER_FIGHTING", "8"},
        {"NONE", "0"},
        {"LAUGHING", "3"},
        {"TABLE_RENDER_EMPTY_PLATES", "7"},
        {"TABLE_RENDER_DIRTY", "8"},
        {"TABLE_RENDER_BEING_CLEANED", "9"},
        {"TABLE_ICON_SHIELD", "2"},
        {"TASK_LOCATION_KITCHEN_ORDER", "0"},
        {"TASK_LOCATION_KITCHEN_FOOD", "1"},
        {"TASK_LOCATION_TABLE_1", "2"},
        {"TASK_LOCATION_TABLE_5", "6"},
        {"TASK_LOCATION_TABLE_9", "10"},
        {"WAITER_RENDER_CELEBRATING", "3"},
        {"WAITER_HAND_RENDER_CURE", "3"},
        {"POINTS_TYPE_PENALTY", "5"},
        {"POINTS_TIP_BONUS", "100"},
        {"POINTS_STREAK_BONUS", "10"},
        {"POINTS_PATTERN_BONUS", "15"},
        {"POINTS_TABLE_MATCH_BONUS", "100"},
        {"POINTS_PENALTY_CUSTOMER_LEFT", "300"},
        {"MURGA_LOOSES", "4"},
        {"ROLLO_STATE_RETURN", "3"},
        {"LEVEL_END_CODE_TASKS_COMPLETE_WITH_FAIL_SCORE", "4"},
        {"GAME_EVENT_CUSTOMER_SPAWNED", "0"},
        {"GAME_EVENT_ORDER_READY", "10"},
        {"SPELL_INVALID", "-1"},
        {"SPELL_COOLDOWN", "3"},
        {"SPELL_ACTION_CANCEL", "3"},
    };
    for (const Case& c : cases) EXPECT_EQ(call(std::string("client.") + c.name), c.value) << c.name;
    // Event 411 has no constant.
    EXPECT_EQ(call("(function() for _, v in pairs(client) do if v == 411 then return true end end return false end)()"),
              "false");
}

// Each function is called with valid arguments while the game has no level. Three things are
// compared: what comes back, whether the missing level is logged, and that no event is sent.
TEST_F(ClientTest, LevelFunctionsWithoutALevel) {
    struct Case {
        const char* expression;
        const char* result;
        bool reports;  // logs "ERROR: Unable to get level"
    };
    // An empty result means that the function returned no value at all, while nil means that it
    // returned one nil; a script can tell the two apart with select('#', ...). The first six rows
    // are the queries that log, and they are also queries that return nothing.
    const Case cases[] = {
        {"client.getCustomerState(1)", "", true},
        {"client.isCustomerGrabbed(1)", "", true},
        {"client.getTableState(1)", "", true},
        {"client.getQueueCount(1)", "", true},
        {"client.getQueueState(1, 0)", "", true},
        {"client.getQueueCustomer(1, 1)", "", true},
        {"client.createQueue(1)", "", false},
        {"client.createDinerTable(1, 4, 0, 'a', 1, 0)", "", false},
        {"client.createCustomer(1, 'a', 2, 0, 1, -1)", "", false},
        {"client.createMurga('a', 5)", "", false},
        {"client.appendQueueCustomer(1, 1)", "", false},
        {"client.removeQueueCustomer(1, 1)", "", false},
        {"client.moveQueueCustomer(1, 1, 2)", "", false},
        {"client.seatCustomer(1, 1)", "", false},
        {"client.getSelectedQueue()", "nil", false},
        {"client.customersFighting()", "nil", false},
        {"client.clearTableNeighbourhood()", "", false},
        {"client.addNeighbourTable(1, 2)", "", false},
        {"client.setTablePosition(1, 1, 2, 3)", "", false},
        {"client.getTablePosition(1)", "nil", false},
        {"client.setQueuePosition(1, 1, 2, 3)", "", false},
        {"client.getQueuePosition(1)", "nil", false},
        {"client.writePosition(1, 2, 3)", "", false},
        {"client.readPosition(1)", "nil", false},
        {"client.setTableMarker(1, 1, true)", "", false},
        {"client.getTableMarker(1, 1)", "nil", false},
        {"client.setWaiterMarker(1, true)", "", false},
        {"client.getWaiterMarker(1)", "nil", false},
        {"client.setWaiterType('w')", "", false},
        {"client.addWaiterTask('t1')", "", false},
        {"client.addClick('t1')", "", false},
        {"client.addSpellTask('speed')", "", false},
        {"client.getWaiterState()", "nil", false},
        {"client.getRolloState()", "nil", false},
        {"client.getNumberOfPreparedOrders()", "nil", false},
        {"client.getPreparedOrderSize(1)", "nil", false},
        {"client.getScores()", "nil", false},
        {"client.getGameTime()", "nil", false},
        {"client.getGameTimeLeft()", "nil", false},
        {"client.getGameTimeTotal()", "nil", false},
        {"client.pauseGame()", "", false},
        {"client.resumeGame()", "", false},
        {"client.getSpellState('speed')", "nil", false},
        {"client.canSwapTables(1, 2)", "nil", false},
        {"client.haveLevel()", "false", false},
        {"client.isGamePaused()", "true", false},  // even before the first initGame
    };
    for (const Case& c : cases) {
        // Log and events gather over the whole test. Without clearing them, the reports of the
        // first six rows would still be counted in the later ones, where the expected count is 0.
        log.clear();
        clearEvents();
        EXPECT_EQ(call(c.expression), c.result) << c.expression;
        EXPECT_EQ(log.count("ERROR: Unable to get level"), c.reports ? 1u : 0u) << c.expression;
        EXPECT_TRUE(events().empty()) << c.expression;
    }
    // None of the calls, the creating ones included, may have brought a level into being or moved
    // the game out of state 0.
    EXPECT_EQ(game->level(), nullptr);
    EXPECT_EQ(game->gameState(), 0);
}

// Before the game exists (the start-up script runs before it) game functions log and do nothing.
TEST_F(ClientTest, WithoutAGameNothingHappensAndTheCallIsLogged) {
    // SetUp has already made a game, so it is taken away here while the Lua state stays open and
    // its functions can still be called.
    destroyGame();
    struct Case {
        const char* expression;
        const char* result;
    };
    // Getters and setters alike return no value here, so a script that reads the cash too early
    // gets nothing rather than a zero it could mistake for a real amount.
    const Case cases[] = {
        {"client.getCash()", ""},
        {"client.setCash(5)", ""},
        {"client.initGame(0, 0, 'a', 'b', 0, 0, 0, 10)", ""},
        {"client.getWorldScore(1, 1)", ""},
        {"client.getPlayerName()", ""},
    };
    for (const Case& c : cases) {
        log.clear();
        EXPECT_EQ(call(c.expression), c.result) << c.expression;
        EXPECT_TRUE(log.contains("ERROR: Unable to get game")) << c.expression;
    }
    // These calls still give the answers they give when only the level is missing: no level,
    // paused, and a logged level error from the query.
    EXPECT_EQ(call("client.haveLevel()"), "false");
    EXPECT_EQ(call("client.isGamePaused()"), "true");
    EXPECT_EQ(call("client.getCustomerState(1)"), "");
    EXPECT_TRUE(log.contains("ERROR: Unable to get level"));
}

// The game's own script state, made on the first frame, holds the library too.
TEST_F(ClientTest, TheGamesOwnStateHoldsTheLibrary) {
    {
        // The game takes the libraries that are set while it makes its state, so the scope has to
        // be open around frame(). The inner braces close it before the state is used, which also
        // shows that the functions keep working in the state afterwards.
        ScriptLibraries table;
        table.gameState = {{&clientLibrary, &framework->libraryOwners().client}};
        const ScriptLibrariesScope libraries(std::move(table));
        frame();
    }
    lua_State* own = game->luaState();
    ASSERT_NE(own, nullptr);
    ASSERT_EQ(luaL_dostring(own, "return client.EVENT_TYPE_LEVEL_ENDED, client.haveLevel()"), 0);
    // The results lie on the stack in the order of the return statement, so -2 is the constant and
    // -1 the answer of haveLevel(). Both are popped because this state belongs to the game and not
    // to the fixture.
    EXPECT_EQ(lua_tointeger(own, -2), 205);
    EXPECT_FALSE(lua_toboolean(own, -1));
    lua_pop(own, 2);
}

TEST_F(ClientTest, ArgumentsOfTheWrongKindRaiseTheHostsError) {
    startLevel();
    struct Case {
        const char* code;
        const char* message;
    };
    // Arguments are read from the left and the first bad one is named. addCustomerTemplate takes
    // eleven and gets six, so the message speaks of #7; setLevelScore takes eight and gets seven,
    // so it speaks of #8. A missing argument reads as "no value", a wrong one by its Lua type.
    const Case cases[] = {
        {"client.getCustomerState('x')", "bad argument #1 to 'getCustomerState' (number expected, got string)"},
        {"client.getQueueState(1)", "bad argument #2 to 'getQueueState' (number expected, got no value)"},
        {"client.createDinerTable(1, 4, 0, {}, 1, 0)",
         "bad argument #4 to 'createDinerTable' (string expected, got table)"},
        {"client.createDinerTable(1, 4, 0, 'a', 1)",
         "bad argument #6 to 'createDinerTable' (number expected, got no value)"},
        {"client.createCustomer(1, 'a', 2, 'soon', 1, -1)",
         "bad argument #4 to 'createCustomer' (number expected, got string)"},
        {"client.addCustomerTemplate('a', 'b', 'c', 1, 2, 3)",
         "bad argument #7 to 'addCustomerTemplate' (number expected, got no value)"},
        {"client.changeGameState('x', 'y')", "bad argument #2 to 'changeGameState' (number expected, got string)"},
        {"client.writePosition(1, 2)", "bad argument #3 to 'writePosition' (number expected, got no value)"},
        {"client.writePosition(1, 2, 3, 'z')", "bad argument #4 to 'writePosition' (number expected, got string)"},
        {"client.setItemRank('shoes', 'r', 1)", "bad argument #2 to 'setItemRank' (number expected, got string)"},
        {"client.setLevelScore(1, 1, 1, 2, 3, 4, 5)",
         "bad argument #8 to 'setLevelScore' (number expected, got no value)"},
        {"client.addClick()", "bad argument #1 to 'addClick' (string expected, got no value)"},
        {"client.initGame('a', 2, 'n', 'm', 0, 0, 0, 10)",
         "bad argument #1 to 'initGame' (number expected, got string)"},
    };
    // Kept for the last case, in which initGame fails on its first argument: the level must still
    // be the same object afterwards. A failure on a later argument does replace the level, as the
    // next test shows.
    Level* before = game->level();
    for (const Case& c : cases) EXPECT_EQ(run(c.code), c.message) << c.code;
    // A failed first or second argument leaves the level as it was.
    EXPECT_EQ(game->level(), before);
    // Booleans are read by truthiness, optional booleans accept anything: no errors.
    EXPECT_EQ(run("client.setTutorialEnabled() client.setWaiterMarker(1, 'yes') client.pauseGame('no', {})"), "");
}

// The order in which initGame works is visible to scripts: it reads two numbers, replaces the
// level, and only then reads the rest. An error in the later arguments therefore comes too late to
// save the old level.
TEST_F(ClientTest, InitGameReadsItsLaterArgumentsOnceTheNewLevelExists) {
    ASSERT_EQ(run("client.initGame(0, 0, 'first', 'one', 100, 6, 7, 90)"), "");
    Level* first = game->level();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->state().name, "first");
    EXPECT_EQ(first->state().secondName, "one");
    // The values 100, 6, 7 and 90 all differ, so two arguments stored in each other's place would
    // be noticed.
    EXPECT_EQ(first->state().targetScore, 100);
    EXPECT_EQ(first->state().firstScriptValue, 6);
    EXPECT_EQ(first->state().secondScriptValue, 7);
    EXPECT_EQ(call("client.getGameTimeTotal()"), "90");
    // A new level does not run by itself. The script has to change the game state first, which is
    // why the restart tests below follow initGame with changeGameState.
    EXPECT_TRUE(game->isGamePaused());

    EXPECT_EQ(run("client.initGame(1, 2, 'second', 'two', 0, 0, 0, 'long')"),
              "bad argument #8 to 'initGame' (number expected, got string)");
    ASSERT_NE(game->level(), nullptr);
    // The eighth argument failed after the level named "first" was gone. The new level keeps the
    // name "empty" and a total time of -1, so even the valid name "second" was not stored.
    EXPECT_EQ(game->level()->state().name, "empty");
    EXPECT_EQ(call("client.getGameTimeTotal()"), "-1");
}

TEST_F(ClientTest, ALevelReplacedFromItsOwnEventLeavesTheBusAndIsFreedLater) {
    // The level lasts one second, so it runs out during the frames below and its own timer
    // triggers the handler.
    startLevel(1.0);
    int ended = 0;
    answerAtOnce(EVENT_TYPE_LEVEL_ENDED, [this, &ended](void*) {
        ++ended;
        // The old level's own code is still running below this handler.
        EXPECT_EQ(run("client.initGame(0, 0, 'again', '', 0, 0, 0, 10)"), "");
    });
    // Twenty frames of 0.2 make four seconds, well past the first level's one second. That leaves
    // many frames after the replacement in which the old level, were it still listening, could
    // send a second end.
    frames(20, 0.2f);
    // The new level, created paused inside the timer event, did not end on its predecessor's timer.
    EXPECT_EQ(ended, 1);
    ASSERT_NE(game->level(), nullptr);
    EXPECT_EQ(game->level()->state().name, "again");
}

// What a "Try again" button does: the level-ended handler starts the evening over and runs it.
TEST_F(ClientTest, ARestartFromTheLevelEndedHandlerRunsTheNewLevel) {
    startLevel(1.0);
    int ended = 0;
    answerAtOnce(EVENT_TYPE_LEVEL_ENDED, [this, &ended](void*) {
        ++ended;
        // initGame alone leaves the game paused, as in the test above. The second call, with state
        // 4, sets the new level running while the old one's event is still being delivered.
        EXPECT_EQ(run("client.initGame(0, 0, 'again', '', 0, 0, 0, 10) client.changeGameState('GAME_STATE_LEVEL', 4)"),
                  "");
    });
    // Eight frames make 1.6 seconds: enough for the first level to end after one second, and far
    // too few for the new level to use up its ten.
    frames(8, 0.2f);  // the first level's second runs out on the way
    ASSERT_EQ(ended, 1);
    ASSERT_NE(game->level(), nullptr);
    EXPECT_EQ(game->level()->state().name, "again");
    EXPECT_FALSE(game->isGamePaused());
    EXPECT_FALSE(game->level()->state().stopped);
    // Neither paused nor stopped is not yet proof that the level runs; it could have been cut off
    // from the frames during the swap. Only a clock that moves on over further frames shows that
    // it is served.
    const float before = game->level()->state().now();
    frames(5, 0.2f);
    EXPECT_GT(game->level()->state().now(), before);
    EXPECT_EQ(ended, 1);
}

// A timer event a script sends ends the level even while the game is paused; a level the
// level-ended handler starts in its place is reached by the same delivery but does not end on it.
TEST_F(ClientTest, AScriptsTimerEventEndsThePausedLevelButNotTheRestartedOne) {
    startLevel(100.0);
    ASSERT_EQ(run("client.pauseGame()"), "");  // what the pause button does: the level clock stops too
    ASSERT_TRUE(game->isGamePaused());
    clearEvents();
    // The level has 100 seconds and its clock stands still, so it cannot run out by itself here.
    // The end that follows can only come from this event.
    sendInts(EVENT_TYPE_LEVEL_TIMER_FINISHED, {});
    // An event is written as its id, a colon and its values, so "205:0" is the level-ended event
    // with the single value 0. Comparing the whole list also shows that it was sent just once.
    EXPECT_EQ(events(EVENT_TYPE_LEVEL_ENDED), std::vector<std::string>{"205:0"});
    EXPECT_TRUE(game->level()->state().stopped);

    startLevel(100.0);
    int ended = 0;
    answerAtOnce(EVENT_TYPE_LEVEL_ENDED, [this, &ended](void*) {
        // Only the first end starts a new level. The last part of the test ends that level as
        // well, and a second restart there would replace the stopped level that the final check
        // reads.
        if (++ended > 1) return;
        EXPECT_EQ(run("client.initGame(0, 0, 'again', '', 0, 0, 0, 10) client.changeGameState('GAME_STATE_LEVEL', 4)"),
                  "");
    });
    sendInts(EVENT_TYPE_LEVEL_TIMER_FINISHED, {});
    // No frame runs between the send and these checks, so the restart took place inside the
    // delivery. A count of 2 would mean that the new level had taken its predecessor's timer event
    // for its own.
    EXPECT_EQ(ended, 1);
    ASSERT_NE(game->level(), nullptr);
    EXPECT_EQ(game->level()->state().name, "again");
    EXPECT_FALSE(game->level()->state().stopped);
    // A later timer event is the new level's own.
    sendInts(EVENT_TYPE_LEVEL_TIMER_FINISHED, {});
    EXPECT_EQ(ended, 2);
    EXPECT_TRUE(game->level()->state().stopped);
}

// A level replaced from a handler of an event its update sent stops that update at once: nothing
// more is said about its customers.
TEST_F(ClientTest, ALevelReplacedDuringItsUpdateSendsNothingMore) {
    addTemplate("guest", {1000, 1000, 1000, 1000, 2, 50, 1, 1000});
    startLevel();
    // Both groups have no queue (-1) and a table of their own, so one update has two customers to
    // move. The level is replaced at the first move, and anything sent about the second would show
    // that the update had gone on.
    ASSERT_EQ(run("client.createDinerTable(1, 4, 0, 'x', 1, 0) client.createDinerTable(2, 4, 0, 'x', 1, 0)"
                  "client.createCustomer(1, 'guest', 2, 0, -1, 1) client.createCustomer(2, 'guest', 2, 0, -1, 2)"),
              "");
    bool replaced = false;
    answerAtOnce(EVENT_TYPE_LEVEL_MOVE_CUSTOMER_TO_TABLE, [this, &replaced](void*) {
        // Without this flag a second move event would start yet another level and clear the list
        // again, wiping out the very event that the test is looking for.
        if (replaced) return;
        replaced = true;
        EXPECT_EQ(run("client.initGame(0, 0, 'other', '', 0, 0, 0, 10)"), "");
        // Drops what was sent before and during the replacement. Whatever the list holds after the
        // frame was sent once the new level was in place.
        clearEvents();
    });
    frame();
    ASSERT_TRUE(replaced);
    EXPECT_EQ(events(), std::vector<std::string>{});
    EXPECT_EQ(game->level()->state().name, "other");
}

TEST_F(ClientTest, NumbersThatFillIntegersAreTruncatedTowardsZero) {
    startLevel();
    // The fractions tell cutting from rounding: 2.9 becomes 2, 4.7 becomes 4 and 0.9 becomes 0.
    // The negative id tells it from rounding down, since -3.7 becomes -3 and not -4.
    ASSERT_EQ(run("client.createDinerTable(2.9, 4.7, 0.9, 'x', 1, 7)"
                  "client.createQueue(1)"
                  "client.createCustomer(-3.7, 'x', 2.9, 0, 1, -1)"),
              "");
    EXPECT_EQ(call("client.getTableState(2)"), "4|0|'x'|1|-1|0|0|false");
    EXPECT_EQ(call("client.getCustomerState(-3)"), "2|0|1|0|-1|1|-1|'x'");
    // The table was created with 7 as its sixth argument, yet the event carries 0 in sixth place.
    // Receivers do not get the script's number there.
    EXPECT_EQ(events(EVENT_TYPE_LEVEL_ADD_DINER_TABLE), (std::vector<std::string>{"202:2,4,0,x,1,0"}));
    EXPECT_EQ(events(EVENT_TYPE_LEVEL_ADD_CUSTOMER), (std::vector<std::string>{"201:-3,x,2,0,1,-1"}));
    clearEvents();
    // The text travels in the event as the script gave it, while the number, cut from 6.8 to 6,
    // goes into the event and becomes the game's state.
    ASSERT_EQ(run("client.changeGameState('GAME_STATE_X', 6.8)"), "");
    EXPECT_EQ(events(EVENT_TYPE_GAME_STATE), (std::vector<std::string>{"100:GAME_STATE_X,6"}));
    EXPECT_EQ(game->gameState(), 6);
}

// Content builds a sprite per guest and per seat: a script's huge group or table must not make it
// build millions of them.
TEST_F(ClientTest, HugeGroupsAndTablesAreCutToTheSeatLimit) {
    startLevel();
    // 2^31 is one more than a signed 32-bit integer can hold. The warnings below name 2147483647,
    // so the value is first brought to the largest integer and then cut to 16. Customer 98 asks
    // for exactly 16, the limit itself, and has to pass without a warning.
    ASSERT_EQ(run("client.createQueue(1)"
                  "client.createDinerTable(1, 2^31, 0, 'x', 1, 0)"
                  "client.createCustomer(99, 'x', 2^31, 0, 1, -1)"
                  "client.createCustomer(98, 'x', 16, 0, 1, -1)"),
              "");
    // The event must carry the cut size, since it is what receivers build their sprites from; a
    // limit kept only in the level's state would not help them.
    EXPECT_EQ(events(EVENT_TYPE_LEVEL_ADD_DINER_TABLE), (std::vector<std::string>{"202:1,16,0,x,1,0"}));
    EXPECT_EQ(events(EVENT_TYPE_LEVEL_ADD_CUSTOMER),
              (std::vector<std::string>{"201:99,x,16,0,1,-1", "201:98,x,16,0,1,-1"}));
    // Only the first field matters here. The bar is compared with it, so that 16 cannot be the
    // beginning of a longer number such as 160.
    EXPECT_EQ(call("client.getCustomerState(99)").substr(0, 3), "16|");
    EXPECT_EQ(call("client.getTableState(1)").substr(0, 3), "16|");
    EXPECT_TRUE(log.contains("Warning: group size 2147483647 of customer 99 cut to 16"));
    EXPECT_TRUE(log.contains("Warning: capacity 2147483647 of table 1 cut to 16"));
    EXPECT_FALSE(log.contains("of customer 98"));
}

TEST_F(ClientTest, LoggedAndRaisedMessages) {
    startLevel();
    ASSERT_EQ(run("client.createQueue(4) client.createDinerTable(3, 4, 0, 'x', 1, 0)"), "");
    struct Logged {
        const char* expression;
        const char* line;
        const char* result;
    };
    // Mistakes that are logged do not stop the script. The queries on unknown ids return nothing,
    // but getSpellState still gives its two numbers, with -1, the value of SPELL_INVALID, as the
    // state.
    const Logged logged[] = {
        {"client.getCustomerState(99)", "ERROR: Invalid customer id 99", ""},
        {"client.isCustomerGrabbed(-5)", "ERROR: Invalid customer id -5", ""},
        {"client.getTableState(98)", "ERROR: Invalid table id 98", ""},
        {"client.getQueueState(97, 0)", "ERROR: Invalid queue id 97", ""},
        {"client.addClick('zz')", "ERROR: Invalid click target zz", ""},
        {"client.addClick('')", "ERROR: Invalid click target ", ""},
        {"client.getSpellState('nosuch')", "Error: No state for spell nosuch", "-1|0"},
    };
    for (const Logged& c : logged) {
        log.clear();
        EXPECT_EQ(call(c.expression), c.result) << c.expression;
        EXPECT_TRUE(log.contains(c.line)) << c.expression;
    }
    // Both bad click targets were turned down before the announcement, so nobody listening for
    // clicks heard of them.
    EXPECT_EQ(countOf(EVENT_TYPE_LEVEL_GAME_CLICK), 0u);

    struct Raised {
        const char* code;
        const char* message;
    };
    // These end the running chunk with an error, unlike the logged cases above. The message is
    // compared without the position, which run() has cut off. The third depends on there being a
    // level: without one the same item is stored, as the item rank test shows.
    const Raised raised[] = {
        {"client.readPosition(5)", "Unable to read position 5"},
        {"client.getItemRank('cape')", "Error reading item cape"},
        {"client.setItemRank('cape', 1, 2)", "Error setting item cape"},  // the level has no such item
    };
    for (const Raised& c : raised) EXPECT_EQ(run(c.code), c.message) << c.code;
    // The refused setItemRank must not leave a half-made entry behind.
    EXPECT_EQ(game->numItemRanks(), 0);

    // A valid click is queued and announced.
    clearEvents();
    EXPECT_EQ(call("client.addClick('q1f')"), "");
    // The event is already there although no frame has run since the click, so it is sent within
    // the call itself.
    EXPECT_EQ(countOf(EVENT_TYPE_LEVEL_GAME_CLICK), 1u);
}

TEST_F(ClientTest, EdgeCasesOfQueuesOrdersScoresAndPositions) {
    startLevel();
    ASSERT_EQ(run("client.createQueue(2)"), "");
    // An existing queue answers nil, an unknown one nothing (after logging).
    EXPECT_EQ(call("select('#', client.getQueueState(2, 0))"), "1");
    EXPECT_EQ(call("client.getQueueState(2, 0)"), "nil");
    EXPECT_EQ(call("select('#', client.getQueueState(3, 0))"), "0");
    // An unknown queue counts as an empty one: 0 comes back, where getQueueState above returns no
    // value at all.
    EXPECT_EQ(call("client.getQueueCount(3)"), "0");

    // Seven scores even when all are zero.
    EXPECT_EQ(call("client.getScores()"), "0|0|0|0|0|0|0");

    // Only id, x and y: z and w are zero.
    ASSERT_EQ(run("client.writePosition(8, 1.5, -2)"), "");
    EXPECT_EQ(call("client.readPosition(8)"), "1.5|-2|0|0");
    // Writing to an id that is in use replaces the whole position, so nothing of the earlier 1.5
    // and -2 remains.
    ASSERT_EQ(run("client.writePosition(8, 1, 2, 3, 4)"), "");
    EXPECT_EQ(call("client.readPosition(8)"), "1|2|3|4");

    // Prepared orders: none gives nil; 0 and negative numbers answer like 1.
    EXPECT_EQ(call("client.getNumberOfPreparedOrders()"), "0");
    EXPECT_EQ(call("client.getPreparedOrderSize(1)"), "nil");
}

// A level whose waiter carries food for a group of two: the kitchen has one ready order of size 3
// and one of size 2 was carried away, so the hands and the prepared orders are known.
TEST_F(ClientTest, PreparedOrdersAndWaiterHandsInScriptOrder) {
    addTemplate("guest", TemplateTimes{100, 100, 100, 100, 100, 50, 0.5f, 1});
    startLevel();
    // Group 1 has three guests and group 2 has two. The sizes differ so that the prepared orders
    // can be told apart later on.
    ASSERT_EQ(run("client.createDinerTable(1, 4, 0, 'x', 1, 0)"
                  "client.createDinerTable(2, 4, 0, 'x', 1, 0)"
                  "client.createCustomer(1, 'guest', 3, 0, -1, 1)"
                  "client.createCustomer(2, 'guest', 2, 0, -1, 2)"),
              "");
    frames(10);  // both seated and ready to order
    // The first number is 1 while the waiter is on the way and 0 once he has arrived. The next two
    // are his hands, 400 stays the same throughout, and the text is the place he is at or bound
    // for, 'kf' at the start.
    EXPECT_EQ(call("client.getWaiterState()"), "0|0|0|400|'kf'");
    ASSERT_EQ(run("client.addClick('t1') client.addClick('t2')"), "");
    frame();  // clicks become waiter tasks; the first one is dispatched
    EXPECT_EQ(call("client.getWaiterState()"), "1|0|0|400|'t1'");
    // Nothing in this test walks the waiter, so the test reports the arrival itself. Only then
    // does the order reach his hand: the state goes from 1|0|0 to 0|2|0, with 2 for a hand that
    // holds an order.
    sendText(EVENT_TYPE_LEVEL_WAITER_TASK_ARRIVED, "t1");
    EXPECT_EQ(call("client.getWaiterState()"), "0|2|0|400|'t1'");
    // The second click has waited as a task since the first frame. A further frame has to hand it
    // out before the arrival at table 2 can be reported.
    frame();
    sendText(EVENT_TYPE_LEVEL_WAITER_TASK_ARRIVED, "t2");
    EXPECT_EQ(call("client.getWaiterState()"), "0|2|2|400|'t2'");
    ASSERT_EQ(run("client.addWaiterTask('ko')"), "");
    frame();
    sendText(EVENT_TYPE_LEVEL_WAITER_TASK_ARRIVED, "ko");
    // Forty frames of 0.1 make four seconds, one more than the cooking takes, so small rounding
    // errors in the summed time cannot leave an order unfinished.
    frames(40, 0.1f);  // cooked after three seconds
    EXPECT_EQ(call("client.getNumberOfPreparedOrders()"), "2");
    // Orders are numbered from 1, here with table 1's group of three before table 2's group of
    // two. Numbers below 1 give the first order, and one past the last gives nil.
    EXPECT_EQ(call("client.getPreparedOrderSize(1)"), "3");
    EXPECT_EQ(call("client.getPreparedOrderSize(0)"), "3");
    EXPECT_EQ(call("client.getPreparedOrderSize(-4)"), "3");
    EXPECT_EQ(call("client.getPreparedOrderSize(2)"), "2");
    EXPECT_EQ(call("client.getPreparedOrderSize(3)"), "nil");

    // Pick up both plates, serve the group of three: the remaining cloche is reported first.
    ASSERT_EQ(run("client.addWaiterTask('kf')"), "");
    frame();
    sendText(EVENT_TYPE_LEVEL_WAITER_TASK_ARRIVED, "kf");
    // One arrival at 'kf' fills both hands, each now 1 for a plate, and the kitchen's count drops
    // from 2 to 0.
    EXPECT_EQ(call("client.getWaiterState()"), "0|1|1|400|'kf'");
    EXPECT_EQ(call("client.getNumberOfPreparedOrders()"), "0");
    ASSERT_EQ(run("client.addWaiterTask('t1')"), "");
    frame();
    sendText(EVENT_TYPE_LEVEL_WAITER_TASK_ARRIVED, "t1");
    // From here on the hands are set directly in the level's state, to reach pairs that the
    // service above does not produce. The reference is good only as long as this level is not
    // replaced.
    Waiter& w = level->state().waiter;
    // Whichever hand was emptied, the script sees the full hand first.
    EXPECT_EQ(call("client.getWaiterState()"), "0|1|0|400|'t1'");
    w.firstHand = WAITER_HAND_RENDER_EMPTY;
    w.secondHand = WAITER_HAND_RENDER_CURE;
    // The first hand is empty and the second holds a cure (3), but the script gets 3|0: a single
    // full hand is reported first, whichever it is.
    EXPECT_EQ(call("client.getWaiterState()"), "0|3|0|400|'t1'");
    w.firstHand = WAITER_HAND_RENDER_ORDER;
    // With both hands full nothing is swapped. The order (2) in the first hand comes before the
    // cure (3) in the second, as they are stored.
    EXPECT_EQ(call("client.getWaiterState()"), "0|2|3|400|'t1'");
}

TEST_F(ClientTest, StateQueriesGiveEveryFieldInOrder) {
    addTemplate("cook", TemplateTimes{100, 100, 100, 100, 100, 50, 5, 5});
    startLevel();
    // Customer 7 has no queue and is bound for table 3; customers 8 and 9 have no table and line
    // up in queue 1 in that order.
    ASSERT_EQ(run("client.createDinerTable(3, 4, 0, 'cook', 1, 0)"
                  "client.createQueue(1)"
                  "client.createCustomer(7, 'cookangry', 2, 0, -1, 3)"
                  "client.createCustomer(8, 'cook', 3, 0, 1, -1)"
                  "client.createCustomer(9, 'cook', 1, 0, 1, -1)"),
              "");
    // No template is named "cookangry": its copied values stay zero.
    EXPECT_EQ(call("client.getCustomerState(7)"), "2|0|1|0|3|-1|-1|'cookangry'");
    // Creating the customer does not seat it. Customer 7 already names table 3 in its fifth field,
    // while the table still gives -1 in the field for its customer; the frame below brings the two
    // together.
    EXPECT_EQ(call("client.getTableState(3)"), "4|0|'cook'|1|-1|0|0|false");
    EXPECT_EQ(call("client.isCustomerGrabbed(7)"), "false");
    frame();
    // Seated at once: a table match (base type "cook") raises the streak to 2.
    EXPECT_EQ(call("client.getTableState(3)"), "4|2|'cook'|2|7|0|0|false");
    // Size, table and queue stay as they were. Seating moves the second field from 0 to 40, the
    // third from 1 to 4 and the fourth from 0 to 3; the 0 to start from is what the missing
    // template left.
    EXPECT_EQ(call("client.getCustomerState(7)"), "2|40|4|3|3|-1|-1|'cookangry'");
    EXPECT_EQ(call("client.getQueueCount(1)"), "2");
    EXPECT_EQ(call("client.getQueueCustomer(1, 1)"), "8");
    EXPECT_EQ(call("client.getQueueCustomer(1, 2)"), "9");
    // Places count from 1, and whatever lies outside gives -1: one past the end, 0, or a queue
    // that does not exist. The smallest 32-bit integer is tried because subtracting 1 from it, to
    // get an index from 0, would overflow.
    EXPECT_EQ(call("client.getQueueCustomer(1, 3)"), "-1");
    EXPECT_EQ(call("client.getQueueCustomer(1, 0)"), "-1");
    EXPECT_EQ(call("client.getQueueCustomer(1, -2147483648)"), "-1");
    EXPECT_EQ(call("client.getQueueCustomer(5, 1)"), "-1");
    EXPECT_EQ(call("client.customersFighting()"), "false");
    EXPECT_EQ(call("client.getSelectedQueue()"), "-1");
    // A click is only put in line by the call. The selected queue changes from -1 to 1 when the
    // next frame works through it.
    ASSERT_EQ(run("client.addClick('q1f')"), "");
    frame();
    EXPECT_EQ(call("client.getSelectedQueue()"), "1");

    // The argument order differs between these functions: moving takes the customer first and then
    // the two queues, while removing and appending take the queue first. The queue goes from 8, 9
    // to 9, 8, then to 8 alone, and at last back to 8, 9.
    ASSERT_EQ(run("client.moveQueueCustomer(8, 1, 1)"), "");  // to the back of its own queue
    EXPECT_EQ(call("client.getQueueCustomer(1, 1)"), "9");
    ASSERT_EQ(run("client.removeQueueCustomer(1, 9)"), "");
    EXPECT_EQ(call("client.getQueueCount(1)"), "1");
    ASSERT_EQ(run("client.appendQueueCustomer(1, 9)"), "");
    EXPECT_EQ(call("client.getQueueCustomer(1, 2)"), "9");
}

TEST_F(ClientTest, PositionsMarkersAndNeighbours) {
    startLevel();
    ASSERT_EQ(run("client.createDinerTable(1, 4, 0, 'x', 1, 0) client.createDinerTable(2, 4, 0, 'x', 1, 0)"
                  "client.createQueue(3)"
                  "client.setTablePosition(1, 10, 20.5, 3) client.setTablePosition(9, 1, 1, 1)"
                  "client.setQueuePosition(3, -1, -2, -3) client.setQueuePosition(9, 1, 1, 1)"),
              "");
    EXPECT_EQ(call("client.getTablePosition(1)"), "10|20.5|3");
    // Table 9 was never created. Setting its position raised no error but stored nothing, so zeros
    // come back and not the 1|1|1 from the script; queue 9 below behaves the same.
    EXPECT_EQ(call("client.getTablePosition(9)"), "0|0|0");
    EXPECT_EQ(call("client.getQueuePosition(3)"), "-1|-2|-3");
    EXPECT_EQ(call("client.getQueuePosition(9)"), "0|0|0");

    // Markers: bit n modulo 32, "on" by truthiness (0 is true in Lua).
    ASSERT_EQ(run("client.setTableMarker(1, 35, 0) client.setWaiterMarker(4, 'x')"), "");
    // 35 leaves 3 when divided by 32, so markers 3 and 35 are one bit, and in the same way 36
    // reads the waiter's marker 4. Switching 3 off below must therefore show at 35 too.
    EXPECT_EQ(call("client.getTableMarker(1, 3)"), "true");
    EXPECT_EQ(call("client.getTableMarker(1, 35)"), "true");
    EXPECT_EQ(call("client.getTableMarker(2, 3)"), "false");
    EXPECT_EQ(call("client.getTableMarker(9, 3)"), "false");
    EXPECT_EQ(call("client.getWaiterMarker(36)"), "true");
    ASSERT_EQ(run("client.setTableMarker(1, 3, nil) client.setWaiterMarker(4, false)"), "");
    EXPECT_EQ(call("client.getTableMarker(1, 35)"), "false");
    EXPECT_EQ(call("client.getWaiterMarker(4)"), "false");

    ASSERT_EQ(run("client.addNeighbourTable(1, 2)"), "");
    // The script names the pair once and both tables are entered in each other's set, so a script
    // need not add the reverse pair.
    EXPECT_EQ(level->state().findTable(1)->neighbours, (std::set<int32_t>{2}));
    EXPECT_EQ(level->state().findTable(2)->neighbours, (std::set<int32_t>{1}));
    ASSERT_EQ(run("client.clearTableNeighbourhood()"), "");
    EXPECT_TRUE(level->state().findTable(1)->neighbours.empty());
    EXPECT_TRUE(level->state().findTable(2)->neighbours.empty());

    ASSERT_EQ(run("client.setWaiterType('tall') client.createMurga('x', 12)"), "");
    EXPECT_EQ(level->state().waiter.type, "tall");
    ASSERT_EQ(level->state().murgas.size(), 1u);
    EXPECT_EQ(level->state().murgas.front().customerType, "x");
    EXPECT_EQ(level->state().murgas.front().attackTime, 12.0f);
}

// Writes -60 as "-60:music,second" and -61 as "-61:" (it carries no record).
bool recordPause(int32_t id, void* data, void* out) {
    // The last argument is the pointer given on registration, here the vector to write to. Both
    // events go into the same list, which keeps their order.
    auto* list = static_cast<std::vector<std::string>*>(out);
    if (id == EVENT_TYPE_PAUSE_GAME) {
        const PauseGameData& pause = eventData<EVENT_TYPE_PAUSE_GAME>(data);
        list->push_back("-60:" + std::to_string(pause.first) + "," + std::to_string(pause.second));
    } else if (id == EVENT_TYPE_RESUME_GAME) {
        // The resume event should come without data. The odd text "-61:data" makes a comparison
        // fail should a record ever be attached.
        list->push_back(data ? "-61:data" : "-61:");
    }
    return false;
}

TEST_F(ClientTest, PauseAndResumeHoldTheGameAndTheLevelClock) {
    startLevel(100.0);
    // Ten frames of half a second make five seconds, which gives the 5 gone and the 95 left out of
    // 100.
    frames(10, 0.5f);
    EXPECT_EQ(call("client.getGameTime()"), "5");
    EXPECT_EQ(call("client.getGameTimeLeft()"), "95");
    EXPECT_EQ(call("client.isGamePaused()"), "false");

    struct Case {
        const char* code;
        const char* event;
    };
    // Each row gives the pause call and the two flags its event must carry. An argument left out
    // counts as true, and so does one that is no boolean, such as the 0 and 'no' in the last row.
    const Case cases[] = {
        {"client.pauseGame()", "-60:1,1"},
        {"client.pauseGame(false)", "-60:0,1"},
        {"client.pauseGame(true, false)", "-60:1,0"},
        {"client.pauseGame(0, 'no')", "-60:1,1"},  // only booleans count
    };
    for (const Case& c : cases) {
        // A fresh list for each row, so that what one pause sent is not compared again with the
        // next.
        std::vector<std::string> seen;
        addEventCallback(EVENT_TYPE_PAUSE_GAME, recordPause, &seen);
        addEventCallback(EVENT_TYPE_RESUME_GAME, recordPause, &seen);

        const float before = level->state().now();
        ASSERT_EQ(run(c.code), "") << c.code;
        EXPECT_EQ(game->gameState(), GAME_STATE_PAUSED) << c.code;
        EXPECT_EQ(call("client.isGamePaused()"), "true");
        // A second pause while paused does nothing.
        ASSERT_EQ(run(c.code), "");
        // Two seconds of frames pass during the pause. They must appear neither in the clock now
        // nor as a jump in the first frame after resuming.
        frames(4, 0.5f);
        EXPECT_EQ(level->state().now(), before) << c.code;  // the clock stood still
        ASSERT_EQ(run("client.resumeGame() client.resumeGame()"), "");
        EXPECT_EQ(game->gameState(), GAME_STATE_LEVEL);
        frame(0.5f);
        EXPECT_FLOAT_EQ(level->state().now(), before + 0.5f) << c.code;  // no jump over the pause
        // Pause and resume were each called twice, but a single event of each kind is listed, so
        // the repeated calls sent nothing.
        EXPECT_EQ(seen, (std::vector<std::string>{c.event, "-61:"})) << c.code;
        // The registrations hold the address of a list that ends with this round. They have to go
        // before it does, or the next row's pause would write into a destroyed vector.
        removeEventCallbackAll(recordPause, &seen);
    }
}

// The managers as the program has them (no sound device, no scene): the game's hold on music and
// sounds and the sprites' freeze follow pause and resume.
TEST_F(ClientTest, PauseAndResumeReachTheAudioAndTheSprites) {
    AudioManager audio;
    audio.soundsOn();  // as an initialised manager starts
    audio.musicOn();
    SpriteManager sprites;
    Sprite* sprite = sprites.createSprite();
    sprites.registerSprite(sprite);
    ClientLibraryOwner& owner = framework->libraryOwners().client;
    // The Lua state was made in SetUp with a pointer to this record. Filling in the managers now
    // is enough for the library to find them at the next call, and no new state is needed.
    owner.audio = &audio;
    owner.sprites = &sprites;
    startLevel();

    // With false as the first argument the music plays on through the pause, while sounds and
    // sprites are held. Called without arguments further down, the same function holds the music
    // too.
    ASSERT_EQ(run("client.pauseGame(false)"), "");
    EXPECT_TRUE(audio.musicAllowed());
    EXPECT_FALSE(audio.soundsAllowed());
    EXPECT_TRUE(sprite->frozen);
    ASSERT_EQ(run("client.resumeGame()"), "");
    EXPECT_TRUE(audio.musicAllowed());
    EXPECT_TRUE(audio.soundsAllowed());
    EXPECT_FALSE(sprite->frozen);

    ASSERT_EQ(run("client.pauseGame()"), "");
    EXPECT_FALSE(audio.musicAllowed());
    EXPECT_FALSE(audio.soundsAllowed());
    EXPECT_TRUE(sprite->frozen);
    ASSERT_EQ(run("client.resumeGame()"), "");
    EXPECT_TRUE(audio.musicAllowed());
    EXPECT_FALSE(sprite->frozen);

    // A paused game (a new level starts paused) is not paused again: nothing is frozen.
    ASSERT_EQ(run("client.initGame(0, 0, 'next', '', 0, 0, 0, 60) client.pauseGame()"), "");
    // The second pause was ignored as a whole. Had it gone through, sounds would be held and the
    // sprite frozen, as after the pauses above.
    EXPECT_TRUE(audio.soundsAllowed());
    EXPECT_FALSE(sprite->frozen);
    // The managers are local to this test, but the record belongs to the framework and is still
    // there when the fixture is torn down. Their pointers are taken out so that nothing can reach
    // the destroyed managers through it.
    owner = ClientLibraryOwner{game, nullptr, nullptr};
}

TEST_F(ClientTest, GameWidePropertiesAndScores) {
    struct Case {
        const char* set;
        const char* get;
        const char* result;
    };
    // A row with an empty first text runs an empty chunk, which changes nothing, and so reads a
    // value that was not set here. World 0 is outside the range and gives -1, while an unused
    // place in world 1 gives 0.
    const Case cases[] = {
        {"client.setCash(250)", "client.getCash()", "250"},
        {"client.setSlot(3)", "client.getSlot()", "3"},
        {"client.setPlayerChar('fox')", "client.getPlayerChar()", "'fox'"},
        {"client.setSaveLevel('w2l3')", "client.getSaveLevel()", "'w2l3'"},
        {"client.setCurrentLevel(2, 7)", "client.getCurrentLevel()", "2|7"},
        {"client.setTutorialEnabled(1)", "client.getTutorialEnabled()", "true"},
        {"client.setTutorialEnabled(nil)", "client.getTutorialEnabled()", "false"},
        {"client.setGameMode(1)", "client.getGameMode()", "1"},
        {"client.setLifes(5)", "client.getLifes()", "5"},
        {"client.setEndlessUnlock(9)", "client.getEndlessUnlock()", "9"},
        {"client.setPlayerName('Ada')", "client.getPlayerName()", "'Ada'"},
        {"client.setWorldScoreName(2, 1, 'Bo')", "client.getWorldScoreName(2, 1)", "'Bo'"},
        {"", "client.getWorldScoreName(2, 4)", "''"},
        {"", "client.getWorldScore(1, 4)", "0"},
        {"", "client.getWorldScore(0, 1)", "-1"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(run(c.set), "") << c.set;
        EXPECT_EQ(call(c.get), c.result) << c.set;
    }
    // Asked again because a row in between named a world score 'Bo'. The player's own name has to
    // be unchanged, since the entries made below are stored with it.
    EXPECT_EQ(call("client.getPlayerName()"), "'Ada'");

    // World scores: places by insertion, the player name beside the new entry.
    EXPECT_EQ(call("client.setWorldScore(1, 100)"), "1");
    // The result is the place reached. 50 goes second behind 100, and an equal 50 goes behind the
    // earlier one, to third. 10 finds no place left and gives 0, while 11 is no valid world and
    // gives -1.
    EXPECT_EQ(call("client.setWorldScore(1, 50)"), "2");
    EXPECT_EQ(call("client.setWorldScore(1, 50)"), "3");
    EXPECT_EQ(call("client.setWorldScore(1, 10)"), "0");
    EXPECT_EQ(call("client.setWorldScore(11, 10)"), "-1");
    EXPECT_EQ(call("client.getWorldScore(1, 2)"), "50");
    EXPECT_EQ(call("client.getWorldScoreName(1, 3)"), "'Ada'");
    ASSERT_EQ(run("client.resetWorldScores()"), "");
    // The reset clears the score but leaves the name, so 'Ada' now stands beside a 0.
    EXPECT_EQ(call("client.getWorldScore(1, 1)"), "0");
    EXPECT_EQ(call("client.getWorldScoreName(1, 1)"), "'Ada'");

    // Level score boards, by world * 1000 + level.
    ASSERT_EQ(run("client.setLevelScore(2, 1, 1, 2, 3, 4, 5, 6.5) client.setLevelScore(1, 4, 6, 5, 4, 3, 2, 1)"), "");
    EXPECT_EQ(call("client.getLevelScore(2, 1)"), "1|2|3|4|5|6.5");
    EXPECT_EQ(call("client.getLevelScore(3, 3)"), "");
    // The boards are numbered from 1 in the order of their keys, not in the order they were set:
    // world 1, level 4 has key 1004 and comes before world 2, level 1 with key 2001, though it was
    // set second. Numbers outside the list return nothing.
    EXPECT_EQ(call("client.getLevelScoreData(1)"), "1|4|6|5|4|3|2|1");
    EXPECT_EQ(call("client.getLevelScoreData(2)"), "2|1|1|2|3|4|5|6.5");
    EXPECT_EQ(call("client.getLevelScoreData(3)"), "");
    EXPECT_EQ(call("client.getLevelScoreData(0)"), "");

    // Keys wrap as unsigned numbers: a world beyond the 32-bit product is no overflow.
    ASSERT_EQ(run("client.setLevelScore(3000000, 1, 9, 9, 9, 9, 9, 9)"), "");
    EXPECT_EQ(call("client.getLevelScore(3000000, 1)"), "9|9|9|9|9|9");
    // The key is 3000000 * 1000 + 1 = 3000000001, which fits an unsigned 32-bit number but not a
    // signed one. Read as signed it would be negative and come first; as unsigned it is the
    // largest and comes third.
    EXPECT_EQ(call("client.getLevelScoreData(3)"), "3000000|1|9|9|9|9|9|9");
    ASSERT_EQ(run("client.setLevelScore(-2147483648, -2147483648, 7, 7, 7, 7, 7, 7)"), "");
    // For these values the product wraps round to 0, and the level adds 2147483648. Setting and
    // reading form the same key, so the board is found again.
    EXPECT_EQ(call("client.getLevelScore(-2147483648, -2147483648)"), "7|7|7|7|7|7");
}

TEST_F(ClientTest, ItemRanksCashAndTheWholeGameState) {
    // Without a level every rank is stored.
    ASSERT_EQ(run("client.setItemRank('shoes', 2, 1.5) client.setItemRank('cape', 1, 0.25)"), "");
    // A rank is a pair: the whole number and the fraction set with it come back in the same order.
    EXPECT_EQ(call("client.getItemRank('shoes')"), "2|1.5");
    EXPECT_EQ(call("client.getNumItemRanks()"), "2");
    EXPECT_EQ(call("client.getItemRankEntry(1)"), "'cape'|1|0.25");  // ascending names
    EXPECT_EQ(call("client.getItemRankEntry(2)"), "'shoes'|2|1.5");
    // Entries are numbered from 1, as elsewhere in the library. 3 and 0 lie outside the two that
    // exist and return nothing.
    EXPECT_EQ(call("client.getItemRankEntry(3)"), "");
    EXPECT_EQ(call("client.getItemRankEntry(0)"), "");

    // The whole state is saved between the two amounts. Restoring must undo both later changes:
    // the cash goes back from 500 to 120, and 'hat' disappears again, leaving two ranks.
    ASSERT_EQ(run("client.setCash(120) client.saveGameState() client.setCash(500) client.setItemRank('hat', 1, 1)"),
              "");
    ASSERT_EQ(run("client.restoreGameState()"), "");
    EXPECT_EQ(call("client.getCash()"), "120");
    EXPECT_EQ(call("client.getNumItemRanks()"), "2");

    // Cash also has a saved copy of its own, which can be taken and put back without touching the
    // ranks.
    ASSERT_EQ(run("client.setCash(7) client.saveCash() client.setCash(8) client.restoreCash()"), "");
    EXPECT_EQ(call("client.getCash()"), "7");
    ASSERT_EQ(run("client.saveItemRanks() client.resetItemRanks()"), "");
    EXPECT_EQ(call("client.getNumItemRanks()"), "0");
    // Resetting the item ranks takes the cash with it, from the 7 checked above to 0. A script
    // that wants to keep the cash has to save it before the reset.
    EXPECT_EQ(call("client.getCash()"), "0");
    ASSERT_EQ(run("client.restoreItemRanks()"), "");
    EXPECT_EQ(call("client.getNumItemRanks()"), "2");

    ASSERT_EQ(run("client.setWorldScoreName(1, 1, 'Cy') client.setCurrentLevel(3, 3) client.clearGameState()"), "");
    EXPECT_EQ(call("client.getTutorialEnabled()"), "true");
    EXPECT_EQ(call("client.getCurrentLevel()"), "0|0");
    EXPECT_EQ(call("client.getNumItemRanks()"), "0");
    // World scores are not part of what clearGameState empties, so the name given just before is
    // still there while level and ranks are gone.
    EXPECT_EQ(call("client.getWorldScoreName(1, 1)"), "'Cy'");
}

TEST_F(ClientTest, TemplatesAndAttractionsReachTheGame) {
    ASSERT_EQ(run("client.addCustomerTemplate('punk', 'spiky', 'third', 1, 2, 3, 4, 5, 60, 7, 8)"
                  "client.addCustomerTemplate('nun', '', '', 1, 1, 1, 1, 1, 1, 1, 1)"
                  "client.setAttraction('punk', 'nun', -0.5)"
                  "client.setAttraction('punk', 'nobody', 1)"),
              "");
    const CustomerTemplate* punk = game->findTemplate("punk");
    ASSERT_NE(punk, nullptr);
    // Templates are numbered from 0 in the order they are added, so 'punk' is 0 and 'nun' is 1.
    // The attractions below are stored under these numbers and not under names.
    EXPECT_EQ(punk->index, 0);
    EXPECT_EQ(punk->secondText, "spiky");
    EXPECT_EQ(punk->thirdText, "third");
    // The eight numbers differ from one another and stand in the order of the script's arguments
    // four to eleven, so a value that landed in a neighbouring field would be found.
    const float expected[] = {1, 2, 3, 4, 5, 60, 7, 8};
    const float actual[] = {punk->queuePatienceInterval, punk->orderingPatienceInterval,
                            punk->foodPatienceInterval,  punk->payingPatienceInterval,
                            punk->neighbourGraceTime,    punk->initialSatisfaction,
                            punk->menuReadingTime,       punk->eatingTime};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(actual[i], expected[i]) << i;
    // The single entry has key 1, the number of 'nun'. The call for 'nobody' raised no error and
    // left no entry, since there is no such template.
    EXPECT_EQ(punk->attractions, (std::map<int32_t, float>{{1, -0.5f}}));
}

// Rollo's grab texts come first non-empty: the victim's template has no text, the attacker's has.
TEST_F(ClientTest, RolloStateGivesTheNonEmptyGrabTextFirst) {
    addTemplate("meek", TemplateTimes{100, 100, 100, 100, 100, 50, 100, 100}, "");
    addTemplate("brute", TemplateTimes{100, 100, 100, 100, 100, 50, 100, 100}, "bruiser");
    startLevel();
    ASSERT_EQ(run("client.createDinerTable(1, 4, 0, 'x', 1, 0) client.createDinerTable(2, 4, 0, 'x', 1, 0)"
                  "client.createCustomer(1, 'brute', 2, 0, -1, 1) client.createCustomer(2, 'meek', 2, 0, -1, 2)"),
              "");
    frame();
    // At rest the state is 0 and the table -1, and both texts are empty.
    EXPECT_EQ(call("client.getRolloState()"), "0|-1|0|''|''");
    // The fight is started by sending its event, which spares the test from waiting for one to
    // break out. Customer 1 is the attacker and customer 2 the victim.
    sendInts(EVENT_TYPE_LEVEL_FIGHT_START, {1, 2, 3});
    EXPECT_EQ(call("client.customersFighting()"), "true");
    // The third field is now 8, the value of RENDER_FIGHTING, and the seventh names the opponent,
    // customer 1; it reads -1 when there is none.
    EXPECT_EQ(call("client.getCustomerState(2)"), "2|70|8|0|2|-1|1|'meek'");
    ASSERT_EQ(run("client.addClick('t2')"), "");
    frame();
    // The click has sent Rollo to table 2, so state and table become 1 and 2. The texts stay empty
    // until he lands, when the state turns to 2.
    EXPECT_EQ(call("client.getRolloState()"), "1|2|0|''|''");
    sendInts(EVENT_TYPE_LEVEL_ROLLO_LANDED, {});
    EXPECT_EQ(call("client.getRolloState()"), "2|2|0|'bruiser'|''");
    EXPECT_EQ(level->state().rolloGrabTexts[0], "");  // stored in the level's own order
    sendInts(EVENT_TYPE_LEVEL_ROLLO_GRABBED, {});
    // Rollo was sent to table 2 alone, but the fight ties the two groups together, so the attacker
    // from table 1 is grabbed as well.
    EXPECT_EQ(call("client.isCustomerGrabbed(2)"), "true");
    EXPECT_EQ(call("client.isCustomerGrabbed(1)"), "true");
}

TEST_F(ClientTest, SpellFunctionsAnswerForTheLevelsSpells) {
    startLevel();
    ASSERT_EQ(run("client.createDinerTable(1, 4, 0, 'x', 1, 0) client.createDinerTable(2, 2, 0, 'x', 1, 0)"), "");
    // Two tables may be swapped even if their sizes differ, here 4 and 2. A table cannot be
    // swapped with itself or with one that does not exist.
    EXPECT_EQ(call("client.canSwapTables(1, 2)"), "true");
    EXPECT_EQ(call("client.canSwapTables(1, 1)"), "false");
    EXPECT_EQ(call("client.canSwapTables(1, 9)"), "false");
    // The level's own list is walked, so a spell added later is covered without a change here.
    // Each spell is asked directly and through the script, and the two answers have to agree.
    for (Spell* spell : level->state().spells) {
        float progress = -1.0f;
        const int32_t state = spell->state(&progress);
        // std::to_string writes a float zero as 0.000000, while Lua's tostring gives plain 0, so
        // zero is written out by hand.
        EXPECT_EQ(call("client.getSpellState('" + spell->name() + "')"),
                  std::to_string(state) + "|" + (progress == 0.0f ? "0" : std::to_string(progress)));
    }
    EXPECT_EQ(call("client.getSpellState('speed')"), "0|0");
    ASSERT_EQ(run("client.addSpellTask('speed')"), "");
    frame();
    // The extra parentheses make Lua keep only the first result, the state. The progress beside it
    // depends on how long the frame took and is left out.
    EXPECT_EQ(call("(client.getSpellState('speed'))"), "2");

    // Items the level knows take their rank; the lightning rod shows in Rollo's state.
    ASSERT_EQ(run("client.setItemRank('lightning_rod', 1, 0) client.setItemRank('shoes', 2, 1.5)"), "");
    // A level is running here, so the rank is accepted only because the level knows the item;
    // 'cape' was refused in the same situation further up.
    EXPECT_EQ(call("client.getItemRank('shoes')"), "2|1.5");
    // select(3, ...) drops state and table and starts at the field for the lightning rod, which is
    // 1 now that the item has a rank and was 0 in the test before.
    EXPECT_EQ(call("select(3, client.getRolloState())"), "1|''|''");
}

}  // namespace
