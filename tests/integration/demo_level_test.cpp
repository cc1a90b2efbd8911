// The bundled demo level, played through the real window: Play on the start screen opens the
// level; mouse clicks seat the first group, send the waiter to take its order, hand the order to
// the kitchen, fetch the food and serve it. The level's story is read back from the log.
#include <OGRE/OgreDataStream.h>
#include <OGRE/OgreImage.h>
#include <OGRE/OgreRoot.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/game_runner.h"

using ZemTest::GameResult;
using ZemTest::GameRunner;

namespace {

bool x11(const std::string& command) { return std::system(command.c_str()) == 0; }

// The id of the visible window with this title (waits for it to appear); empty when none.
std::string windowOf(const std::string& title) {
    const std::string command = "xdotool search --sync --onlyvisible --name '" + title + "' 2>/dev/null";
    std::string id;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char line[64] = {};
        if (std::fgets(line, sizeof line, pipe)) id = line;
        pclose(pipe);
    }
    return id.substr(0, id.find('\n'));
}

Ogre::Image loadScreenshot(const std::string& png) {
    if (!Ogre::Root::getSingletonPtr()) {
        auto* root = new Ogre::Root("", "", "");
        root->loadPlugin(std::string(ZEM_OGRE_PLUGIN_DIR) + "/Codec_STBI");
    }
    std::ifstream file(png, std::ios::binary);
    Ogre::DataStreamPtr stream(new Ogre::FileStreamDataStream(&file, false));
    Ogre::Image image;
    image.load(stream, "png");
    return image;
}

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
constexpr int kPlay[] = {512, 354};
constexpr int kQueue1Front[] = {82, 250};
constexpr int kTable1[] = {430, 320};
constexpr int kOrderWindow[] = {650, 130};
constexpr int kPickUp[] = {890, 130};

TEST_F(DemoLevel, PlayOpensTheLevelAndClicksServeTheFirstGroup) {
    game.setEnv("ALSOFT_DRIVERS", "null");
    ZemTest::TempDir shots;
    const std::string shot = shots.file("level.png");
    // Long enough for the whole round below (about 15 seconds) even when frames come fast.
    game.start({"--frames=4000", "--screenshot=" + shot});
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

    const GameResult result = game.wait(120);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    const std::string log = game.logText();
    // Everything from the level's own start on is free of errors (script errors included).
    const std::string level = logFrom(log, "** Loading script ./scripts/level.lua");
    ASSERT_FALSE(level.empty()) << log;
    std::istringstream lines(level);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_EQ(line.find("Error"), std::string::npos) << line;
        EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
        EXPECT_EQ(line.find("stack traceback"), std::string::npos) << line;
    }
    EXPECT_NE(level.find("Screenshot written to"), std::string::npos) << level;

    // The screenshot shows the restaurant, not the start screen: the wooden floor in the middle
    // of the room and the red edge of the queues' carpet (places nobody walks over).
    const Ogre::Image image = loadScreenshot(shot);
    const Ogre::ColourValue floor = image.getColourAt(560, 450, 0);
    EXPECT_GT(floor.r, floor.b + 0.2f) << floor.r << " " << floor.g << " " << floor.b;
    EXPECT_GT(floor.g, floor.b) << floor.r << " " << floor.g << " " << floor.b;
    const Ogre::ColourValue carpet = image.getColourAt(18, 420, 0);
    EXPECT_GT(carpet.r, 0.5f);
    EXPECT_LT(carpet.g, 0.3f);
}

}  // namespace
