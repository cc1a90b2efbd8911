// A whole level played by a layer script in the real program: the script builds the level with
// the client library, clicks through it and answers the level's events the way content does
// (one frame later, as if an animation had played), until the level ends.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/game_runner.h"

using ZemTest::GameResult;
using ZemTest::GameRunner;

namespace {

const char* const kInit = R"(Preferences = { graphics = { fullScreen = false } }
startScreen = "level"
startGroup = 0
startLayer = 0
)";

// Customers: 1 (grump) at table 1 runs out of patience next to 2 (nun) at table 2, whom it
// dislikes, and starts a fight that Rollo breaks up; 3 (guest) comes through queue 1 and is
// seated at table 3, orders, eats, pays with a tip, and its table is cleaned.
const char* const kLevel = R"(
local pending = {}
local function later(f) pending[#pending + 1] = f end
local function send(...) local args = {...} later(function() core.sendEvent(unpack(args)) end) end
local function click(code) later(function() client.addClick(code) end) end

gui.attachHandler(-1, gui.EVENT_TYPE_FRAME_ENTER, function()
    local now = pending
    pending = {}
    for _, f in ipairs(now) do f() end
end)

local function record(id, ...)
    local fields = {}
    for i, v in ipairs({...}) do fields[i] = tostring(v) end
    core.log("EV " .. id .. ":" .. table.concat(fields, ","))
end

local function on(id, handler)
    gui.attachHandler(-1, id, function(_, ...)
        record(id, ...)
        if handler then handler(...) end
    end)
end

local function buildLevel()
    client.addCustomerTemplate("grump", "growls", "", 100, 0.3, 100, 100, 100, 10, 0.1, 100)
    client.addCustomerTemplate("nun", "prays", "", 100, 100, 100, 100, 100, 50, 100, 100)
    client.addCustomerTemplate("guest", "", "", 100, 100, 100, 100, 100, 80, 0.2, 0.4)
    client.setAttraction("grump", "nun", -0.5)
    client.initGame(1, 1, "diner", "evening", 200, 0, 0, 120)
    client.createQueue(1)
    for id = 1, 3 do client.createDinerTable(id, 4, 0, "", 1, 0) end
    client.addNeighbourTable(1, 2)
    client.createCustomer(1, "grump", 2, 0, -1, 1)
    client.createCustomer(2, "nun", 2, 0, -1, 2)
    client.createCustomer(3, "guest", 2, 0, 1, -1)
    client.changeGameState("GAME_STATE_LEVEL", 4)
end

on(client.EVENT_TYPE_GAME_STATE, function(name, state)
    if state == 1 then later(buildLevel) end
end)
on(client.EVENT_TYPE_LEVEL_ADD_DINER_TABLE)
on(client.EVENT_TYPE_LEVEL_ADD_CUSTOMER)
on(client.EVENT_TYPE_LEVEL_GAME_CLICK)
on(client.EVENT_TYPE_LEVEL_MOVE_CUSTOMER_TO_QUEUE)
on(client.EVENT_TYPE_LEVEL_REMOVE_CUSTOMER_FROM_QUEUE)
on(client.EVENT_TYPE_LEVEL_MOVE_CUSTOMER_TO_TABLE)
on(client.EVENT_TYPE_LEVEL_POINTS_CHANGE)
on(client.EVENT_TYPE_LEVEL_CUSTOMERS_FINISHED)
on(client.EVENT_TYPE_LEVEL_TABLES_FINISHED)
on(client.EVENT_TYPE_LEVEL_FIGHT_STOP)

on(client.EVENT_TYPE_LEVEL_GAME_EVENT, function(code, id)
    if code == client.GAME_EVENT_CUSTOMER_SPAWNED then
        click("q1f")
        click("t3")
    elseif code == client.GAME_EVENT_CUSTOMER_ORDERS and id == 3 then
        click("t3")
        click("ko")
    elseif code == client.GAME_EVENT_ORDER_READY then
        click("kf")
        click("t3")
    elseif code == client.GAME_EVENT_CUSTOMER_PAYING then
        click("t3")
    end
end)

-- The waiter walks in one frame.
on(client.EVENT_TYPE_LEVEL_WAITER_TASK_STATE_CHANGE, function(code)
    if code ~= "" and client.getWaiterState() == 1 then
        send(client.EVENT_TYPE_LEVEL_WAITER_TASK_ARRIVED, code)
    end
end)

on(client.EVENT_TYPE_LEVEL_CUSTOMER_CHANGE_SATISFACTION, function(id)
    send(client.EVENT_TYPE_LEVEL_CUSTOMER_EMOTION_FINISHED, id)
end)

on(client.EVENT_TYPE_LEVEL_CUSTOMER_LEAVING, function(id)
    send(client.EVENT_TYPE_LEVEL_CUSTOMER_LEFT, id)
    if id == 3 then click("t3") end
end)

on(client.EVENT_TYPE_LEVEL_CLEAN_TABLE, function(tableId)
    send(client.EVENT_TYPE_LEVEL_TABLE_CLEANED, tableId)
end)

on(client.EVENT_TYPE_LEVEL_FIGHT_START, function(attacker, victim)
    local _, _, _, _, victimTable = client.getCustomerState(victim)
    click("t" .. victimTable)
end)

on(client.EVENT_TYPE_LEVEL_ROLLO_JUMP, function() send(client.EVENT_TYPE_LEVEL_ROLLO_LANDED) end)
on(client.EVENT_TYPE_LEVEL_ROLLO_GRAB, function() send(client.EVENT_TYPE_LEVEL_ROLLO_GRABBED) end)
on(client.EVENT_TYPE_LEVEL_KICK_CUSTOMER, function(tableId, id)
    send(client.EVENT_TYPE_LEVEL_CUSTOMER_KICKED, id)
end)

-- The level stops (and pauses the game) right after announcing its end.
on(client.EVENT_TYPE_LEVEL_ENDED, function(code)
    later(function()
        core.log("RESULT " .. code .. " " .. table.concat({client.getScores()}, " ") .. " paused " ..
                 tostring(client.isGamePaused()))
        core.exitFramework()
    end)
end)
)";

