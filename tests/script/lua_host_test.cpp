// The Lua host: states, script loading and search, protected calls, readers of globals.
#include "script/lua_host.h"

#include <OGRE/OgreException.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "base/app_state.h"
#include "lua_fixture.h"
#include "script/event_manager.h"
#include "script/framework_events.h"

using namespace Zem;
using ZemTest::LuaFixture;

namespace {

// Collects what the load failure events carry. The path and error are those of the latest event,
// while count adds up over a whole test. zero starts at -1, so a 0 in it must have come from an
// event.
struct LoadFailure {
    int count = 0;
    std::string path;
    std::string error;
    int32_t zero = -1;
};

// Works as the event callback with a LoadFailure as its user pointer. Path and error are copied
// into strings of the test's own, so they can be compared once runScript has returned.
bool recordLoadFailure(int32_t, void* data, void* user) {
    auto* out = static_cast<LoadFailure*>(user);
    const LoadFailedData* record = &eventData<EVENT_TYPE_LOAD_FAILED>(data);
    ++out->count;
    out->path = record->path;
    out->error = record->error;
    out->zero = record->zero;
    return false;
}

using LuaHost = LuaFixture;

TEST_F(LuaHost, StatesHaveTheSixStandardLibrariesAndThePackagePath) {
    EXPECT_EQ(eval("type(io)") + eval("type(os)"), "nilnil");
    for (const char* lib : {"string", "table", "math", "debug", "package", "core", "resource"}) {
        EXPECT_EQ(eval(std::string("type(") + lib + ")"), "table") << lib;
    }
    EXPECT_EQ(
        eval("package.path"),
        "./scripts/?;./scripts/?.lua;./scripts/?/init.lua;./scriptLib/?;./scriptLib/?.lua;./scriptLib/?/init.lua;");
    EXPECT_EQ(eval("package.cpath"), "");

    // Folders that were not found leave patterns relative to the working directory.
    appState().scriptsDir.clear();
    appState().scriptLibDir.clear();
    // With both folders empty each still adds its three patterns, now without a prefix, so the
    // same three appear twice.
    setPackagePath(L);
    EXPECT_EQ(eval("package.path"), "?;?.lua;?/init.lua;?;?.lua;?/init.lua;");
}

TEST_F(LuaHost, PerCallLibrariesAndUpvaluesReachTheirFunctions) {
    // Static because the library function keeps this address as its upvalue: the state is closed
    // in TearDown, after the locals of the test are gone.
    static int target = 42;
    static const luaL_Reg functions[] = {{"answer",
                                          [](lua_State* s) {
                                              lua_pushinteger(
                                                  s, *static_cast<int*>(lua_touserdata(s, lua_upvalueindex(1))));
                                              return 1;
                                          }},
                                         {nullptr, nullptr}};
    // The third member runs when the library is registered and adds a constant to the table named
    // by d->name, so ANSWER_ID ends up beside answer().
    static const LibraryDescriptor extra{"extra", functions, [](lua_State* s, const LibraryDescriptor* d, void*) {
                                             setLuaInteger(s, "ANSWER_ID", 7, d->name);
                                         }};
    registerLibrary(L, extra, &target);
    EXPECT_EQ(eval("extra.answer()"), "42");
    EXPECT_EQ(eval("extra.ANSWER_ID"), "7");

    // This state gets the library through the call that creates it. No target is passed along, so
    // only the constant is read. The fixture does not know this state, so the test closes it.
    lua_State* other = createLuaState({&extra});
    ASSERT_NE(other, nullptr);
    lua_getglobal(other, "extra");
    lua_getfield(other, -1, "ANSWER_ID");
    EXPECT_EQ(lua_tointeger(other, -1), 7);
    lua_close(other);
}

// A library that catches nothing itself: registration alone turns the engine's and the standard
// exceptions into Lua errors, while Lua's own errors and the upvalue reach the script as before.
TEST_F(LuaHost, EveryLibraryFunctionRunsGuarded) {
    static int target = 42;
    static const luaL_Reg functions[] = {
        {"engine", [](lua_State*) -> int { OGRE_EXCEPT(Ogre::Exception::ERR_ITEM_NOT_FOUND, "no such item", "test"); }},
        {"standard", [](lua_State*) -> int { throw std::runtime_error("out of range"); }},
        {"luaError", [](lua_State* s) { return luaL_error(s, "bad value %d", 7); }},
        {"argError", [](lua_State* s) { return static_cast<int>(luaL_checkinteger(s, 1)); }},
        // Calls its argument: an error raised in there must come out unchanged.
        {"call",
         [](lua_State* s) {
             lua_call(s, 0, 0);
             return 0;
         }},
        {"target",
         [](lua_State* s) {
             const void* pointer = lua_touserdata(s, lua_upvalueindex(1));
             // The library registered without a pointer gives a null one here; -1 tells that case
             // apart from the 42 behind the other.
             lua_pushinteger(s, pointer ? *static_cast<const int*>(pointer) : -1);
             return 1;
         }},
        {nullptr, nullptr}};
    // Both descriptors share one function array and differ only in the pointer passed to
    // registerLibrary, so a guard that took the place of the upvalue would show up in target().
    static const LibraryDescriptor withPointer{"thrower", functions, nullptr};
    static const LibraryDescriptor withoutPointer{"plain", functions, nullptr};
    registerLibrary(L, withPointer, &target);
    registerLibrary(L, withoutPointer);

    const struct {
        const char* call;
        const char* error;
    } cases[] = {
        {"thrower.engine()", "no such item"},
        {"plain.engine()", "no such item"},
        {"thrower.standard()", "out of range"},
        {"thrower.luaError()", "bad value 7"},
        {"thrower.argError('x')", "bad argument #1 to 'argError' (number expected, got string)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.call), c.error) << c.call;
    }
    // The error value is a table and e == t compares identity, so the guard must hand on the very
    // same object. Had it been turned into a message on the way, the second word would be false.
    EXPECT_EQ(eval("(function() local t = {} local ok, e = pcall(thrower.call, function() error(t) end) "
                   "return tostring(ok) .. ' ' .. tostring(e == t) end)()"),
              "false true");
    EXPECT_EQ(eval("thrower.target() .. ' ' .. plain.target()"), "42 -1");
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaHost, ASyntaxErrorIsLoggedOnceReportedAndTheCallerCarriesOn) {
    LoadFailure failure;
    addEventCallback(EVENT_TYPE_LOAD_FAILED, recordLoadFailure, &failure);
    writeContent("scripts/broken.lua", "x = = 1\n");

    EXPECT_FALSE(runScript("scripts\\broken.lua", L));

    EXPECT_TRUE(log.contains("** Loading script scripts/broken.lua"));
    ASSERT_EQ(failure.count, 1);
    EXPECT_EQ(failure.path, "scripts/broken.lua");
    EXPECT_NE(failure.error.find("unexpected symbol near '='"), std::string::npos) << failure.error;
    EXPECT_EQ(failure.zero, 0);
    EXPECT_EQ(log.count(failure.error), 1u);
    EXPECT_EQ(lua_gettop(L), 0);

    writeContent("scripts/good.lua", "loaded = 'yes'\nreturn 1, 2, 3\n");
    EXPECT_TRUE(runScript("scripts/good.lua", L));
    EXPECT_EQ(eval("loaded"), "yes");
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaHost, RunErrorsCarryATracebackAndMissingFilesAreReported) {
    LoadFailure failure;
    addEventCallback(EVENT_TYPE_LOAD_FAILED, recordLoadFailure, &failure);
    writeContent("scripts/fails.lua", "local function inner() error('boom') end\ninner()\n");
    EXPECT_FALSE(runScript("scripts/fails.lua", L));
    EXPECT_NE(failure.error.find("boom"), std::string::npos);
    EXPECT_NE(failure.error.find("stack traceback:"), std::string::npos);

    EXPECT_FALSE(runScript("scripts/absent.lua", L));
    EXPECT_EQ(failure.count, 2);
    EXPECT_EQ(failure.path, "scripts/absent.lua");
    EXPECT_NE(failure.error.find("cannot open"), std::string::npos) << failure.error;
}

TEST_F(LuaHost, WithoutAStateTheScriptIsReportedAsFailed) {
    LoadFailure failure;
    addEventCallback(EVENT_TYPE_LOAD_FAILED, recordLoadFailure, &failure);
    setMainLuaState(nullptr);
    EXPECT_FALSE(runScript("scripts/init.lua"));
    EXPECT_EQ(failure.count, 1);
}

TEST_F(LuaHost, RunScriptUsesTheMainStateByDefault) {
    writeContent("scripts/init.lua", "fromMain = true\n");
    setMainLuaState(L);
    EXPECT_TRUE(runScript("scripts/init.lua"));
    // The main state is cleared again before TearDown closes L, so the host is not left with a
    // pointer to a closed state.
    setMainLuaState(nullptr);
    EXPECT_EQ(eval("fromMain"), "true");
}

TEST_F(LuaHost, IncludePrefersTheScriptLibraryAndRequireTheScriptsFolder) {
    writeContent("scripts/dup.lua", "which = 'scripts'\n");
    writeContent("scriptLib/dup.lua", "which = 'scriptLib'\n");
    writeContent("scripts/only.lua", "which = 'only'\n");

    EXPECT_EQ(findScript("dup.lua"), "./scriptLib/dup.lua");
    EXPECT_EQ(findScript("only.lua"), "./scripts/only.lua");
    // Neither folder has this file, so the answer is the place it would have in the scripts
    // folder, with the backslash turned into a slash.
    EXPECT_EQ(findScript("sub\\none.lua"), "./scripts/sub/none.lua");

    // Both files set the same global, so its value tells which one ran. include goes to the script
    // library first, while require follows package.path, where ./scripts stands first.
    EXPECT_EQ(run("core.include('dup.lua')"), "");
    EXPECT_EQ(eval("which"), "scriptLib");
    EXPECT_EQ(run("require('dup')"), "");
    EXPECT_EQ(eval("which"), "scripts");
    EXPECT_EQ(eval("core.findScript('dup.lua')"), "./scriptLib/dup.lua");
}

TEST_F(LuaHost, ProtectedCallsLogTheErrorAndLeaveTheStackAsFound) {
    ASSERT_EQ(run("function fails(x) error('bad ' .. x) end\nfunction sum(a, b) return a + b, 'ok' end"), "");
    lua_pushinteger(L, 99);  // something of the caller's, below the call

    // The function goes on the stack first and its argument after it; callLuaFunction takes both
    // off. On failure no message is left either, so only the 99 remains.
    lua_getglobal(L, "fails");
    lua_pushstring(L, "input");
    EXPECT_FALSE(callLuaFunction(L, 1));
    EXPECT_TRUE(log.containsText("Error calling function [string"));
    EXPECT_TRUE(log.containsText("bad input"));
    EXPECT_TRUE(log.containsText("stack traceback:"));
    ASSERT_EQ(lua_gettop(L), 1);

    lua_getglobal(L, "sum");
    lua_pushinteger(L, 2);
    lua_pushinteger(L, 3);
    ASSERT_TRUE(callLuaFunction(L, 2, 2));
    ASSERT_EQ(lua_gettop(L), 3);
    EXPECT_EQ(lua_tointeger(L, 2), 5);
    EXPECT_STREQ(lua_tostring(L, 3), "ok");
    EXPECT_EQ(lua_tointeger(L, 1), 99);
}

TEST_F(LuaHost, ProtectedCallsSurviveAScriptThatRemovedTheTraceback) {
    // Lua code can no longer reach debug.traceback after this, and neither can a host that looks
    // it up by name. The message has to be logged all the same.
    ASSERT_EQ(run("debug = nil\nfunction fails() error('still reported') end"), "");
    lua_getglobal(L, "fails");
    EXPECT_FALSE(callLuaFunction(L, 0));
    EXPECT_TRUE(log.containsText("still reported"));
    EXPECT_EQ(lua_gettop(L), 0);
}

// One row runs a script that sets a global and reads it with the reader named by kind. The
// expected value is text, so that four result types fit one table.
struct GlobalCase {
    const char* script;
    const char* kind;  // which reader
    std::string expected;
    const char* logged;  // "" for nothing
};

TEST_F(LuaHost, GlobalReadersGiveTheValueOrTheDefault) {
    // A nil global gives the default without a log line; a value of the wrong type gives the
    // default with one. Some conversions count as valid: 3.9 is cut to 3 and the number 12 reads
    // as "12", but 1 is no boolean.
    const GlobalCase cases[] = {
        {"startLayer = 'two'", "number", "0", "Expected number!"},
        {"startLayer = 3", "number", "3", ""},
        {"startLayer = 3.9", "number", "3", ""},
        {"startLayer = nil", "number", "0", ""},
        {"startScreen = 'menu'", "string", "menu", ""},
        {"startScreen = 12", "string", "12", ""},
        {"startScreen = {}", "string", "default", "Expected string!"},
        {"scale = 0.5", "float", "0.5", ""},
        {"scale = true", "float", "1", "Expected float!"},
        {"fullScreen = true", "bool", "1", ""},
        {"fullScreen = 1", "bool", "0", "Expected boolean!"},
        {"fullScreen = nil", "bool", "0", ""},
    };
    for (const GlobalCase& c : cases) {
        SCOPED_TRACE(c.script);
        log.clear();
        ASSERT_EQ(run(c.script), "");
        // The global's name is the text before the first space: "startLayer = 'two'" gives
        // startLayer.
        const std::string name = std::string(c.script).substr(0, std::string(c.script).find(' '));
        std::string value;
        if (std::string(c.kind) == "number") value = std::to_string(getLuaGlobalNumber(name.c_str(), 0, L));
        if (std::string(c.kind) == "string") value = getLuaGlobalString(name.c_str(), "default", L);
        if (std::string(c.kind) == "float") {
            const float f = getLuaGlobalFloat(name.c_str(), 1.0f, L);
            // 0.5 and 1 are exact in a float, so comparing with == is reliable here. A value that
            // is neither shows as "other" and fails the row.
            value = f == 0.5f ? "0.5" : f == 1.0f ? "1" : "other";
        }
        if (std::string(c.kind) == "bool") value = getLuaGlobalBool(name.c_str(), false, L) ? "1" : "0";
        EXPECT_EQ(value, c.expected);
        if (*c.logged) {
            EXPECT_TRUE(log.contains(c.logged));
        } else {
            EXPECT_TRUE(log.lines().empty());
        }
        EXPECT_EQ(lua_gettop(L), 0);
    }
}

// Content often makes _G strict; the host's reads and writes of globals must not run its metamethods
// (outside a protected call they would panic). Run under lua_cpcall so a raised error shows as a status.
TEST_F(LuaHost, AStrictGlobalTableNeverRaisesFromTheHost) {
    // The metatable is set last: once __newindex raises, the chunk could no longer create
    // startLayer or fails.
    ASSERT_EQ(run("startLayer = 4\n"
                  "function fails() error('reported') end\n"
                  "setmetatable(_G, {__index = function(_, n) error('undeclared global ' .. n, 2) end,\n"
                  "                  __newindex = function(_, n) error('assignment to ' .. n, 2) end})"),
              "");
    writeContent("scripts/ok.lua", "return 1");
    // lua_cpcall takes a plain function, so the lambda cannot capture the fixture and reaches its
    // log through this static pointer. It is assigned apart from its declaration because a static
    // initializer runs only once.
    static ZemTest::LogCapture* logged = nullptr;
    logged = &log;
    const int status = lua_cpcall(
        L,
        [](lua_State* s) -> int {
            // The startLayer line reads a real global; the other value readers ask for undeclared
            // names and must return the default they are given, without waking __index.
            EXPECT_EQ(getLuaGlobalString("plugins", "GL", s), "GL");
            EXPECT_EQ(getLuaGlobalNumber("startLayer", 0, s), 4);
            EXPECT_EQ(getLuaGlobalNumber("startGroup", 7, s), 7);
            EXPECT_EQ(getLuaGlobalFloat("SPELL_SPEED_TIME", 2.5f, s), 2.5f);
            EXPECT_FALSE(getLuaGlobalBool("fullScreen", false, s));
            std::vector<std::string> out;
            EXPECT_FALSE(getLuaTableStrings("plugins", out, s));
            setLuaInteger(s, "ANSWER", 42);
            setLuaString(s, "NAME", "x", "core");
            EXPECT_TRUE(runScript("scripts/ok.lua", s));
            lua_pushstring(s, "fails");
            lua_rawget(s, LUA_GLOBALSINDEX);
            EXPECT_FALSE(callLuaFunction(s, 0));
            EXPECT_TRUE(logged->containsText("reported"));
            return 0;
        },
        nullptr);
    EXPECT_EQ(status, 0) << lua_tostring(L, -1);
    EXPECT_EQ(eval("rawget(_G, 'ANSWER')"), "42");
    EXPECT_EQ(eval("core.NAME"), "x");
}

TEST_F(LuaHost, OptionalBooleanCountsOnlyRealBooleans) {
    lua_pushboolean(L, 0);
    lua_pushboolean(L, 1);
    lua_pushinteger(L, 1);
    lua_pushstring(L, "true");
    // Index 1 holds a real false, which wins over the default true. The number 1 and the string
    // "true" do not count as true, and index 9 lies beyond the top of the stack, so the default is
    // returned.
    EXPECT_FALSE(getLuaOptionalBool(L, 1, true));
    EXPECT_TRUE(getLuaOptionalBool(L, 2, false));
    EXPECT_FALSE(getLuaOptionalBool(L, 3, false));
    EXPECT_FALSE(getLuaOptionalBool(L, 4, false));
    EXPECT_TRUE(getLuaOptionalBool(L, 9, true));  // none
}

TEST_F(LuaHost, TableStringsFillOneSlotPerValueOneLevelDeep) {
    ASSERT_EQ(run("plugins = { 'RenderSystem_GL', { 'A', 'B' }, 'Plugin_Octree' }"), "");
    std::vector<std::string> out;
    EXPECT_TRUE(getLuaTableStrings("plugins", out, L));
    EXPECT_EQ(out, (std::vector<std::string>{"RenderSystem_GL", "A", "B", "Plugin_Octree"}));

    ASSERT_EQ(run("mixed = { 'a', true, 3, { {} , 'x' } }"), "");
    // The vector starts with markers so that skipped slots show. true and the inner {} are not
    // text, so s2 and s4 stay, while 3 is stored as "3" and 'x' lands in the fifth slot.
    std::vector<std::string> kept{"s1", "s2", "s3", "s4", "s5"};
    EXPECT_TRUE(getLuaTableStrings("mixed", kept, L));
    EXPECT_EQ(kept, (std::vector<std::string>{"a", "s2", "3", "s4", "x"}));
    EXPECT_EQ(eval("mixed[3]"), "3");  // the number itself was not turned into a string

    EXPECT_FALSE(getLuaTableStrings("missing", out, L));
    EXPECT_TRUE(log.contains("[C++] : ( Zem::getLuaTableStrings ) Expected table!"));
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaHost, LengthReaderEvaluatesTheExpression) {
    ASSERT_EQ(run("levels = { {1, 2, 3}, {} }"), "");
    // The argument is evaluated as Lua, so an index or a string literal works as well as a name.
    // For a nil value the length operator raises; the error is logged and the result is 0.
    EXPECT_EQ(getLuaLength("levels", L), 2);
    EXPECT_EQ(getLuaLength("levels[1]", L), 3);
    EXPECT_EQ(getLuaLength("'four'", L), 4);
    EXPECT_EQ(getLuaLength("nothing", L), 0);
    EXPECT_TRUE(log.containsText("attempt to get length"));
    EXPECT_EQ(lua_gettop(L), 0);
}

}  // namespace
