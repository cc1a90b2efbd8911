// The bundled game's keys and focus through the real window: Escape takes every menu screen and
// dialog with a way back out of it, and another window taking the focus pauses a running evening.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "display_helpers.h"
#include "support/game_runner.h"

using ZemTest::GameResult;
using ZemTest::GameRunner;
using ZemTest::windowOf;
using ZemTest::x11;

namespace {

class KeysAndFocus : public ::testing::Test {
protected:
    GameRunner game{std::string(ZEM_BINARY_DIR) + "/game"};
    std::string window;

    bool launch(std::vector<std::string> args) {
        game.setEnv("ALSOFT_DRIVERS", "null");
        args.push_back("--frames=1000000");
        game.start(args);
        if (!game.waitForLog("Cmdline ")) return false;
        window = windowOf("Gravelight Supper");
        return !window.empty();
    }
    ::testing::AssertionResult click(int x, int y) {
        const std::string command = "xdotool mousemove --window " + window + " " + std::to_string(x) + " " +
                                    std::to_string(y) + " sleep 0.25 click 1 sleep 0.25";
        if (x11(command)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "xdotool failed: " << command;
    }
    ::testing::AssertionResult escape() {
        const std::string command = "xdotool mousemove --window " + window + " 10 400 key --delay 120 Escape";
        if (x11(command)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "xdotool failed: " << command;
    }
    // Waits until the log holds text at least `count` times.
    ::testing::AssertionResult logged(const std::string& text, int count = 1, int seconds = 30) {
        for (int waited = 0; waited <= seconds * 10; ++waited) {
            if (occurrences(game.logText(), text) >= count) return ::testing::AssertionSuccess();
            if (!game.running()) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return ::testing::AssertionFailure() << "\"" << text << "\" not logged " << count << " times\n"
                                             << game.logText();
    }
    static int occurrences(const std::string& text, const std::string& part) {
        int n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }
    static double numberAfter(const std::string& log, const std::string& prefix, int occurrence) {
        size_t at = log.find(prefix);
        for (int i = 1; i < occurrence && at != std::string::npos; ++i) at = log.find(prefix, at + 1);
        return at == std::string::npos ? -1.0 : std::stod(log.substr(at + prefix.size()));
    }
};

// The start screen's buttons (view pixels): save slots, options, high scores, language; the first
// save slot; Yes in the quit dialog.
constexpr int kSlots[] = {512, 359};
constexpr int kOptions[] = {512, 429};
constexpr int kScores[] = {512, 499};
constexpr int kLanguage[] = {512, 569};
constexpr int kFirstSlot[] = {417, 212};
constexpr int kQuitYes[] = {410, 474};
const std::string kLoading = "** Loading script ./scripts/";

TEST_F(KeysAndFocus, EscapeTakesEveryMenuScreenAndDialogBack) {
    ASSERT_TRUE(launch({}));
    ASSERT_TRUE(logged(kLoading + "startScreen.lua"));
    ASSERT_TRUE(click(kOptions[0], kOptions[1]));
    ASSERT_TRUE(logged(kLoading + "optionsDialog.lua"));
    ASSERT_TRUE(escape());
    ASSERT_TRUE(logged("start screen: dialog ended with 0 "));

    ASSERT_TRUE(click(kLanguage[0], kLanguage[1]));
    ASSERT_TRUE(logged(kLoading + "languageDialog.lua"));
    ASSERT_TRUE(escape());
    ASSERT_TRUE(logged("start screen: dialog ended with 0 ", 2));

    ASSERT_TRUE(click(kScores[0], kScores[1]));
    ASSERT_TRUE(logged(kLoading + "highScores.lua"));
    ASSERT_TRUE(escape());
    ASSERT_TRUE(logged(kLoading + "startScreen.lua", 2));

    // An empty slot asks for a name; Escape cancels that, a second Escape leaves the slots (were
    // the name entry still open, it would take the key and the start screen would not come back).
    ASSERT_TRUE(click(kSlots[0], kSlots[1]));
    ASSERT_TRUE(logged(kLoading + "slotScreen.lua"));
    ASSERT_TRUE(click(kFirstSlot[0], kFirstSlot[1]));
    ASSERT_TRUE(logged(kLoading + "nameEntry.lua"));
    ASSERT_TRUE(escape());
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(escape());
    ASSERT_TRUE(logged(kLoading + "startScreen.lua", 3));
    EXPECT_EQ(occurrences(game.logText(), "progress: slot 1 created"), 0) << game.logText();

    ASSERT_TRUE(escape());
    ASSERT_TRUE(logged(kLoading + "quitDialog.lua"));
    ASSERT_TRUE(click(kQuitYes[0], kQuitYes[1]));
    const GameResult result = game.wait(60);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitStatus, 0) << result.err;
}

TEST_F(KeysAndFocus, LosingTheFocusPausesARunningEvening) {
    ASSERT_TRUE(launch({"--level=1-1"}));
    ASSERT_TRUE(x11("xdotool windowfocus " + window));
    ASSERT_TRUE(logged("level: group 1 arrives in queue 1"));
    ASSERT_EQ(occurrences(game.logText(), "level: paused at"), 0) << game.logText();

    ASSERT_TRUE(ZemTest::focusRootWindow());
    ASSERT_TRUE(logged("level: paused at"));
    ASSERT_TRUE(logged(kLoading + "pauseDialog.lua"));
    // The evening stands still until the player comes back and resumes it.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    ASSERT_TRUE(x11("xdotool windowfocus " + window));
    ASSERT_TRUE(escape());
    ASSERT_TRUE(logged("level: resumed at"));
    const std::string log = game.logText();
    EXPECT_LT(numberAfter(log, "level: resumed at ", 1) - numberAfter(log, "level: paused at ", 1), 0.3) << log;
    // Focus lost while the pause is open already changes nothing: one pause, one dialog.
    ASSERT_TRUE(escape());
    ASSERT_TRUE(logged("level: paused at", 2));
    ASSERT_TRUE(ZemTest::focusRootWindow());
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    EXPECT_EQ(occurrences(game.logText(), kLoading + "pauseDialog.lua"), 2) << game.logText();
}

}  // namespace
