/*
 * Tests the navmesh functions as Lua scripts see them: their results, how many there are, and what
 * they log. Each test sends short chunks through run, which turns the results into one line of
 * text to compare. The graph belongs to the process and not to a Lua state, so the fixture deletes
 * it before and after each test. Scripts must call navmesh.create before the other functions have
 * a graph to work on.
 */
#include "navigation/navmesh_lib.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "navigation/nav_mesh.h"
#include "script/lua_host.h"
#include "support/test_support.h"

using namespace Zem;

namespace {

// Runs a chunk and returns its results as text joined by commas ("nil", "true", numbers as Lua
// prints them), or "error: <message>" when it raises.
std::string run(lua_State* L, const std::string& code) {
    // The results are whatever lies above this height, and both exits go back to it, so chunks
    // leave nothing on the stack. A chunk that fails to compile is not called; its message is on
    // top just as after a failed call.
    const int base = lua_gettop(L);
    if (luaL_loadstring(L, code.c_str()) != 0 || lua_pcall(L, 0, LUA_MULTRET, 0) != 0) {
        std::string message = std::string("error: ") + lua_tostring(L, -1);
        lua_settop(L, base);
        return message;
    }
    std::string out;
    for (int i = base + 1; i <= lua_gettop(L); ++i) {
        if (i > base + 1) out += ",";
        if (lua_isnil(L, i))
            out += "nil";
        else if (lua_isboolean(L, i))
            out += lua_toboolean(L, i) ? "true" : "false";
        else
            out += lua_tostring(L, i);
    }
    lua_settop(L, base);
    return out;
}

class NavmeshLibrary : public testing::Test {
protected:
    void SetUp() override {
        // A graph left behind by another test would hide the answers given when there is none.
        deleteNavMesh();
        L = createLuaState({&navmeshLibrary});
        ASSERT_NE(L, nullptr);
    }
    void TearDown() override {
        lua_close(L);
        deleteNavMesh();
    }
    // The L path: nodes 0 (0,0), 1 (10,0, radius r1), 2 (10,10), edges 0-1 and 1-2.
    void buildLPath(const char* r1 = "0") {
        ASSERT_EQ(
            run(L, std::string("navmesh.create() return navmesh.addNode(0, 0, 0, 0), navmesh.addNode(10, 0, 0, ") + r1 +
                       "), navmesh.addNode(10, 10, 0, 0)"),
            "0,1,2");
        // select('#', ...) counts results, which tells a function that returns nothing (0) from
        // one that returns nil (1).
        ASSERT_EQ(run(L, "return select('#', navmesh.addEdge(0, 1)), select('#', navmesh.addEdge(1, 2))"), "0,0");
    }
    lua_State* L = nullptr;
};

TEST_F(NavmeshLibrary, EveryFunctionWithoutAGraphLogsAndAnswersNil) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"navmesh.addNode(1, 2, 3, 4)", "addNode"}, {"navmesh.addEdge(0, 1)", "addEdge"},
        {"navmesh.findPath(0, 1)", "findPath"},     {"navmesh.execPath(1, 1)", "execPath"},
        {"navmesh.getDXDY()", "getDXDY"},
    };
    for (const auto& [call, name] : cases) {
        SCOPED_TRACE(call);
        ZemTest::LogCapture log;
        // The chunk makes the call twice, once to count its results and once to show them, hence
        // two log lines below.
        EXPECT_EQ(run(L, "return select('#', " + call + "), " + call), "1,nil");
        EXPECT_EQ(log.count("Error: Calling navmesh." + name + " without navmesh"), 2u);
    }
    // delete without a graph is harmless; create then delete leaves no graph
    EXPECT_EQ(run(L, "navmesh.delete() navmesh.create() navmesh.delete() return navmesh.getDXDY()"), "nil");
    EXPECT_EQ(currentNavMesh(), nullptr);
}

