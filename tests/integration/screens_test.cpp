// Screens in the real executable under the test display: what layers draw, in which order, and
// how mouse input from the X server reaches layer scripts and the cursor picture.
#include <OGRE/OgreDataStream.h>
#include <OGRE/OgreImage.h>
#include <OGRE/OgreRoot.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "display_helpers.h"
#include "support/game_runner.h"

using ZemTest::GameResult;
using ZemTest::GameRunner;
using ZemTest::loadScreenshot;
using ZemTest::windowOf;
using ZemTest::x11;

namespace {

// Plain colours: the texture stage replaces whatever the picture holds by a fixed colour.
const char* const kMaterials = R"(
material Test/Red
{
    technique
    {
        pass
        {
            lighting off
            depth_check off
            texture_unit
            {
                texture solid.png
                colour_op_ex source1 src_manual src_current 1 0 0
            }
        }
    }
}
material Test/Blue
{
    technique
    {
        pass
        {
            lighting off
            depth_check off
            texture_unit
            {
                texture solid.png
                colour_op_ex source1 src_manual src_current 0 0 1
            }
        }
    }
}
)";

void writeInit(GameRunner& game, const std::string& title, const std::string& extra = "") {
    game.writeContent("media/test.material", kMaterials);
    std::filesystem::copy_file(std::string(ZEM_BINARY_DIR) + "/game/media/gui/menu_fill.png",
                               game.contentDir() + "/media/solid.png");
    game.writeContent("scripts/init.lua",
                      "Preferences = { graphics = { fullScreen = false } }\n"
                      "title = '" +
                          title + "'\nstartScreen = 'base'\n" + extra);
}

bool near(const Ogre::ColourValue& c, float r, float g, float b) {
    return std::abs(c.r - r) < 0.05f && std::abs(c.g - g) < 0.05f && std::abs(c.b - b) < 0.05f;
}