// The "EV ..." lines of the log, without their time stamps.
std::vector<std::string> eventLines(const std::string& log) {
    std::vector<std::string> out;
    std::istringstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        const size_t at = line.find("EV ");
        if (at != std::string::npos) out.push_back(line.substr(at + 3));
    }
    return out;
}

// Each of the expected events appears, in this order (others may come between).
::testing::AssertionResult inOrder(const std::vector<std::string>& events, const std::vector<std::string>& expected) {
    size_t next = 0;
    for (const std::string& e : expected) {
        while (next < events.size() && events[next] != e) ++next;
        if (next == events.size()) return ::testing::AssertionFailure() << "\"" << e << "\" missing or out of order";
        ++next;
    }
    return ::testing::AssertionSuccess();
}

size_t countOf(const std::vector<std::string>& events, const std::string& e) {
    size_t n = 0;
    for (const std::string& x : events) n += x == e;
    return n;
}

TEST(ClientLevel, ALayerScriptPlaysALevelToItsEnd) {
    GameRunner game;
    game.writeContent("scripts/init.lua", kInit);
    game.writeContent("scripts/level.lua", kLevel);
    // A guard: the level ends after a few seconds; a run that does not end stops after a minute.
    const GameResult result = game.run({"--frames=3600"}, 120);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    const std::string log = game.logText();
    EXPECT_EQ(log.find("Error calling function"), std::string::npos) << log;
    EXPECT_EQ(log.find("Quitting after"), std::string::npos) << "the level never ended\n" << log;

    // End code 1 (tasks complete, 250 >= target 200); score, then service, tip, streak, pattern,
    // table match and penalty: three seatings 30, order 20, food 30, bill 40, cleaning 30, one tip.
    EXPECT_NE(log.find("RESULT 1 250 150 100 0 0 0 0 paused true"), std::string::npos) << log;

    const std::vector<std::string> events = eventLines(log);
    // Set-up: the menu state comes first, the level is built, then the level runs.
    EXPECT_TRUE(inOrder(events, {"100:GAME_STATE_MENU,1", "202:1,4,0,,1,0", "202:3,4,0,,1,0", "201:1,grump,2,0,-1,1",
                                 "201:3,guest,2,0,1,-1", "100:GAME_STATE_LEVEL,4"}));
    // The guest: spawned in queue 1, picked up with two clicks and seated at table 3, served, and
    // gone; the clean table ends the level.
    EXPECT_TRUE(inOrder(events, {"100:GAME_STATE_LEVEL,4",
                                 "400:3,1",
                                 "750:0,3",
                                 "207:",
                                 "207:",
                                 "401:3,1",
                                 "402:3,3",
                                 "750:1,3",
                                 "750:2,3",
                                 "500:t3",
                                 "700:0,3,-1,20",
                                 "500:ko",
                                 "750:10,2",
                                 "500:kf",
                                 "500:t3",
                                 "700:0,3,-1,30",
                                 "750:3,3",
                                 "750:4,3",
                                 "700:0,3,-1,40",
                                 "700:1,3,-1,100",
                                 "406:3",
                                 "603:3",
                                 "700:0,3,-1,30",
                                 "204:3",
                                 "205:1"}));
    // The fight: the grump attacks its neighbour, Rollo jumps to the victim's table, lands, grabs
    // both (victim's text first), throws them out and returns; nobody is penalised.
    EXPECT_TRUE(inOrder(events, {"803:1,2,3", "807:2,0", "809:prays,growls", "805:1,1,0", "805:2,2,1", "804:2", "406:2",
                                 "406:1", "807:-1,0", "205:1"}));
    EXPECT_EQ(countOf(events, "205:1"), 1u);
    for (const std::string& e : events) EXPECT_NE(e.rfind("700:5,", 0), 0u) << e;
}

}  // namespace