TEST_F(NavmeshLibrary, FindsAndWalksAPath) {
    buildLPath();
    EXPECT_EQ(run(L, "return navmesh.findPath(0, 2)"), "true");
    EXPECT_EQ(run(L, "return navmesh.getDXDY()"), "10,0");
    // The results are remaining time, x, y, z and node. Here 10 * 0.5 covers 5 of the 10 units to
    // node 1. The next call needs 0.5 for the other 5 and hands back the rest of its time.
    EXPECT_EQ(run(L, "return navmesh.execPath(10, 0.5)"), "0,5,0,0,-1");
    EXPECT_EQ(run(L, "return navmesh.execPath(10, 1)"), "0.5,10,0,0,1");
    EXPECT_EQ(run(L, "return navmesh.getDXDY()"), "0,10");
    EXPECT_EQ(run(L, "return navmesh.execPath(100, 1)"), "0,10,10,0,2");
    ZemTest::LogCapture log;
    EXPECT_EQ(run(L, "return select('#', navmesh.execPath(100, 1))"), "0");
    EXPECT_TRUE(log.contains("Warning: Calling navmesh.exePath on empty path"));
}

TEST_F(NavmeshLibrary, RoundedCorner) {
    buildLPath("5");
    EXPECT_EQ(run(L, "navmesh.findPath(0, 2) return navmesh.getDXDY()"), "5,0");
    EXPECT_EQ(run(L, "return navmesh.execPath(5, 1)"), "0,5,0,0,1");
    // From (5, 0) to (10, 5) is about 7.07, a little more than the budget of 7. The arrival
    // tolerance covers the gap, and the remaining time comes out as 0 instead of negative.
    EXPECT_EQ(run(L, "return navmesh.execPath(7, 1)"), "0,10,5,0,-1");
}

TEST_F(NavmeshLibrary, FailedSearchesLogAndAnswerFalse) {
    buildLPath();
    run(L, "navmesh.addNode(50, 50, 0, 0)");
    struct Case {
        const char* call;
        std::vector<std::string> lines;
    };
    // A bad index gives two lines in this order: the mesh names the index, then the library
    // reports the missing path. Node 3 exists but has no edges, so only the second line appears.
    const std::vector<Case> cases = {
        {"navmesh.findPath(0, 3)", {"Error: navmesh.findPath did not return a path"}},
        {"navmesh.findPath(4, 0)",
         {"Error: calling findPath with start index out of bound 4.", "Error: navmesh.findPath did not return a path"}},
        {"navmesh.findPath(0, -1)",
         {"Error: calling findPath with end index out of bound -1.", "Error: navmesh.findPath did not return a path"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        ZemTest::LogCapture log;
        EXPECT_EQ(run(L, std::string("return ") + c.call), "false");
        EXPECT_EQ(log.lines(), c.lines);
    }
    ZemTest::LogCapture log;
    // A refused edge returns nothing, just like an accepted one, so a script can tell them apart
    // only by the log.
    EXPECT_EQ(run(L, "return select('#', navmesh.addEdge(0, 9))"), "0");
    EXPECT_TRUE(log.contains("Error: calling addEdge with index out of bound 9"));
}

TEST_F(NavmeshLibrary, WrongArgumentTypesRaise) {
    run(L, "navmesh.create()");
    for (const char* call : {"navmesh.addNode(1, 2, 'z', 4)", "navmesh.addEdge(0)", "navmesh.findPath('a', 1)",
                             "navmesh.execPath(nil, 1)"}) {
        SCOPED_TRACE(call);
        EXPECT_NE(run(L, call).find("bad argument"), std::string::npos);
    }
    // numbers given as strings convert as everywhere in Lua
    EXPECT_EQ(run(L, "return navmesh.addNode('1', 2, 3, 4)"), "0");
}

TEST_F(NavmeshLibrary, OneGraphSharedByAllStatesAndRenewedByCreate) {
    lua_State* other = createLuaState({&navmeshLibrary});
    ASSERT_NE(other, nullptr);
    buildLPath();
    EXPECT_EQ(run(other, "return navmesh.addNode(20, 10, 0, 0)"), "3");
    EXPECT_EQ(run(other, "navmesh.addEdge(2, 3) return navmesh.findPath(0, 3)"), "true");
    EXPECT_EQ(run(L, "return navmesh.execPath(10, 1)"), "0,10,0,0,1");
    // Numbering from 0 again shows a new graph. The first state sees it at once: its walk has no
    // path left and returns nothing, and the direction is 0,0.
    EXPECT_EQ(run(other, "navmesh.create() return navmesh.addNode(0, 0, 0, 0)"), "0");
    EXPECT_EQ(run(L, "return select('#', navmesh.execPath(100, 1)), navmesh.getDXDY()"), "0,0,0");
    lua_close(other);
}

}  // namespace
