// Sprites in the real executable under the test display: where they land on the window (y counted
// downwards, pivot, clockwise rotation), what stageCoords reports, and the depth order.
#include <OGRE/OgreDataStream.h>
#include <OGRE/OgreImage.h>
#include <OGRE/OgreRoot.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "display_helpers.h"
#include "support/game_runner.h"

using ZemTest::GameResult;
using ZemTest::GameRunner;
using ZemTest::loadScreenshot;

namespace {

// Opaque plain colours on the 256 x 256 sheet of the bundled media: the texture stage replaces
// colour and alpha, so every texel of a frame shows the colour.
std::string material(const std::string& name, const char* rgb) {
    return "material " + name +
           "\n{\n technique\n {\n  pass\n  {\n   texture_unit\n   {\n    texture sheet.png\n"
           "    colour_op_ex source1 src_manual src_current " +
           rgb +
           "\n"
           "    alpha_op_ex source1 src_manual src_current 1\n   }\n  }\n }\n}\n";
}

void writeContent(GameRunner& game, const std::string& layer) {
    game.writeContent("media/test.material", material("Test/Red", "1 0 0") + material("Test/Blue", "0 0 1"));
    std::filesystem::copy_file(std::string(ZEM_BINARY_DIR) + "/game/media/sprites/sprite_sheet.png",
                               game.contentDir() + "/media/sheet.png");
    game.writeContent("scripts/init.lua",
                      "Preferences = { graphics = { fullScreen = false } }\n"
                      "title = 'Sprites Test'\nstartScreen = 'base'\n");
    // Helper of the layer scripts: a shown sprite with one w x h frame from the sheet's corner.
    game.writeContent("scripts/base.lua",
                      "local function still(materialName, w, h, px, py)\n"
                      "  local id = sprite.create()\n"
                      "  sprite.addPhase(id, 'still', 1, sprite.CYCLE)\n"
                      "  sprite.addFrame(id, 0, materialName, 0, 0, w, h, px, py)\n"
                      "  sprite.show(id, true)\n"
                      "  return id\n"
                      "end\n" +
                          layer);
}

::testing::AssertionResult colourAt(const Ogre::Image& image, int x, int y, float r, float g, float b) {
    const Ogre::ColourValue c = image.getColourAt(static_cast<size_t>(x), static_cast<size_t>(y), 0);
    if (std::abs(c.r - r) < 0.05f && std::abs(c.g - g) < 0.05f && std::abs(c.b - b) < 0.05f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel " << x << "," << y << " is " << c.r << " " << c.g << " " << c.b;
}

GameResult runWithScreenshot(GameRunner& game, Ogre::Image& image) {
    const std::string shot = game.contentDir() + "/shot.png";
    GameResult result = game.run({"--frames=10", "--screenshot=" + shot});
    if (result.exitStatus == 0) image = loadScreenshot(shot);
    return result;
}

TEST(Sprites, PlacementPivotAndStageCoordsInTheWindow) {
    GameRunner game;
    writeContent(game,
                 // A 32 x 32 frame anchored at its top-left corner, at y = 0.
                 "local top = still('Test/Red', 32, 32, 0, 0)\n"
                 "sprite.move(top, 500, 0, 0)\n"
                 // A 64 x 32 frame of the 256 x 256 sheet, anchored at the middle of its bottom edge.
                 "local bar = still('Test/Blue', 64, 32, 32, 32)\n"
                 "sprite.move(bar, 300, 200, 0)\n"
                 "local frames = 0\n"
                 "gui.attachHandler(-1, gui.EVENT_TYPE_FRAME_ENTER, function()\n"
                 "  frames = frames + 1\n"
                 "  if frames == 5 then core.log(string.format('stage %g %g %g %g', sprite.stageCoords(bar))) end\n"
                 "end)\n"
                 "core.log(string.format('before %g %g %g %g', sprite.stageCoords(bar)))\n");
    Ogre::Image image;
    const GameResult result = runWithScreenshot(game, image);
    ASSERT_EQ(result.exitStatus, 0) << result.err << game.logText();
    const std::string log = game.logText();
    EXPECT_NE(log.find("before 0 0 0 0\n"), std::string::npos) << log;
    EXPECT_NE(log.find("stage 268 168 64 32\n"), std::string::npos) << log;
    EXPECT_TRUE(colourAt(image, 500, 0, 1, 0, 0));  // the top row of the window
    EXPECT_TRUE(colourAt(image, 531, 31, 1, 0, 0));
    EXPECT_TRUE(colourAt(image, 532, 16, 0, 0, 0));
    EXPECT_TRUE(colourAt(image, 515, 32, 0, 0, 0));
    // The bar covers x 268 .. 331 and y 168 .. 199.
    EXPECT_TRUE(colourAt(image, 268, 168, 0, 0, 1));
    EXPECT_TRUE(colourAt(image, 331, 199, 0, 0, 1));
    EXPECT_TRUE(colourAt(image, 267, 180, 0, 0, 0));
    EXPECT_TRUE(colourAt(image, 332, 180, 0, 0, 0));
    EXPECT_TRUE(colourAt(image, 300, 167, 0, 0, 0));
    EXPECT_TRUE(colourAt(image, 300, 200, 0, 0, 0));
}

TEST(Sprites, PositiveRotationTurnsClockwise) {
    GameRunner game;
    // A 64 x 32 bar anchored at the middle of its left edge, turned by a quarter: it points down.
    writeContent(game,
                 "local bar = still('Test/Red', 64, 32, 0, 16)\n"
                 "sprite.move(bar, 400, 300, 0)\n"
                 "sprite.rotate(bar, math.pi / 2)\n");
    Ogre::Image image;
    const GameResult result = runWithScreenshot(game, image);
    ASSERT_EQ(result.exitStatus, 0) << result.err << game.logText();
    EXPECT_TRUE(colourAt(image, 400, 310, 1, 0, 0));
    EXPECT_TRUE(colourAt(image, 386, 360, 1, 0, 0));
    EXPECT_TRUE(colourAt(image, 413, 360, 1, 0, 0));
    EXPECT_TRUE(colourAt(image, 400, 290, 0, 0, 0));  // nothing above the anchor
    EXPECT_TRUE(colourAt(image, 440, 300, 0, 0, 0));  // nor to its right, where it lay unturned
    EXPECT_TRUE(colourAt(image, 400, 370, 0, 0, 0));
}

TEST(Sprites, LargerZIsDrawnInFrontWhateverTheCreationOrderAndMaterial) {
    GameRunner game;
    writeContent(game,
                 // Left pair: the red one, made first, is in front. Right pair: the blue one, made first.
                 "local a = still('Test/Red', 64, 64, 32, 32)  sprite.move(a, 200, 300, 2)\n"
                 "local b = still('Test/Blue', 64, 64, 32, 32) sprite.move(b, 230, 300, 1)\n"
                 "local c = still('Test/Blue', 64, 64, 32, 32) sprite.move(c, 600, 300, 5)\n"
                 "local d = still('Test/Red', 64, 64, 32, 32)  sprite.move(d, 630, 300, 3)\n"
                 "local e = still('Test/Red', 64, 64, 32, 32)  sprite.move(e, 400, 500, -1)\n"
                 "local f = still('Test/Red', 64, 64, 32, 32)  sprite.move(f, 430, 500, 0)\n"
                 "local g = still('Test/Blue', 64, 64, 32, 32) sprite.move(g, 415, 520, -0.5)\n");
    Ogre::Image image;
    const GameResult result = runWithScreenshot(game, image);
    ASSERT_EQ(result.exitStatus, 0) << result.err << game.logText();
    EXPECT_TRUE(colourAt(image, 215, 300, 1, 0, 0));
    EXPECT_TRUE(colourAt(image, 255, 300, 0, 0, 1));
    EXPECT_TRUE(colourAt(image, 615, 300, 0, 0, 1));
    EXPECT_TRUE(colourAt(image, 655, 300, 1, 0, 0));
    // Bottom: blue sits between two reds in depth.
    EXPECT_TRUE(colourAt(image, 440, 540, 0, 0, 1));  // only blue there
    EXPECT_TRUE(colourAt(image, 420, 520, 1, 0, 0));  // f (z 0) over g (z -0.5)
    EXPECT_TRUE(colourAt(image, 390, 500, 0, 0, 1));  // g over e (z -1)
}

// The bundled start screen: steaming bowls beside the menu (anchored at 17 % and 83 % of the width,
// 80 % of the height, twice their size) and turning coins below it.
TEST(Sprites, TheBundledStartScreenShowsItsSprites) {
    GameRunner game(std::string(ZEM_BINARY_DIR) + "/game");
    const std::string shot = ZemTest::TempDir().path() + "-start.png";
    const GameResult result = game.run({"--frames=10", "--screenshot=" + shot});
    ASSERT_EQ(result.exitStatus, 0) << result.err << game.logText();
    const Ogre::Image image = loadScreenshot(shot);
    std::filesystem::remove(shot);
    for (int x : {174, 850}) {
        const Ogre::ColourValue bowl = image.getColourAt(static_cast<size_t>(x), 590, 0);
        EXPECT_GT(bowl.r, 0.6f) << x;
        EXPECT_LT(bowl.b, 0.25f) << x;
        EXPECT_GT(bowl.r - bowl.g, 0.25f) << x;
    }
    const std::string log = game.logText();
    EXPECT_EQ(log.find("Error calling function"), std::string::npos) << log;
    EXPECT_EQ(log.find("SpriteManager"), std::string::npos) << log;
}

}  // namespace
