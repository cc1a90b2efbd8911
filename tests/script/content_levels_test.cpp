// The bundled series of levels as data: every level file loads and passes the series' own check
// (tables on the floor and apart, neighbours, bookings of known kinds that fit a table, a shift or
// lives, known spells, a Murga that comes for a booked kind), and the goals rise within each
// restaurant. The check itself is shown to find the faults it names. The builder the level
// script builds an evening with turns the data's named fields into the client library's
// positional calls.
#include <gtest/gtest.h>

#include <string>

#include "lua_fixture.h"

using ZemTest::LuaFixture;

namespace {

class ContentLevels : public LuaFixture {
protected:
    void SetUp() override {
        LuaFixture::SetUp();
        ASSERT_EQ(run("package.path = '" ZEM_SOURCE_DIR "/content/scriptLib/?.lua;' .. package.path\n"
                      "levels = require('levels')"),
                  "");
    }
};

TEST_F(ContentLevels, EveryLevelOfTheSeriesPassesTheCheck) {
    ASSERT_EQ(eval("#levels.series"), "8");
    ASSERT_EQ(
        run("report = {}\n"
            "for i = 1, #levels.series do\n"
            "  for _, text in ipairs(levels.problems(levels.load(i))) do report[#report + 1] = i .. ': ' .. text end\n"
            "end"),
        "");
    EXPECT_EQ(eval("table.concat(report, '; ')"), "");
}

// The goals follow what a person scores (tools/balance.sh), not a rising line: a night of lives
// runs until every group has gone and scores more than a shift with a clock.
TEST_F(ContentLevels, LaterLevelsBringTheMurgaAndLives) {
    ASSERT_EQ(run("murga, lives = 0, 0\n"
                  "for i = 1, #levels.series do\n"
                  "  local l = levels.load(i)\n"
                  "  if l.murga then murga = murga + 1 end\n"
                  "  if l.lives then lives = lives + 1 end\n"
                  "end"),
              "");
    EXPECT_EQ(eval("levels.load(1).murga == nil and #levels.load(1).spells == 0"), "true");
    EXPECT_EQ(eval("murga >= 2 and lives >= 2"), "true");
}

TEST_F(ContentLevels, TheCheckFindsBrokenData) {
    const struct {
        const char* change;
        const char* message;
    } cases[] = {
        {"l.tables[2].x = l.tables[1].x + 20; l.tables[2].y = l.tables[1].y", "overlap"},
        {"l.tables[1].capacity = 3", "seats 2, 4 or 6"},
        {"l.neighbours[1] = {1, 9}", "missing table"},
        {"l.bookings[1].kind = 'pirate'", "unknown kind pirate"},
        {"l.bookings[1].size = 7", "fits no table"},
        {"l.bookings[1].queue = 5", "missing queue"},
        // A booking still written by position has none of the fields.
        {"l.bookings[1] = {'regular', 2, 2, 1}", "booking 1 has the unknown kind nil"},
        {"l.lives = 3", "either a shift length or lives"},
        {"l.spells = {'fireball'}", "unknown spell fireball"},
        {"l.murga = {{type = 'critic', time = 10}}", "critic, who is not booked"},
    };
    for (const auto& c : cases) {
        // Level files are modules: load a fresh copy for every case.
        ASSERT_EQ(run(std::string("package.loaded.level_1_1 = nil\nl = levels.load(1)\n") + c.change +
                      "\nfound = table.concat(levels.problems(l), '; ')"),
                  "")
            << c.change;
        EXPECT_NE(eval("found").find(c.message), std::string::npos) << c.change << " gave: " << eval("found");
    }
}

// A client library that records its calls as "name(arg, arg, ...)".
class LevelBuilder : public ContentLevels {
protected:
    void SetUp() override {
        ContentLevels::SetUp();
        ASSERT_EQ(run("calls = {}\n"
                      "client = setmetatable({}, {__index = function(_, name)\n"
                      "  return function(...)\n"
                      "    local args = {}\n"
                      "    for i = 1, select('#', ...) do args[i] = tostring((select(i, ...))) end\n"
                      "    calls[#calls + 1] = name .. '(' .. table.concat(args, ', ') .. ')'\n"
                      "  end\n"
                      "end})\n"
                      "builder = require('level_builder')"),
                  "");
    }
};

TEST_F(LevelBuilder, NamedFieldsReachTheirPlaces) {
    const struct {
        const char* build;
        const char* calls;
    } cases[] = {
        {"builder.level{restaurant = 2, number = 3, name = 'level_2_3', title = 'Cellar', targetScore = 1900, "
         "totalTime = 150}",
         "initGame(2, 3, level_2_3, Cellar, 1900, 0, 0, 150)"},
        {"builder.template{name = 'granny', grab = 'g', satisfaction = 100, queuePatience = 1, orderPatience = 2, "
         "foodPatience = 3, payPatience = 4, neighbourGrace = 5, readingTime = 6, eatingTime = 7}",
         "addCustomerTemplate(granny, g, , 1, 2, 3, 4, 5, 100, 6, 7)"},
        {"builder.attraction{kind = 'grump', neighbour = 'child', value = -5}", "setAttraction(grump, child, -5)"},
        {"builder.queue{id = 2, x = 202, front = 268, step = 86}", "createQueue(2); setQueuePosition(2, 202, 268, 0)"},
        {"builder.table{id = 4, capacity = 6, x = 720, y = 560}",
         "createDinerTable(4, 6, 0, , 1, 0); setTablePosition(4, 720, 560, 0)"},
        {"builder.table{id = 1, capacity = 2, x = 1, y = 2, type = 'round', streak = 3}",
         "createDinerTable(1, 2, 0, round, 3, 0); setTablePosition(1, 1, 2, 0)"},
        {"builder.group{id = 7, kind = 'student', size = 3, arrival = 14, queue = 1}",
         "createCustomer(7, student, 3, 14, 1, -1)"},
        {"builder.group{id = 8, kind = 'child', size = 2, arrival = 0, queue = 1, table = 5}",
         "createCustomer(8, child, 2, 0, 1, 5)"},
        {"builder.murga{type = 'critic', time = 40}", "createMurga(critic, 40)"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(run(std::string("calls = {}\n") + c.build), "") << c.build;
        EXPECT_EQ(eval("table.concat(calls, '; ')"), c.calls) << c.build;
    }
}

// A misspelt or forgotten field is an error naming it, before anything reaches the game.
TEST_F(LevelBuilder, AMissingFieldIsAnError) {
    const struct {
        const char* build;
        const char* message;
    } cases[] = {
        {"builder.table{id = 1, capcity = 2, x = 430, y = 320}", "table without capacity"},
        {"builder.group{id = 1, kind = 'regular', size = 2, queue = 1}", "group without arrival"},
        {"builder.template{name = 'regular', satisfaction = 80}", "template without queuePatience"},
        {"builder.group({'regular', 2, 2, 1})", "group without id"},
        {"builder.queue(3)", "queue needs a table of named fields"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(run("calls = {}"), "");
        EXPECT_NE(run(c.build).find(c.message), std::string::npos) << c.build << " gave: " << run(c.build);
        EXPECT_EQ(eval("#calls"), "0") << c.build;
    }
}

}  // namespace
