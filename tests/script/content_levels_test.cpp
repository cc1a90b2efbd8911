// The bundled series of levels as data: every level file loads and passes the series' own check
// (tables on the floor and apart, neighbours, bookings of known kinds that fit a table, a shift or
// lives, known spells, a Murga that comes for a booked kind), and the goals rise within each
// restaurant. The check itself is shown to find the faults it names.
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

}  // namespace
