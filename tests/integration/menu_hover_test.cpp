// A button's hover look follows the mouse across dialogs: after the quit dialog closes with the
// mouse beside the buttons, none of the start screen's buttons looks hovered (it used to stay on
// the button that opened the dialog until the mouse moved). The screenshot is taken by frame count
// once the clicks are over.
#include <OGRE/OgreColourValue.h>
#include <gtest/gtest.h>

#include <string>

#include "display_helpers.h"
#include "support/game_runner.h"

using ZemTest::GameResult;
using ZemTest::GameRunner;
using ZemTest::loadScreenshot;
using ZemTest::windowOf;
using ZemTest::x11;

namespace {

TEST(MenuHover, NoButtonStaysHoveredAfterADialogCloses) {
    GameRunner game(std::string(ZEM_BINARY_DIR) + "/game");
    const std::string shot = game.dataHome() + "/after.png";
    // 600 frames at 60 per second: ten seconds, the clicks below are done after about four.
    game.start({"--frames=600", "--screenshot=" + shot});
    ASSERT_TRUE(game.waitForLog("Cmdline ")) << game.logText();
    const std::string window = windowOf("Gravelight Supper");
    ASSERT_FALSE(window.empty());
    const std::string at = "mousemove --window " + window + " ";
    // Quit (hovered and clicked), then No in the quit dialog, which leaves the mouse away from the
    // Quit button.
    ASSERT_TRUE(x11("xdotool " + at + "512 639 sleep 0.4 click 1 sleep 1.2 " + at + "614 474 sleep 0.4 click 1"));
    ASSERT_TRUE(game.waitForLog("start screen: dialog ended with 0 no", 20)) << game.logText();
    const GameResult result = game.wait(60);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    ASSERT_NE(game.logText().find("Screenshot written to"), std::string::npos) << game.logText();

    const Ogre::Image image = loadScreenshot(shot);
    // The same spot of the Play button (never hovered) and of the Quit button.
    const Ogre::ColourValue play = image.getColourAt(380, 275, 0);
    const Ogre::ColourValue quit = image.getColourAt(380, 625, 0);
    EXPECT_NEAR(quit.r, play.r, 0.03f);
    EXPECT_NEAR(quit.g, play.g, 0.03f);
    EXPECT_NEAR(quit.b, play.b, 0.03f);
}

}  // namespace
