// The kept script errors: where a message points, repeats counted rather than listed or written
// again, newest first, and what dismissing leaves.
#include "script/script_errors.h"

#include <gtest/gtest.h>

#include <string>

using namespace Zem;

namespace {

struct LocationCase {
    const char* message;
    const char* file;
    int line;
};

TEST(ScriptErrors, TheLocationIsTheFirstFileAndLineOfTheFirstLine) {
    const LocationCase cases[] = {
        {"./scripts/a.lua:12: attempt to call a nil value", "./scripts/a.lua", 12},
        {"./scripts/a.lua:3: '=' expected near 'x'\nstack traceback:\n\t./scripts/b.lua:9: in main chunk",
         "./scripts/a.lua", 3},
        {"./scripts/a.lua:5: bad time 10:20: late", "./scripts/a.lua", 5},
        {"no position here", "", 0},
        {"cannot open ./scripts/missing.lua\nx.lua:4: later line", "", 0},
        {":5: no file", "", 0},
        {"a.lua:: empty line number", "", 0},
    };
    for (const LocationCase& c : cases) {
        const ErrorLocation at = errorLocation(c.message);
        EXPECT_EQ(at.file, c.file) << c.message;
        EXPECT_EQ(at.line, c.line) << c.message;
    }
}

// The error list is global, so it is emptied before and after each test. Reports also write to
// stderr, which is captured from SetUp on.
class ScriptErrorList : public ::testing::Test {
protected:
    void SetUp() override {
        resetScriptErrors();
        ::testing::internal::CaptureStderr();
    }
    void TearDown() override {
        // Ends the capture when the test body has not read it; googletest allows one stderr
        // capture at a time, so the next SetUp could not start its own.
        stderrText();
        resetScriptErrors();
    }
    // A capture can be fetched only once. The first call ends it and keeps the text, and later
    // calls, such as the one in TearDown, return that copy.
    std::string stderrText() {
        if (!capturing_) return err_;
        capturing_ = false;
        err_ = ::testing::internal::GetCapturedStderr();
        return err_;
    }

private:
    bool capturing_ = true;
    std::string err_;
};

TEST_F(ScriptErrorList, NewestFirstTheSameErrorCountedAndWrittenOnceUntilTen) {
    reportScriptError(ScriptErrorKind::Load, "./scripts/a.lua", "./scripts/a.lua:1: unexpected symbol");
    for (int i = 0; i < 10; ++i)
        reportScriptError(ScriptErrorKind::Handler, "./scripts/b.lua", "./scripts/b.lua:4: boom");
    // Ten other reports lie between this and its first occurrence, yet it is matched to the old
    // entry, which moves to the front.
    reportScriptError(ScriptErrorKind::Load, "./scripts/a.lua", "./scripts/a.lua:1: unexpected symbol");

    const auto& errors = scriptErrors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].script, "./scripts/a.lua");  // happened again last, so first
    EXPECT_EQ(errors[0].count, 2);
    EXPECT_EQ(errors[1].count, 10);
    EXPECT_EQ(errors[1].line, 4);
    EXPECT_EQ(describeScriptError(errors[1]), "in a handler of ./scripts/b.lua, line 4");

    const std::string err = stderrText();
    // Twelve reports give three messages: the first of each error in full, then one summary at the
    // handler's tenth. Its second to ninth, and the load error's second, write nothing.
    EXPECT_EQ(err,
              "Script error while loading ./scripts/a.lua, line 1:\n./scripts/a.lua:1: unexpected symbol\n"
              "Script error in a handler of ./scripts/b.lua, line 4:\n./scripts/b.lua:4: boom\n"
              "Script error in a handler of ./scripts/b.lua, line 4 repeated 10 times: ./scripts/b.lua:4: boom\n");
}

TEST_F(ScriptErrorList, AnErrorInAnotherFileNamesBoth) {
    reportScriptError(ScriptErrorKind::Handler, "./scripts/level.lua", "./scriptLib/rules.lua:7: bad table");
    // The line number belongs to the file in parentheses, taken from the message, not to the
    // script whose handler ran.
    EXPECT_EQ(describeScriptError(scriptErrors().front()),
              "in a handler of ./scripts/level.lua (./scriptLib/rules.lua), line 7");
}

TEST_F(ScriptErrorList, TheListKeepsTheNewestSixteen) {
    // All twenty share the message "e", so the script name alone keeps them apart. s0 to s3 drop
    // out, leaving s19 down to s4.
    for (int i = 0; i < 20; ++i) reportScriptError(ScriptErrorKind::Load, "s" + std::to_string(i), "e");
    ASSERT_EQ(scriptErrors().size(), kMaxScriptErrors);
    EXPECT_EQ(scriptErrors().front().script, "s19");
    EXPECT_EQ(scriptErrors().back().script, "s4");
}

TEST_F(ScriptErrorList, AfterDismissalRepeatsAreCountedAndNewErrorsListed) {
    reportScriptError(ScriptErrorKind::Handler, "b.lua", "b.lua:4: boom");
    const uint64_t before = scriptErrorsVersion();
    dismissScriptErrors();
    EXPECT_TRUE(scriptErrors().empty());
    // Dismissing changes the version too, so code that remembers the number can tell that the list
    // is different.
    EXPECT_NE(scriptErrorsVersion(), before);

    reportScriptError(ScriptErrorKind::Handler, "b.lua", "b.lua:4: boom");
    reportScriptError(ScriptErrorKind::Handler, "b.lua", "b.lua:4: boom");
    EXPECT_TRUE(scriptErrors().empty());
    // Counts the two reports made since the dismissal, not the one before it.
    EXPECT_EQ(dismissedRepeats(), 2);

    // Same script and kind but a different message, so it is a new error and is listed despite the
    // dismissal.
    reportScriptError(ScriptErrorKind::Handler, "b.lua", "b.lua:5: another");
    ASSERT_EQ(scriptErrors().size(), 1u);
    EXPECT_EQ(scriptErrors().front().line, 5);
    // Only the first report of each error reached the terminal.
    const std::string err = stderrText();
    // The first and last occurrence are at the same place, so the text was not written twice.
    // Reading it ended the capture, so the report below goes to the real stderr.
    EXPECT_EQ(err.find("b.lua:4: boom"), err.rfind("b.lua:4: boom"));

    // A reset (the layers were reloaded) forgets what was dismissed.
    resetScriptErrors();
    reportScriptError(ScriptErrorKind::Handler, "b.lua", "b.lua:4: boom");
    EXPECT_EQ(scriptErrors().size(), 1u);
    EXPECT_EQ(dismissedRepeats(), 0);
}

}  // namespace