::testing::AssertionResult pixelIs(const Ogre::Image& image, int x, int y, float r, float g, float b) {
    const Ogre::ColourValue c = image.getColourAt(static_cast<size_t>(x), static_cast<size_t>(y), 0);
    if (near(c, r, g, b)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel " << x << "," << y << " is " << c.r << " " << c.g << " " << c.b;
}

TEST(Screens, PanelsDrawAtTheirRectanglesAndScreenThreeDrawsOverScreenZero) {
    GameRunner game;
    writeInit(game, "Screens Draw Test");
    game.writeContent("scripts/base.lua",
                      "local red = gui.createPanel('Test/Red')\n"
                      "core.log('first panel ' .. red)\n"
                      "gui.setPanelRect(red, 100, 100, 200, 100)\n"
                      "gui.loadLayer('top', 3, 0)\n");
    game.writeContent("scripts/top.lua",
                      "local blue = gui.createPanel('Test/Blue')\n"
                      "gui.setPanelRect(blue, 250, 150, 100, 100)\n");
    const std::string shot = game.contentDir() + "/shot.png";
    const GameResult result = game.run({"--frames=10", "--screenshot=" + shot});
    ASSERT_EQ(result.exitStatus, 0) << result.err << game.logText();
    // The start layer's overlay is the first number of the run, its first panel the next one.
    EXPECT_NE(game.logText().find("first panel 1\n"), std::string::npos) << game.logText();
    const Ogre::Image image = loadScreenshot(shot);
    // Red covers 100..299 x 100..199, blue 250..349 x 150..249.
    EXPECT_TRUE(pixelIs(image, 100, 100, 1, 0, 0));
    EXPECT_TRUE(pixelIs(image, 249, 199, 1, 0, 0));
    EXPECT_TRUE(pixelIs(image, 250, 150, 0, 0, 1));  // screen 3 over screen 0
    EXPECT_TRUE(pixelIs(image, 299, 199, 0, 0, 1));
    EXPECT_TRUE(pixelIs(image, 349, 249, 0, 0, 1));
    EXPECT_TRUE(pixelIs(image, 99, 150, 0, 0, 0));  // just outside
    EXPECT_TRUE(pixelIs(image, 200, 200, 0, 0, 0));
    EXPECT_TRUE(pixelIs(image, 350, 200, 0, 0, 0));
    EXPECT_TRUE(pixelIs(image, 300, 250, 0, 0, 0));
}

TEST(Screens, AClickOnAButtonReachesItsHandlerWithViewCoordinates) {
    GameRunner game;
    writeInit(game, "Screens Click Test");
    game.writeContent("scripts/base.lua",
                      "local button = gui.createPanel('Test/Red')\n"
                      "gui.setPanelRect(button, 300, 200, 200, 100)\n"
                      "gui.attachHandler(button, gui.EVENT_TYPE_MOUSE_CLICK, function(id, x, y, b, p)\n"
                      "  core.log('button ' .. (id == button and 'own id' or id) .. ' at ' .. x .. ',' .. y ..\n"
                      "           ' buttons ' .. b .. ' before ' .. p)\n"
                      "  if b == 0 then core.exitFramework() end\n"
                      "end)\n"
                      "gui.attachHandler(-1, gui.EVENT_TYPE_MOUSE_CLICK, function(id, x, y, b)\n"
                      "  core.log('layer ' .. id .. ' at ' .. x .. ',' .. y .. ' buttons ' .. b) end)\n");
    game.start({"--frames=3000"});
    ASSERT_TRUE(game.waitForLog("Cmdline ")) << game.logText();
    const std::string window = windowOf("Screens Click Test");
    ASSERT_FALSE(window.empty());
    ASSERT_TRUE(x11("xdotool mousemove --window " + window +
                    " 120 80 sleep 0.3 click 1 sleep 0.3 "
                    "mousemove --window " +
                    window + " 350 250 sleep 0.3 click 1"));
    const GameResult result = game.wait(30);
    EXPECT_EQ(result.exitStatus, 0);
    const std::string log = game.logText();
    for (const char* line : {"layer -1 at 120,80 buttons 1", "button own id at 350,250 buttons 1 before 0",
                             "layer -1 at 350,250 buttons 1", "button own id at 350,250 buttons 0 before 1"}) {
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    }
    EXPECT_EQ(log.find("button own id at 120,80"), std::string::npos);
}

// A script that unloads the group holding the font its text uses, before the text is first drawn:
// the font reloads in the next frame and the text shows.
TEST(Screens, UnloadingTheGroupOfAFontInUseKeepsTheTextDrawing) {
    GameRunner game;
    writeInit(game, "Screens Unload Test");
    std::filesystem::copy_file(std::string(ZEM_BINARY_DIR) + "/game/media/fonts/DejaVuSans.ttf",
                               game.contentDir() + "/media/DejaVuSans.ttf");
    game.writeContent("media/test.fontdef",
                      "font Test/Text\n{\n    type truetype\n    source DejaVuSans.ttf\n"
                      "    size 48\n    resolution 72\n}\n");
    game.writeContent("scripts/base.lua",
                      "local t = gui.createText('Test/Text')\n"
                      "gui.setTextRect(t, 100, 100, 400, 60)\n"
                      "gui.setTextCaption(t, 'HHHH')\n"
                      "resource.unloadResourceGroup('General')\n"
                      "core.log('unloaded')\n");
    const std::string shot = game.contentDir() + "/shot.png";
    const GameResult result = game.run({"--frames=10", "--screenshot=" + shot});
    ASSERT_EQ(result.exitStatus, 0) << result.err << game.logText();
    EXPECT_TRUE(game.crashReports().empty());
    EXPECT_NE(game.logText().find("unloaded"), std::string::npos);
    const Ogre::Image image = loadScreenshot(shot);
    int lit = 0;
    for (int y = 100; y < 160; ++y)
        for (int x = 100; x < 300; ++x)
            if (image.getColourAt(static_cast<size_t>(x), static_cast<size_t>(y), 0).g > 0.5f) ++lit;
    EXPECT_GT(lit, 200);  // the glyphs are drawn
}

TEST(Screens, TheCursorPictureFollowsTheMouseWithItsHotSpot) {
    GameRunner game;
    writeInit(game, "Screens Cursor Test", "cursor = 'pointer.png'\ncursorX = 16\ncursorY = 16\n");
    std::filesystem::copy_file(std::string(ZEM_BINARY_DIR) + "/game/media/cursor.png",
                               game.contentDir() + "/media/pointer.png");
    game.writeContent("scripts/base.lua",
                      "gui.attachHandler(-1, gui.EVENT_TYPE_MOUSE_MOVE, function(id, x, y)\n"
                      "  if x == 400 and y == 300 then core.log('mouse at 400,300') end end)\n");
    const std::string shot = game.contentDir() + "/shot.png";
    // About six seconds at 60 frames per second: the mouse moves at the start, the picture is taken at the end.
    game.start({"--frames=360", "--screenshot=" + shot});
    ASSERT_TRUE(game.waitForLog("Cmdline ")) << game.logText();
    const std::string window = windowOf("Screens Cursor Test");
    ASSERT_FALSE(window.empty());
    ASSERT_TRUE(
        x11("xdotool mousemove --window " + window + " 380 280 sleep 0.2 mousemove --window " + window + " 400 300"));
    const GameResult result = game.wait(60);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    const std::string log = game.logText();
    const size_t moved = log.find("mouse at 400,300");
    ASSERT_NE(moved, std::string::npos) << log;
    ASSERT_LT(moved, log.find("Quitting after 360 frames")) << "the run ended before the mouse moved";
    const Ogre::Image image = loadScreenshot(shot);
    // The picture's top-left is the mouse minus the hot spot: (384, 284). Its arrow is light at
    // (4, 10) from there and dark at (20, 26), where the mouse itself is.
    EXPECT_TRUE(pixelIs(image, 388, 294, 1.0f, 0.97f, 0.88f));
    EXPECT_TRUE(pixelIs(image, 404, 310, 0, 0, 0));
    EXPECT_TRUE(pixelIs(image, 420, 330, 0, 0, 0));
}

}  // namespace

