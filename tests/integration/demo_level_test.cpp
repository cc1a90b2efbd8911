// The bundled demo level, played through the real window: Play on the start screen opens the
// level; mouse clicks seat the first group, send the waiter to take its order, hand the order to
// the kitchen, fetch the food and serve it. The level's story is read back from the log. A second
// test looks at the level's picture.
#include <OGRE/OgreDataStream.h>
#include <OGRE/OgreImage.h>
#include <OGRE/OgreRoot.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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
    ::testing::AssertionResult logged(const std::string& text, int seconds = 30) {
        if (game.waitForLog(text, seconds)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "\"" << text << "\" not logged\n" << game.logText();
    }
};

// Places of the level (view pixels): the front of queue 1, table 1, the order window and the
// pick-up counter; the Play button of the start screen.
constexpr int kPlay[] = {512, 289};
constexpr int kQueue1Front[] = {82, 250};
constexpr int kTable1[] = {430, 320};
constexpr int kOrderWindow[] = {650, 130};
constexpr int kPickUp[] = {890, 130};

TEST_F(DemoLevel, PlayOpensTheLevelAndClicksServeTheFirstGroup) {
    game.setEnv("ALSOFT_DRIVERS", "null");
    game.start({"--frames=1000000"});
    ASSERT_TRUE(logged("Cmdline "));
    window = windowOf("Gravelight Supper");
    ASSERT_FALSE(window.empty());

    ASSERT_TRUE(click(kPlay[0], kPlay[1]));
    ASSERT_TRUE(logged("level: demo open with 4 tables, 2 queues and 15 groups"));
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

    // Escape ends the game (it counts while held at the start of a frame).
    x11("xdotool mousemove --window " + window + " 10 10 keydown Escape");
    const GameResult result = game.wait(60);
    x11("xdotool keyup Escape");
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    const std::string log = game.logText();
    EXPECT_EQ(log.find("Quitting after"), std::string::npos);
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
