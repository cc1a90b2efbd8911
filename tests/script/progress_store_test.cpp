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
        writeContent("scriptLib/progress.lua",
                     ZemTest::readFile(std::string(ZEM_SOURCE_DIR) + "/content/scriptLib/progress.lua"));
        ASSERT_EQ(run("progress = require('progress')"), "");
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

// Every field survives, also a name with spaces, "%", a line break and non-ASCII letters, and
// values that are not whole numbers.
TEST_F(ProgressStore, SaveTextReadsBackUnchanged) {
    ASSERT_EQ(run(R"(
        state = {name = "Ren\195\169e 100% \n Z", restaurant = 2, level = 3, cash = 1250, tutorialDone = true,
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
        {"progress.encode({cash = -5, items = {}, scores = {}})", "damaged"},
        {"progress.encode({items = {shoes = {rank = -1, value = 1}}, scores = {}})", "damaged"},
        {"progress.encode({hints = 'a;b', items = {}, scores = {}})", "damaged"},
        {"(function() local t = {} math.randomseed(7) for i = 1, 300 do t[i] = string.char(math.random(1, 255)) end "
         "return table.concat(t) end)()",
         "damaged"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(eval(std::string("select(2, progress.decode(") + c.text + "))"), c.problem) << c.text;
        EXPECT_EQ(eval(std::string("progress.decode(") + c.text + ")"), "nil") << c.text;
    }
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
    ASSERT_EQ(run("assert(progress.write(1, {name = 'Bo', cash = 5, items = {}, scores = {}}))"), "");
    EXPECT_EQ(ZemTest::readFile(userFile("slot1.bak")), backup);
    EXPECT_EQ(eval("progress.read(1).name"), "Bo");

    EXPECT_EQ(eval("select(2, progress.read(2))"), "empty");
    ASSERT_EQ(run("progress.delete(1)"), "");
    EXPECT_EQ(eval("core.userFileExists('slot1.sav') or core.userFileExists('slot1.bak')"), "false");
}

}  // namespace