namespace {

// The bundled start screen as the player sees it (view 1024 x 768), running until a test quits it.
class StartScreen : public ::testing::Test {
protected:
    void SetUp() override {
        game.setEnv("ALSOFT_DRIVERS", "null");
        game.start({"--frames=6000"});
        ASSERT_TRUE(game.waitForLog("Cmdline ")) << game.logText();
        const std::string window = windowOf("Gravelight Supper");
        ASSERT_FALSE(window.empty());
        at = "mousemove --window " + window + " ";
    }
    GameRunner game{std::string(ZEM_BINARY_DIR) + "/game"};
    std::string at;  // xdotool words that put the mouse at a window position
};

// The Quit button opens the quit dialog, No closes it, Yes ends the program.
TEST_F(StartScreen, QuitOpensTheDialogNoClosesItYesEndsTheProgram) {
    const std::string quit = at + "512 639 sleep 0.3 click 1 sleep 0.5";
    ASSERT_TRUE(x11("xdotool " + quit));
    ASSERT_TRUE(game.waitForLog("===== Loading quitDialog", 20)) << game.logText();
    ASSERT_TRUE(x11("xdotool " + at + "614 474 sleep 0.3 click 1"));  // No
    ASSERT_TRUE(game.waitForLog("start screen: dialog ended with 0 no", 20)) << game.logText();
    ASSERT_TRUE(x11("xdotool sleep 0.5 " + quit));
    ASSERT_TRUE(game.waitForLog("** Loading script ./scripts/quitDialog.lua", 20));
    ASSERT_TRUE(x11("xdotool sleep 0.5 " + at + "410 474 sleep 0.3 click 1"));  // Yes
    const GameResult result = game.wait(30);
    EXPECT_EQ(result.exitStatus, 0);
    const std::string log = game.logText();
    EXPECT_NE(log.find("start screen: dialog ended with 1 yes"), std::string::npos) << log;
    EXPECT_EQ(log.find("Quitting after 6000 frames"), std::string::npos);
    for (const char* scriptError : {"Error calling function", "stack traceback", "cannot be loaded"}) {
        EXPECT_EQ(log.find(scriptError), std::string::npos) << log;
    }
}

// The language dialog keeps the choice for the next start in the cloud file "language.dat".
TEST_F(StartScreen, TheLanguageDialogKeepsTheChoiceForTheNextStart) {
    ASSERT_TRUE(x11("xdotool " + at + "512 569 sleep 0.3 click 1"));  // Language
    ASSERT_TRUE(game.waitForLog("** Loading script ./scripts/languageDialog.lua", 20)) << game.logText();
    ASSERT_TRUE(x11("xdotool sleep 0.5 " + at + "512 437 sleep 0.3 click 1"));  // Deutsch, the second language
    ASSERT_TRUE(game.waitForLog("start screen: dialog ended with 1 de", 20)) << game.logText();
    EXPECT_EQ(ZemTest::readFile(game.userFolder() + "/cloud/language.dat"), "de");
    // Leave through the quit dialog.
    ASSERT_TRUE(x11("xdotool sleep 0.5 " + at + "512 639 sleep 0.3 click 1"));
    ASSERT_TRUE(game.waitForLog("** Loading script ./scripts/quitDialog.lua", 20));
    ASSERT_TRUE(x11("xdotool sleep 0.5 " + at + "410 474 sleep 0.3 click 1"));
    EXPECT_EQ(game.wait(30).exitStatus, 0);
}

}  // namespace
