// The bundled game's first level, played through the real window: Play on the start screen opens
// the level choice (the save slot played last goes on) and its first button the level; mouse clicks seat the first group, send the
// waiter to take its order, hand the order to the kitchen, fetch the food and serve it. Escape
// pauses the level (its clock stands still) and resumes it; leaving it asks first, and the start
// screen's quit dialog ends the game. The level's story is read back from the log. Other tests
// look at refused clicks, the one-time hints and the level's picture.
#include <OGRE/OgreDataStream.h>
#include <OGRE/OgreImage.h>
#include <OGRE/OgreRoot.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "display_helpers.h"
#include "support/game_runner.h"

using ZemTest::GameResult;
using ZemTest::GameRunner;
using ZemTest::loadScreenshot;
using ZemTest::windowOf;
using ZemTest::x11;

namespace {

// The log lines from the first one containing `from` on.
std::string logFrom(const std::string& log, const std::string& from) {
    const size_t at = log.find(from);
    return at == std::string::npos ? std::string() : log.substr(log.rfind('\n', at) + 1);
}

class DemoLevel : public ::testing::Test {
protected:
    GameRunner game{std::string(ZEM_BINARY_DIR) + "/game"};
    std::string window;

    // A left click at view pixel (x, y) of the game window.
    ::testing::AssertionResult click(int x, int y) {
        const std::string command = "xdotool mousemove --window " + window + " " + std::to_string(x) + " " +
                                    std::to_string(y) + " sleep 0.25 click 1 sleep 0.25";
        if (x11(command)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "xdotool failed: " << command;
    }
    // Waits until the log holds text at least `times` times.
    ::testing::AssertionResult logged(const std::string& text, int seconds = 30, int count = 1) {
        for (int waited = 0; waited <= seconds * 10; ++waited) {
            if (occurrences(game.logText(), text) >= count) return ::testing::AssertionSuccess();
            if (!game.running()) break;
            sleep(0.1);
        }
        return ::testing::AssertionFailure() << "\"" << text << "\" not logged " << count << " times\n"
                                             << game.logText();
    }
    ::testing::AssertionResult key(const std::string& name) {
        const std::string command = "xdotool mousemove --window " + window + " 10 400 key --delay 120 " + name;
        if (x11(command)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "xdotool failed: " << command;
    }
    static void sleep(double seconds) { std::this_thread::sleep_for(std::chrono::milliseconds(int(seconds * 1000))); }
    static int occurrences(const std::string& text, const std::string& part) {
        int n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }
    // The numbers after each occurrence of prefix ("level: paused at 12.34").
    static std::vector<double> times(const std::string& log, const std::string& prefix) {
        std::vector<double> values;
        for (size_t at = log.find(prefix); at != std::string::npos; at = log.find(prefix, at + 1)) {
            values.push_back(std::stod(log.substr(at + prefix.size())));
        }
        return values;
    }
};

// Places of the level (view pixels): the front of queue 1, table 1, the order window and the
// pick-up counter; the Play button of the start screen and the first evening of the level choice;
// sound, options and "Quit to the menu" in the pause dialog, "Close" in the options, "Yes" in the
// dialog that asks before leaving and in the start screen's quit dialog.
constexpr int kPlay[] = {512, 289};
constexpr int kFirstLevel[] = {282, 239};
constexpr int kPauseQuit[] = {512, 549};
constexpr int kPauseSound[] = {512, 413};
constexpr int kPauseOptions[] = {512, 481};
constexpr int kOptionsClose[] = {512, 624};
constexpr int kLeaveYes[] = {400, 484};
constexpr int kQuitYes[] = {410, 474};
constexpr int kQueue1Front[] = {82, 250};
constexpr int kQueue2Front[] = {202, 250};
constexpr int kTable1[] = {430, 320};
constexpr int kTable3[] = {430, 570};
constexpr int kOrderWindow[] = {650, 130};
constexpr int kPickUp[] = {890, 130};

TEST_F(DemoLevel, PlayOpensTheLevelClicksServeTheFirstGroupAndEscapePauses) {
    game.setEnv("ALSOFT_DRIVERS", "null");
    // A slot whose player has been through the tutorial already.
    std::filesystem::create_directories(game.userFolder());
    ZemTest::writeFile(game.userFolder() + "/slot1.sav", ZemTest::saveFile("name Ada\ntutorial 1\n"));
    ZemTest::writeFile(game.userFolder() + "/prefs.txt", "local p=preferences.writePref\np(\"player.slot\",1)\n");
    game.start({"--frames=1000000"});
    ASSERT_TRUE(logged("Cmdline "));
    window = windowOf("Gravelight Supper");
    ASSERT_FALSE(window.empty());

    ASSERT_TRUE(click(kPlay[0], kPlay[1]));
    ASSERT_TRUE(logged("** Loading script ./scripts/levelChoice.lua"));
    ASSERT_TRUE(click(kFirstLevel[0], kFirstLevel[1]));
    ASSERT_TRUE(logged("level: 1-1 open with 4 tables, 2 queues, 12 groups"));
    // The first group walks in at two seconds into queue 1 (game event 0: spawned).
    ASSERT_TRUE(logged("level: group 1 arrives in queue 1"));
    ASSERT_TRUE(logged("level: event 0 1"));
    ASSERT_TRUE(click(kQueue1Front[0], kQueue1Front[1]));
    ASSERT_TRUE(click(kTable1[0], kTable1[1]));
    ASSERT_TRUE(logged("level: group 1 seated at table 1"));
    ASSERT_TRUE(logged("level: event 1 1"));  // seated
    // It reads the menu, then wants to order: the waiter takes the order at the table, hands it in
    // at the order window, fetches the plates (an order of 2) and serves them.
    ASSERT_TRUE(logged("level: event 2 1"));
    ASSERT_TRUE(click(kTable1[0], kTable1[1]));
    ASSERT_TRUE(click(kOrderWindow[0], kOrderWindow[1]));
    ASSERT_TRUE(logged("level: event 10 2"));  // order ready
    ASSERT_TRUE(click(kPickUp[0], kPickUp[1]));
    ASSERT_TRUE(click(kTable1[0], kTable1[1]));
    ASSERT_TRUE(logged("level: event 3 1"));  // eating

    // Escape pauses: the level's clock stands still while the pause dialog is open, and runs on
    // after Escape resumes.
    ASSERT_TRUE(key("Escape"));
    ASSERT_TRUE(logged("level: paused at"));
    // Sound off and on again in the pause dialog gives back the volumes set before.
    ASSERT_TRUE(click(kPauseSound[0], kPauseSound[1]));
    ASSERT_TRUE(click(kPauseSound[0], kPauseSound[1]));
    // The options open from the pause and close back into it; the level stays paused.
    ASSERT_TRUE(click(kPauseOptions[0], kPauseOptions[1]));
    ASSERT_TRUE(logged("** Loading script ./scripts/optionsDialog.lua"));
    ASSERT_TRUE(click(kOptionsClose[0], kOptionsClose[1]));
    ASSERT_TRUE(logged("** Loading script ./scripts/pauseDialog.lua", 30, 2));
    sleep(1.0);
    ASSERT_TRUE(key("Escape"));
    ASSERT_TRUE(logged("level: resumed at"));
    sleep(1.0);
    ASSERT_TRUE(key("Escape"));
    ASSERT_TRUE(logged("level: paused at", 30, 2));
    const std::vector<double> pausedAt = times(game.logText(), "level: paused at ");
    const std::vector<double> resumedAt = times(game.logText(), "level: resumed at ");
    ASSERT_EQ(pausedAt.size(), 2u);
    ASSERT_EQ(resumedAt.size(), 1u);
    EXPECT_LT(resumedAt[0] - pausedAt[0], 0.3) << "the clock ran on during the pause";
    EXPECT_GT(pausedAt[1] - resumedAt[0], 0.5) << "the clock did not run on after resuming";

    // Leaving asks first, then the level choice; Escape there and on the start screen, and Yes
    // in the quit dialog end the game.
    ASSERT_TRUE(click(kPauseQuit[0], kPauseQuit[1]));
    ASSERT_TRUE(logged("** Loading script ./scripts/leaveLevelDialog.lua"));
    ASSERT_TRUE(click(kLeaveYes[0], kLeaveYes[1]));
    ASSERT_TRUE(logged("** Loading script ./scripts/levelChoice.lua", 30, 2));
    ASSERT_TRUE(key("Escape"));
    ASSERT_TRUE(logged("** Loading script ./scripts/startScreen.lua", 30, 2));
    ASSERT_TRUE(key("Escape"));
    ASSERT_TRUE(logged("** Loading script ./scripts/quitDialog.lua"));
    ASSERT_TRUE(click(kQuitYes[0], kQuitYes[1]));
    const GameResult result = game.wait(60);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    const std::string log = game.logText();
    EXPECT_EQ(log.find("Quitting after"), std::string::npos);
    const std::string prefs = game.userFile("prefs.txt");
    EXPECT_NE(prefs.find("p(\"audio.musicVolume\",0.8)"), std::string::npos) << prefs;
    EXPECT_NE(prefs.find("p(\"audio.effectVolume\",1)"), std::string::npos) << prefs;
    // Everything from the level's own start on is free of errors (script errors included).
    const std::string level = logFrom(log, "** Loading script ./scripts/level.lua");
    ASSERT_FALSE(level.empty()) << log;
    std::istringstream lines(level);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_EQ(line.find("Error"), std::string::npos) << line;
        EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
        EXPECT_EQ(line.find("stack traceback"), std::string::npos) << line;
    }
}

// A click the level cannot carry out is answered with its reason beside the pointer, and a group
// whose seat was refused stays selected: the next table clicked seats it.
TEST_F(DemoLevel, RefusedClicksSayWhyAndTheGroupStaysSelected) {
    game.start({"--level=1-1", "--frames=1000000", "--trace=speech"});
    ASSERT_TRUE(logged("level: 1-1 open with"));
    window = windowOf("Gravelight Supper");
    ASSERT_FALSE(window.empty());
    ASSERT_TRUE(click(kTable1[0], kTable1[1]));  // empty, and nobody selected
    ASSERT_TRUE(logged("speech: note at 430 320: Nothing to do here."));
    ASSERT_TRUE(logged("level: group 2 arrives in queue 2"));
    ASSERT_TRUE(click(kQueue1Front[0], kQueue1Front[1]));
    ASSERT_TRUE(click(kTable1[0], kTable1[1]));
    ASSERT_TRUE(logged("level: group 1 seated at table 1"));
    ASSERT_TRUE(click(kQueue2Front[0], kQueue2Front[1]));
    ASSERT_TRUE(click(kTable1[0], kTable1[1]));
    ASSERT_TRUE(logged("speech: note at 430 320: This table is not free yet."));
    ASSERT_TRUE(click(kTable3[0], kTable3[1]));
    ASSERT_TRUE(logged("level: group 2 seated at table 3"));
    EXPECT_EQ(occurrences(game.logText(), "level: click refused, "), 2) << game.logText();
}

// A one-time hint is kept with the save slot as soon as it is shown, and that slot never shows it
// again: here the new spell of the second evening.
TEST(DemoLevelHints, ANewSpellIsExplainedOncePerSlot) {
    GameRunner game;
    std::filesystem::copy(std::string(ZEM_BINARY_DIR) + "/game", game.contentDir(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    std::string init = ZemTest::readFile(game.contentDir() + "/scripts/init.lua");
    const std::string start = "startScreen = \"startScreen\"";
    ASSERT_NE(init.find(start), std::string::npos);
    init.replace(init.find(start), start.size(), "startScreen = \"openSlot\"");
    game.writeContent("scripts/init.lua", init);
    game.writeContent("scripts/openSlot.lua",
                      "local progress = require('progress')\n"
                      "progress.apply(progress.read(1), 1)\n"
                      "gui.loadLayer('level', 0, 0)\n");
    std::filesystem::create_directories(game.userFolder());
    ZemTest::writeFile(game.userFolder() + "/slot1.sav",
                       ZemTest::saveFile("name Ada\nrestaurant 1\nlevel 2\ntutorial 1\n"));
    for (const bool first : {true, false}) {
        SCOPED_TRACE(first ? "first evening with the spell" : "the same evening again");
        const GameResult result = game.run({"--frames=120", "--trace=hints"});
        ASSERT_EQ(result.exitStatus, 0) << result.err;
        const std::string log = game.logText();
        ASSERT_NE(log.find("level: 1-2 open with"), std::string::npos) << log;
        EXPECT_EQ(log.find("hints: shown spell_patience") != std::string::npos, first) << log;
        const std::string save = game.userFile("slot1.sav");
        EXPECT_NE(save.find("\nhints spell_patience\n"), std::string::npos) << save;
    }
}

// The bundled game with the level as its first layer, so that a frame count reaches it at once:
// the screenshot shows the restaurant as the player sees it.
TEST(DemoLevelPicture, ShowsTheRestaurant) {
    GameRunner game;
    std::filesystem::copy(std::string(ZEM_BINARY_DIR) + "/game", game.contentDir(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    std::string init = ZemTest::readFile(game.contentDir() + "/scripts/init.lua");
    const std::string start = "startScreen = \"startScreen\"";
    ASSERT_NE(init.find(start), std::string::npos);
    init.replace(init.find(start), start.size(), "startScreen = \"level\"");
    game.writeContent("scripts/init.lua", init);
    const std::string shot = game.contentDir() + "/level.png";
    const GameResult result = game.run({"--frames=400", "--screenshot=" + shot});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    const std::string log = game.logText();
    // 400 frames last at least four seconds: the first group has come in by then.
    EXPECT_NE(log.find("level: group 1 arrives in queue 1"), std::string::npos) << log;
    EXPECT_EQ(logFrom(log, "** Loading script ./scripts/level.lua").find("Error"), std::string::npos) << log;

    const Ogre::Image image = loadScreenshot(shot);
    auto colour = [&](int x, int y) { return image.getColourAt(static_cast<size_t>(x), static_cast<size_t>(y), 0); };
    // The wooden floor in the middle of the room (nobody walks there this early).
    const Ogre::ColourValue floor = colour(560, 450);
    EXPECT_GT(floor.r, floor.b + 0.2f) << floor.r << " " << floor.g << " " << floor.b;
    EXPECT_GT(floor.g, floor.b) << floor.r << " " << floor.g << " " << floor.b;
    // The red edge of the queues' carpet.
    const Ogre::ColourValue carpet = colour(18, 420);
    EXPECT_GT(carpet.r, 0.5f);
    EXPECT_LT(carpet.g, 0.3f);
    // The white cloth of table 1, still empty.
    const Ogre::ColourValue cloth = colour(430, 320);
    EXPECT_GT(cloth.r, 0.85f);
    EXPECT_GT(cloth.b, 0.8f);
    // The dark band behind the score line.
    const Ogre::ColourValue band = colour(300, 36);
    EXPECT_LT(band.r, 0.35f);
}

}  // namespace
