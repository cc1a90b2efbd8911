// The bundled content's save-slot store (scriptLib/progress.lua) on the real core library: the
// save format read back, the files it refuses, and which file the backup keeps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "base/app_state.h"
#include "lua_fixture.h"

namespace {

class ProgressStore : public ZemTest::LuaFixture {
protected:
    void SetUp() override {
        LuaFixture::SetUp();
        const char* old = std::getenv("XDG_DATA_HOME");
        hadData_ = old != nullptr;
        oldData_ = old ? old : "";
        setenv("XDG_DATA_HOME", data.path().c_str(), 1);
        Zem::setApplicationNames("Progress Test", "Zem Tests");
        for (const char* lib : {"progress", "shop_catalogue"})
            writeContent(std::string("scriptLib/") + lib + ".lua",
                         ZemTest::readFile(std::string(ZEM_SOURCE_DIR) + "/content/scriptLib/" + lib + ".lua"));
        // seal(fields): a save file of these field lines with the right header and checksum.
        // The preferences of this run (the real ones live in the program's main Lua state), and
        // a game state that takes what progress.apply gives it.
        ASSERT_EQ(run("local prefs = {}\n"
                      "preferences = {writePref = function(k, v) prefs[k] = v return true end,\n"
                      "               readPref = function(k) return prefs[k] end}\n"
                      "client = setmetatable({}, {__index = function() return function() end end})"),
                  "");
        ASSERT_EQ(run("progress = require('progress')\n"
                      "function seal(fields) local body = 'gravelight save 1\\n' .. fields\n"
                      "  return body .. 'end ' .. progress.checksum(body) .. '\\n' end"),
                  "");
    }
    void TearDown() override {
        if (hadData_)
            setenv("XDG_DATA_HOME", oldData_.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        LuaFixture::TearDown();
    }
    std::string userFile(const std::string& name) { return data.file("ZemTests/ProgressTest/" + name); }

    ZemTest::TempDir data;

private:
    std::string oldData_;
    bool hadData_ = false;
};

// Every field survives, also a name with spaces, "%" and non-ASCII letters, and values that are
// not whole numbers. (Control characters are cleaned out of names: see below.)
TEST_F(ProgressStore, SaveTextReadsBackUnchanged) {
    ASSERT_EQ(run(R"(
        state = {name = "Ren\195\169e 100% Z", restaurant = 2, level = 3, cash = 1250, tutorialDone = true,
                 hints = "fight,streak",
                 items = {shoes = {rank = 2, value = 1.45}, lightning_rod = {rank = 1, value = 1}},
                 scores = {{world = 1, level = 1, values = {980, 3, 0.5, 0, -7, 12}},
                           {world = 2, level = 4, values = {1, 2, 3, 4, 5, 6}}}}
        back, problem = progress.decode(progress.encode(state))
    )"),
              "");
    ASSERT_EQ(eval("problem"), "nil");
    EXPECT_EQ(eval("back.name == state.name"), "true");
    EXPECT_EQ(eval("back.restaurant .. ' ' .. back.level .. ' ' .. back.cash"), "2 3 1250");
    EXPECT_EQ(eval("back.tutorialDone"), "true");
    EXPECT_EQ(eval("back.hints"), "fight,streak");
    EXPECT_EQ(eval("back.items.shoes.rank .. ' ' .. back.items.shoes.value"), "2 1.45");
    EXPECT_EQ(eval("back.items.lightning_rod.rank"), "1");
    EXPECT_EQ(eval("#back.scores .. ' ' .. table.concat(back.scores[1].values, ',')"), "2 980,3,0.5,0,-7,12");
    EXPECT_EQ(eval("back.scores[2].world .. ' ' .. back.scores[2].level"), "2 4");
    // The name's bytes never reach the file as they are: one line per field.
    EXPECT_EQ(eval("select(2, progress.encode(state):gsub('\\n', ''))"), "12");  // 7 fields, 2 items, 2 scores, the end
}

TEST_F(ProgressStore, RefusesDamagedAndForeignText) {
    ASSERT_EQ(
        run("good = progress.encode({name = 'Ada', restaurant = 1, level = 2, cash = 300, items = {}, scores = {}})"),
        "");
    const struct {
        const char* text;
        const char* problem;
    } cases[] = {
        {"''", "damaged"},
        {"good:sub(1, #good - 5)", "damaged"},              // cut inside the closing line
        {"good:sub(1, good:find('end ') - 1)", "damaged"},  // cut before the closing line
        {"good:sub(1, 40)", "damaged"},                     // cut inside a field
        {"good:gsub('cash 300', 'cash 900')", "damaged"},   // a byte changed
        {"good:gsub('^gravelight save 1', 'gravelight save 7')", "newer"},
        {"'return os.exit(1)\\n'", "damaged"},  // code is data like any other
        // Sealed correctly, but values no game can have.
        {"seal('cash -5\\n')", "damaged"},
        {"seal('item shoes -1 1\\n')", "damaged"},
        {"seal('hints a;b\\n')", "damaged"},
        {"(function() local t = {} math.randomseed(7) for i = 1, 300 do t[i] = string.char(math.random(1, 255)) end "
         "return table.concat(t) end)()",
         "damaged"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(eval(std::string("select(2, progress.decode(") + c.text + "))"), c.problem) << c.text;
        EXPECT_EQ(eval(std::string("progress.decode(") + c.text + ")"), "nil") << c.text;
    }
}

// Files sealed correctly (as one edited by hand would be) whose values no game can have are
// refused whole: a value that is not a number, not finite, out of its range, or a line with too
// few or too many values. (A hole in a list of six passed a length check before.)
TEST_F(ProgressStore, RefusesSealedFilesWithValuesNoGameHas) {
    const char* fields[] = {
        "score 1 1 x 1 1 1 1 1",
        "score 1 1 inf 1 1 1 1 1",
        "score 1 1 1 1 nan 1 1 1",
        "score 1 1 1e308 1 1 1 1 1",
        "score 1 1 1 1 1 1 1",
        "score 1 1 1 1 1 1 1 1 1",
        "score 0 1 1 1 1 1 1 1",
        "score 1 1.5 1 1 1 1 1 1",
        "cash 1000000000",
        "cash 2147483000",
        "cash -1",
        "cash 12 13",
        "level 0",
        "restaurant 11",
        "item shoes 1 inf",
        "item shoes 1",
        "item shoes x 1.2",
        "tutorial 2",
        "name a b",
    };
    for (const char* field : fields) {
        const std::string text = std::string("seal('name Ada\\n") + field + "\\n')";
        EXPECT_EQ(eval("select(2, progress.decode(" + text + "))"), "damaged") << field;
    }
    // The largest values the limits allow still read.
    EXPECT_EQ(eval("progress.decode(seal('cash 999999999\\nscore 10 999 9999999 1 3 -9999999 0 0\\n')).cash"),
              "999999999");
}

// Whatever the game state holds, the save written of it reads back: numbers beyond the limits
// are kept to them (cash that would not fit 32 bits, infinite and huge scores), the name is
// cleaned as the name entry cleans what is typed.
TEST_F(ProgressStore, NeverWritesWhatItWouldRefuse) {
    ASSERT_EQ(run(R"(
        state = {name = "A\7\nB" .. string.rep("w", 10000), restaurant = 1e9, level = -3, cash = 2^31 + 5,
                 items = {shoes = {rank = 1, value = 0/0}},
                 scores = {{world = 1, level = 1, values = {1e308, -1e308, 1/0, -1/0, 0/0, 3}}}}
        back, problem = progress.decode(progress.encode(state))
    )"),
              "");
    ASSERT_EQ(eval("problem"), "nil");
    EXPECT_EQ(eval("back.cash == progress.MAX_CASH"), "true");
    EXPECT_EQ(eval("back.restaurant .. ' ' .. back.level"), "10 1");
    EXPECT_EQ(eval("table.concat(back.scores[1].values, ',')"), "9999999,-9999999,9999999,-9999999,-9999999,3");
    EXPECT_EQ(eval("back.name"), "AB" + std::string(14, 'w'));
    EXPECT_EQ(eval("progress.clampCash(progress.MAX_CASH + 1e6)"), "999999999");
}

// Values that load but would break play: items are kept to the shop's catalogue (a rank above
// the top is the top, the value is the rank's own), names are cleaned on load as on entry.
TEST_F(ProgressStore, LoadKeepsItemsToTheCatalogueAndCleansNames) {
    const struct {
        const char* field;
        const char* expression;
        const char* expected;
    } cases[] = {
        {"item shoes 1 0", "s.items.shoes.rank .. ' ' .. s.items.shoes.value", "1 1.2"},
        {"item shoes 1 -5", "s.items.shoes.value", "1.2"},
        {"item shoes 1000000000 9", "s.items.shoes.rank .. ' ' .. s.items.shoes.value", "3 1.75"},
        {"item lightning_rod 0 1", "s.items.lightning_rod.value", "0"},
        {"item unknown 1000000000 7", "s.items.unknown.rank .. ' ' .. s.items.unknown.value", "99 7"},
        {"name %07Ren%C3%A9e%0A%1B[2J", "s.name",
         "Ren\xC3\xA9"
         "e[2J"},
        {"name %FF%C3%28ok", "s.name", "(ok"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(run(std::string("s = progress.decode(seal('") + c.field + "\\n'))"), "") << c.field;
        EXPECT_EQ(eval(std::string("s and ") + c.expression), c.expected) << c.field;
    }
    ASSERT_EQ(run("s = progress.decode(seal('name ' .. string.rep('Q', 10000) .. '\\n'))"), "");
    EXPECT_EQ(eval("s.name"), std::string(16, 'Q'));
}

// The backup keeps the last save that read correctly; a damaged file in the slot is never copied
// over it, and the slot then reads as a fresh one.
TEST_F(ProgressStore, BackupKeepsTheLastGoodSave) {
    ASSERT_EQ(run("assert(progress.write(1, {name = 'Ada', cash = 100, items = {}, scores = {}}))"), "");
    ASSERT_EQ(run("assert(progress.write(1, {name = 'Ada', cash = 200, items = {}, scores = {}}))"), "");
    EXPECT_EQ(eval("progress.read(1).cash"), "200");
    EXPECT_EQ(eval("progress.decode(core.loadUserFile('slot1.bak')).cash"), "100");

    ZemTest::writeFile(userFile("slot1.sav"), "gravelight save 1\nname Ada\ncash 2");  // cut short
    EXPECT_EQ(eval("select(2, progress.read(1))"), "damaged");
    EXPECT_EQ(eval("progress.read(1).cash .. ' ' .. progress.read(1).name"), "0 ");
    EXPECT_TRUE(log.containsText("progress: slot1.sav is damaged; the slot starts fresh"));
    const std::string backup = ZemTest::readFile(userFile("slot1.bak"));
    // The fresh game is played (taken into the game state), then saved.
    ASSERT_EQ(run("progress.apply(progress.read(1), 1)"), "");
    ASSERT_EQ(run("assert(progress.write(1, {name = 'Bo', cash = 5, items = {}, scores = {}}))"), "");
    EXPECT_EQ(ZemTest::readFile(userFile("slot1.bak")), backup);
    EXPECT_EQ(eval("progress.read(1).name"), "Bo");

    EXPECT_EQ(eval("select(2, progress.read(2))"), "empty");
    ASSERT_EQ(run("progress.delete(1)"), "");
    EXPECT_EQ(eval("core.userFileExists('slot1.sav') or core.userFileExists('slot1.bak')"), "false");
}

// A slot that another copy of the game saved after this run read it is not replaced: the write
// fails with "changed" and the other copy's save stays. Once read again, it can be saved over.
TEST_F(ProgressStore, NeverReplacesASaveThisRunHasNotSeen) {
    ASSERT_EQ(run("assert(progress.write(1, {name = 'Ada', cash = 100, items = {}, scores = {}}))"), "");
    EXPECT_EQ(eval("progress.read(1).cash"), "100");
    const std::string other = ZemTest::readFile(userFile("slot1.sav"));
    ASSERT_EQ(run("theirs = progress.encode({name = 'Ada', cash = 900, items = {}, scores = {}})"), "");
    ZemTest::writeFile(userFile("slot1.sav"), eval("theirs"));
    EXPECT_EQ(eval("select(2, progress.write(1, {name = 'Ada', cash = 150, items = {}, scores = {}}))"), "changed");
    EXPECT_TRUE(log.containsText("progress: slot 1 was saved by another copy of the game; it is not replaced"));
    // Reading it to show it changes nothing; taking it into the game state does.
    EXPECT_EQ(eval("progress.read(1).cash"), "900");
    EXPECT_EQ(eval("select(2, progress.write(1, {name = 'Ada', cash = 150, items = {}, scores = {}}))"), "changed");
    ASSERT_EQ(run("progress.apply(progress.read(1), 1)"), "");
    EXPECT_EQ(eval("progress.write(1, {name = 'Ada', cash = 950, items = {}, scores = {}})"), "true");

    // A slot that was empty when this run looked is not taken over either.
    EXPECT_EQ(eval("select(2, progress.read(2))"), "empty");
    ZemTest::writeFile(userFile("slot2.sav"), other);
    EXPECT_EQ(eval("select(2, progress.write(2, progress.fresh('Bo')))"), "changed");
    EXPECT_EQ(ZemTest::readFile(userFile("slot2.sav")), other);
}

}  // namespace
