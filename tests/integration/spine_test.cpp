// The real executable under the test display: start-up order, automation options, the splash,
// mouse and keyboard input through the X server, and the crash path.
#include <OGRE/OgreDataStream.h>
#include <OGRE/OgreImage.h>
#include <OGRE/OgreRoot.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "display_helpers.h"
#include "support/game_runner.h"

using ZemTest::GameResult;
using ZemTest::GameRunner;
using ZemTest::loadScreenshot;
using ZemTest::windowOf;
using ZemTest::x11;

namespace {

// Reads and decodes the PNG anew on each call, so a test that samples many points pays for each
// one. Row 0 is the top of the picture. The casts turn a negative coordinate into a huge one, so x
// and y must lie inside the image.
Ogre::ColourValue pixelAt(const std::string& png, int x, int y) {
    const Ogre::Image image = loadScreenshot(png);
    return image.getColourAt(static_cast<size_t>(x), static_cast<size_t>(y), 0);
}

// Finds each of the texts in the log, in this order.
::testing::AssertionResult inOrder(const std::string& log, const std::vector<std::string>& texts) {
    // The search resumes behind the previous match, so matches can't overlap and a text listed
    // twice needs two occurrences in the log. Other lines may stand between the texts. An empty
    // list succeeds.
    size_t pos = 0;
    for (const std::string& text : texts) {
        const size_t found = log.find(text, pos);
        // The offset in the message is where the last found text ended. The missing text may still
        // stand earlier in the log, which means the order is wrong rather than the line absent.
        if (found == std::string::npos)
            return ::testing::AssertionFailure() << "\"" << text << "\" missing after offset " << pos;
        pos = found + text.size();
    }
    return ::testing::AssertionSuccess();
}

// Must run before the program starts, because the scripts register this folder as a media
// directory. The parent "media" is made first, since the recursive copy creates the "splash"
// folder itself but not the folders above it.
void copyStagedSplash(const GameRunner& runner) {
    std::filesystem::create_directories(runner.contentDir() + "/media");
    std::filesystem::copy(std::string(ZEM_BINARY_DIR) + "/game/media/splash", runner.contentDir() + "/media/splash",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

// Windowed settings for tests that don't care about the display mode. The name "Ada" is what they
// later look for in the saved preferences, and the closing newline lets further Lua lines be
// appended directly.
const char* const kPreferences = R"(Preferences = { graphics = { fullScreen = false }, player = { name = "Ada" } }
)";

TEST(Startup, LogsItsMilestonesInOrderAndSavesThePreferences) {
    GameRunner game;
    // The empty file gives the content a media folder, which the "Added resource location" line
    // below depends on.
    game.writeContent("media/readme.txt", "");
    game.writeContent("scripts/init.lua", std::string(kPreferences) + "core.log('init ran')\n");
    const GameResult result = game.run({"--frames=3"});
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    // The lock handler line belongs to a normal start here: it is expected together with exit
    // status 0. The user file is written after the frame limit has ended the run, so saving is
    // part of the shutdown.
    EXPECT_TRUE(inOrder(game.logText(),
                        {
                            "Log file is at ",
                            "Found at ./scripts",
                            "** Loading script ./scripts/init.lua",
                            "init ran",
                            "Added resource location './media' of type 'FileSystem' to resource group 'General'",
                            "Installing plugin: GL RenderSystem",
                            "Final resolution: Screen 1024/768, View 1024/768",
                            "*** LOCK HANDLER FAILED",
                            "Set FullScreen : NO, (1024/768), [1024/768]",
                            "*** Starting Ogre Event System ***",
                            "*** Starting Input System ***",
                            "Cmdline ",
                            "Quitting after 3 frames",
                            "Writing user file",
                        }))
        << game.logText();
    // Preferences are saved as Lua calls with a dotted path: the nested entry
    // Preferences.player.name becomes p("player.name","Ada").
    const std::string prefs = game.userFile("prefs.txt");
    EXPECT_NE(prefs.find("p(\"player.name\",\"Ada\")"), std::string::npos) << prefs;
}

// Content often makes its globals strict at the end of its start-up script: every global the
// host reads afterwards (plugins, title, start layer, splash, cursor, tuning) takes its default.
TEST(Startup, AStrictGlobalTableStartsAndEndsNormally) {
    GameRunner game;
    // Lua calls __index only for a global that is absent, so existing ones still read normally.
    // Level 2 makes the error point at the reading code instead of this function.
    const std::string strict = "setmetatable(_G, {__index = function(_, n) error('undeclared global ' .. n, 2) end})\n";
    game.writeContent("media/readme.txt", "");
    game.writeContent("scripts/init.lua", std::string(kPreferences) + strict);
    // The counter is a global, set before the handler is attached, so "frames + 1" finds an
    // existing value and doesn't trip the strict table. The game calls wait for the second frame,
    // well inside the five that are run.
    game.writeContent("scripts/startScreen.lua",
                      "frames = 0\n" + strict +
                          "gui.attachHandler(-1, gui.EVENT_TYPE_FRAME_ENTER, function()\n"
                          "    frames = frames + 1\n"
                          "    if frames == 2 then\n"
                          "        client.initGame(1, 1, 'diner', 'evening', 200, 0, 0, 120)\n"
                          "        client.changeGameState('GAME_STATE_LEVEL', 4)\n"  // reads the tuning globals
                          "        core.log('layer ran')\n"
                          "    end\n"
                          "end)\n");
    const GameResult result = game.run({"--frames=5"});
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    // This line is logged after initGame and changeGameState, so its presence shows that neither
    // call raised a Lua error that ended the handler early.
    EXPECT_NE(game.logText().find("layer ran"), std::string::npos) << game.logText();
    EXPECT_EQ(game.logText().find("undeclared global"), std::string::npos) << game.logText();
    EXPECT_NE(game.userFile("prefs.txt").find("p(\"player.name\",\"Ada\")"), std::string::npos);
}

TEST(Startup, ForcedResolutionSizesTheWindow) {
    GameRunner game;
    // No fullScreen entry is given. The forced size has to set both the screen and the view, and
    // the screenshot below confirms it in actual pixels.
    game.writeContent("scripts/init.lua", "Preferences = { graphics = { _force_resolution = '640x480' } }\n");
    const std::string shot = game.contentDir() + "/shot.png";
    const GameResult result = game.run({"--frames=2", "--screenshot=" + shot});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_NE(game.logText().find("Final resolution: Screen 640/480, View 640/480"), std::string::npos);
    ASSERT_TRUE(std::filesystem::exists(shot));
    Ogre::Image image;
    image = loadScreenshot(shot);
    EXPECT_EQ(image.getWidth(), 640u);
    EXPECT_EQ(image.getHeight(), 480u);
}

// One start-up with the splash material named but different media to initialise. initMedia is
// pasted between quotes into the script, and visible selects which colours the test expects.
struct SplashCase {
    const char* name;
    const char* initMedia;
    bool visible;
};

class Splash : public ::testing::TestWithParam<SplashCase> {};

// The plate in the middle of the splash picture is cream; without a splash the window is black.
TEST_P(Splash, ShowsTheMaterialOnTheFirstFrame) {
    GameRunner game;
    copyStagedSplash(game);
    game.writeContent("scripts/init.lua", std::string(kPreferences) +
                                              "resource.addMediaDir('splash', 'Splash')\n"
                                              "initMedia = '" +
                                              GetParam().initMedia +
                                              "'\n"
                                              "splashScreen = 'Splash/Screen'\n"
                                              "splashScreenWidth = 512\nsplashScreenHeight = 384\n");
    const std::string shot = game.contentDir() + "/splash.png";
    // Even with a limit of zero frames the program must draw and save one picture. The pixel
    // tested below, 512/384, is the centre of the default 1024 x 768 window.
    const GameResult result = game.run({"--frames=0", "--screenshot=" + shot});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    ASSERT_TRUE(std::filesystem::exists(shot)) << game.logText();
    const Ogre::ColourValue centre = pixelAt(shot, 512, 384);
    if (GetParam().visible) {
        EXPECT_GT(centre.r, 0.85f);
        EXPECT_GT(centre.g, 0.8f);
        EXPECT_GT(centre.b, 0.6f);
        // This point also checks that the picture is stretched over the window. Drawn at its 512 x
        // 384 size in the centre, it would start at x = 256 and leave this corner black.
        const Ogre::ColourValue sky = pixelAt(shot, 20, 20);  // plum at the top
        EXPECT_LT(sky.g, 0.3f);
        EXPECT_GT(sky.b, 0.15f);
    } else {
        EXPECT_LT(centre.r + centre.g + centre.b, 0.05f);
    }
}

// The last argument names each case in the test output, as in
// "Cases/Splash.ShowsTheMaterialOnTheFirstFrame/shown". GoogleTest requires these names to be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, Splash,
                         ::testing::Values(SplashCase{"shown", "Splash", true}, SplashCase{"no_init_media", "", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Input, RightButtonGivesBitsTwoThenZero) {
    GameRunner game;
    game.writeContent("scripts/init.lua", std::string(kPreferences) + "title = 'Spine Mouse Test'\n");
    // start returns while the program is running, so input can be sent to it, and wait collects
    // the result later. At 60 frames per second the limit lasts about 28 minutes, so Escape is
    // what ends the run. The input trace supplies the "Mouse buttons" lines.
    game.start({"--trace=input", "--frames=100000"});
    // "Cmdline " is logged after the input system has started, as the start-up test shows. Input
    // sent before that could be lost.
    ASSERT_TRUE(game.waitForLog("Cmdline ")) << game.logText();
    const std::string window = windowOf("Spine Mouse Test");
    ASSERT_FALSE(window.empty());
    // X button 3 is the right one. Each pause of 0.2 seconds spans about 12 frames, which keeps
    // move, press and release apart.
    ASSERT_TRUE(x11("xdotool mousemove --window " + window + " 200 150 sleep 0.2 mousedown 3 sleep 0.2 mouseup 3"));
    EXPECT_TRUE(game.waitForLog("Mouse buttons 0 at 200/150", 20)) << game.logText();
    // Escape counts while it is held at the start of a frame.
    x11("xdotool mousemove --window " + window + " 10 10 keydown Escape");
    const GameResult result = game.wait(30);
    // The key state belongs to the X server, not to the program or to xdotool. A key left down
    // would still be held when the next test starts its window.
    x11("xdotool keyup Escape");
    EXPECT_EQ(result.exitStatus, 0);
    // Checked on the finished log, because the wait above would also accept a "0" line from before
    // the press. Here the release must follow the press.
    EXPECT_TRUE(inOrder(game.logText(), {"Mouse buttons 2 at 200/150", "Mouse buttons 0 at 200/150"}));
}

// escapeQuits is Lua source pasted in without quotes, so it must be a literal such as true or
// false. quits is the expected outcome.
struct EscapeCase {
    const char* name;
    const char* escapeQuits;
    bool quits;
};

class Escape : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(Escape, HeldEscapeEndsTheProgramOnlyWhenAllowed) {
    GameRunner game;
    game.writeContent("scripts/init.lua", std::string("Preferences = { core = { _escapeQuits = ") +
                                              GetParam().escapeQuits + " } }\ntitle = 'Spine Escape Test'\n");
    // 240 frames at 60 per second: about four seconds unless Escape ends it earlier.
    game.start({"--frames=240"});
    // The frame limit is already running at this point. The window has to be found and the key
    // pressed within those four seconds, or the "quits" case would reach its limit as well.
    ASSERT_TRUE(game.waitForLog("Cmdline ")) << game.logText();
    const std::string window = windowOf("Spine Escape Test");
    ASSERT_FALSE(window.empty());
    x11("xdotool mousemove --window " + window + " 100 100 keydown Escape");
    const GameResult result = game.wait(60);
    x11("xdotool keyup Escape");
    EXPECT_EQ(result.exitStatus, 0);
    // Both cases exit with status 0, so this log line is what tells them apart: it appears when
    // the limit ended the run and is missing when Escape did.
    const bool ranAllFrames = game.logText().find("Quitting after 240 frames") != std::string::npos;
    EXPECT_EQ(ranAllFrames, !GetParam().quits) << game.logText();
    EXPECT_FALSE(game.userFile("prefs.txt").empty());  // the orderly shutdown ran either way
}

INSTANTIATE_TEST_SUITE_P(Cases, Escape,
                         ::testing::Values(EscapeCase{"quits", "true", true}, EscapeCase{"ignored", "false", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Input, HeldSpaceMarksTheLogWhenAsked) {
    GameRunner game;
    game.writeContent("scripts/init.lua",
                      "Preferences = { core = { _spaceMarksLog = true } }\ntitle = 'Spine Marker Test'\n");
    game.start({"--frames=100000"});
    ASSERT_TRUE(game.waitForLog("Cmdline ")) << game.logText();
    const std::string window = windowOf("Spine Marker Test");
    ASSERT_FALSE(window.empty());
    x11("xdotool mousemove --window " + window + " 100 100 keydown space");
    EXPECT_TRUE(game.waitForLog("=== MARKER ===================================", 20));
    // The script doesn't set _escapeQuits, so this relies on Escape quitting by default. Space is
    // released first to leave no key held on the display.
    x11("xdotool keyup space keydown Escape");
    const GameResult result = game.wait(30);
    x11("xdotool keyup Escape");
    EXPECT_EQ(result.exitStatus, 0);
}

TEST(Crash, NukeTakesTheCrashPath) {
    GameRunner game;
    // The preferences are assigned before the fault so that the crash path has something to save.
    // The number given to sbv must come back as the build number in the report.
    game.writeContent("scripts/init.lua", std::string(kPreferences) +
                                              "core.sbv(2015)\n"
                                              "core.log('the soup is boiling over')\n"
                                              "core.nuke()\n"
                                              "core.log('never reached')\n");
    const GameResult result = game.run({});
    ASSERT_FALSE(result.timedOut);
    // Status 255 with signal 0 means that the process dealt with the fault and exited by itself,
    // instead of being killed by the signal.
    EXPECT_EQ(result.exitStatus, 255) << result.err;
    EXPECT_EQ(result.signal, 0);

    // The severe-error message with the last two log lines goes to standard error.
    EXPECT_NE(result.err.find("A severe error has happened !\n\nInstalling current video drivers or re-installing "
                              "the game might fix the problem!\n\n\n"),
              std::string::npos)
        << result.err;
    // Both lines are searched as one string, so they must be neighbours in the log. A message
    // logged by sbv between them would break this test.
    EXPECT_NE(result.err.find("** Loading script ./scripts/init.lua\nthe soup is boiling over\n"), std::string::npos)
        << result.err;

    const std::vector<std::string> reports = game.crashReports();
    // Exactly one report is wanted: none means that the crash went unrecorded, two that it was
    // handled twice. It is an ASSERT because the next line reads the first entry.
    ASSERT_EQ(reports.size(), 1u);
    const std::string report = ZemTest::readFile(reports[0]);
    EXPECT_NE(report.find("Signal: 4 "), std::string::npos) << report;  // the trap is an illegal instruction
    EXPECT_NE(report.find("Build number: 2015"), std::string::npos);
    EXPECT_NE(report.find("the soup is boiling over\n"), std::string::npos);
    EXPECT_NE(report.find("Backtrace:\n"), std::string::npos);

    // Saving happens on the crash path too, even though init.lua never ran to its end.
    EXPECT_NE(game.userFile("prefs.txt").find("p(\"player.name\",\"Ada\")"), std::string::npos);
    EXPECT_EQ(game.logText().find("never reached"), std::string::npos);
}

// A fault in a layer script's frame handler, in the middle of a frame.
TEST(Crash, FaultInsideAFrameShutsDownInOrder) {
    GameRunner game;
    game.writeContent("scripts/init.lua", kPreferences);
    game.writeContent("scripts/startScreen.lua",
                      "local frames = 0\n"
                      "gui.attachHandler(-1, gui.EVENT_TYPE_FRAME_ENTER, function()\n"
                      "    frames = frames + 1\n"
                      "    if frames == 3 then core.log('third frame') core.nuke() end\n"
                      "end)\n");
    // The limit of 100 lies far beyond the third frame, so reaching it would mean that the fault
    // did not end the program. The last check of this test looks for that.
    const GameResult result = game.run({"--frames=100"});
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitStatus, 255) << result.err;
    EXPECT_NE(result.err.find("A severe error has happened !"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("third frame\n"), std::string::npos) << result.err;
    ASSERT_EQ(game.crashReports().size(), 1u);
    EXPECT_NE(ZemTest::readFile(game.crashReports()[0]).find("third frame\n"), std::string::npos);
    EXPECT_NE(game.userFile("prefs.txt").find("p(\"player.name\",\"Ada\")"), std::string::npos);
    EXPECT_EQ(game.logText().find("Quitting after"), std::string::npos);
}

// The bundled game as built: its start-up script restores what the last run saved, shows the
// splash and opens the start screen.
TEST(BundledContent, RestoresTheSavedPreferences) {
    GameRunner game(std::string(ZEM_BINARY_DIR) + "/game");
    // Written before the run, in the same form in which the program saves. 0.25 has an exact
    // binary value, so it comes back as the same text.
    ZemTest::writeFile(game.userFolder() + "/prefs.txt",
                       "local p=preferences.writePref\np(\"player.name\",\"Zed\")\np(\"audio.musicVolume\",0.25)\n");
    const GameResult result = game.run({"--frames=2"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    const std::string prefs = game.userFile("prefs.txt");
    EXPECT_NE(prefs.find("p(\"player.name\",\"Zed\")"), std::string::npos) << prefs;
    EXPECT_NE(prefs.find("p(\"audio.musicVolume\",0.25)"), std::string::npos) << prefs;
    // This entry isn't in the file written above, so the saved file holds the settings of the run
    // and not just a copy of what was restored.
    EXPECT_NE(prefs.find("p(\"graphics.fullScreen\",false)"), std::string::npos) << prefs;
    // The search also matches "_force_resolution", so neither of the two resolution overrides may
    // end up in the saved file.
    EXPECT_EQ(prefs.find("_resolution"), std::string::npos);
    EXPECT_EQ(game.logText().find("Error: prefs.txt"), std::string::npos) << game.logText();
}

// A foreign "prefs.txt" runs with preferences.writePref alone and a bounded number of
// instructions: it can neither hang the start nor reach the libraries or the string methods.
struct HostilePrefsCase {
    const char* name;
    const char* body;
    const char* error;
};

class HostilePrefs : public ::testing::TestWithParam<HostilePrefsCase> {};

TEST_P(HostilePrefs, AreStoppedAndTheStartGoesOn) {
    GameRunner game(std::string(ZEM_BINARY_DIR) + "/game");
    const std::string marker = game.userFolder() + "/escaped";
    std::string body = GetParam().body;
    // The 6 is the length of "MARKER", and just the first occurrence is replaced. A body without
    // the word would make replace throw std::out_of_range, which is why the endless loop carries
    // it in a Lua comment.
    body.replace(body.find("MARKER"), 6, marker);
    ZemTest::writeFile(game.userFolder() + "/prefs.txt",
                       "local p=preferences.writePref\np(\"player.name\",\"Zed\")\n" + body + "\n");
    // The time limit turns a start that hangs into a timeout, which the next line reports together
    // with the log.
    const GameResult result = game.run({"--frames=2"}, 60);
    ASSERT_FALSE(result.timedOut) << game.logText();
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    const std::string log = game.logText();
    EXPECT_NE(log.find("Error: prefs.txt could not be restored: "), std::string::npos) << log;
    EXPECT_NE(log.find(GetParam().error), std::string::npos) << log;
    // The library case would create this file if its call to core.saveUserFile got through.
    EXPECT_FALSE(std::filesystem::exists(marker));
    // What came before the foreign line was restored.
    EXPECT_NE(game.userFile("prefs.txt").find("p(\"player.name\",\"Zed\")"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostilePrefs,
    ::testing::Values(
        HostilePrefsCase{"endlessLoop", "while true do end -- MARKER", "stopped: it runs too long"},
        HostilePrefsCase{"library", "core.saveUserFile('MARKER', 'x', false)", "attempt to index global 'core'"},
        HostilePrefsCase{"loadlib", "package.loadlib('MARKER', 'x')", "attempt to index global 'package'"},
        HostilePrefsCase{"stringMethods", "p('player.name', ('MARKER'):rep(3))", "attempt to index a string value"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BundledContent, ShowsItsSplash) {
    GameRunner game(std::string(ZEM_BINARY_DIR) + "/game");
    ZemTest::TempDir shots;
    // The picture goes to a temporary folder, because the runner works on the bundled game here
    // and the test shouldn't leave files in it.
    const std::string shot = shots.file("splash.png");
    const GameResult result = game.run({"--frames=0", "--screenshot=" + shot});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    const Ogre::ColourValue centre = pixelAt(shot, 512, 384);
    EXPECT_GT(centre.r, 0.85f);
    EXPECT_GT(centre.b, 0.6f);
}

// Full screen on the 1280 x 1024 test display with a 1024 x 1024 view: 128-pixel bars left and
// right, the view centred, mouse positions in view pixels.
TEST(FullScreen, LetterboxesTheViewAndTranslatesTheMouse) {
    GameRunner game;
    copyStagedSplash(game);
    game.writeContent("scripts/init.lua",
                      "Preferences = { graphics = { fullScreen = true, _resolution = '*1024x1024' } }\n"
                      "title = 'Spine Full Screen Test'\n"
                      "resource.addMediaDir('splash', 'Splash')\n"
                      "initMedia = 'Splash'\nsplashScreen = 'Splash/Screen'\n");
    const std::string shot = game.contentDir() + "/full.png";
    game.start({"--trace=input", "--frames=100000", "--screenshot=" + shot});
    ASSERT_TRUE(game.waitForLog("Cmdline ", 60)) << game.logText();
    const std::string window = windowOf("Spine Full Screen Test");
    ASSERT_FALSE(window.empty());
    // Without --window these are positions on the whole display. The view starts at x = 128, so
    // 328 becomes 200, while 1250 becomes 1122 and is held at the last view column, 1023.
    ASSERT_TRUE(
        x11("xdotool mousemove 1250 300 sleep 0.2 mousedown 3 sleep 0.2 mouseup 3 sleep 0.2 "
            "mousemove 328 300 sleep 0.2 mousedown 1 sleep 0.2 mouseup 1"));
    EXPECT_TRUE(game.waitForLog("Mouse buttons 0 at 200/300", 20)) << game.logText();
    x11("xdotool keydown Escape");
    const GameResult result = game.wait(30);
    x11("xdotool keyup Escape");
    EXPECT_EQ(result.exitStatus, 0);

    const std::string log = game.logText();
    // In the "Set FullScreen" line the round brackets hold the view and the square ones the
    // screen. The dimensions are fractions of the screen: the left edge is 128 / 1280 = 0.1 and
    // the width 1024 / 1280 = 0.8.
    EXPECT_TRUE(inOrder(
        log, {"Final resolution: Screen 1280/1024, View 1024/1024", "Set FullScreen : YES, (1024/1024), [1280/1024]",
              "Set Dim 0.100000, 0.000000, 0.800000, 1.000000",
              "Mouse buttons 2 at 1023/300",  // right of the view: clamped
              "Mouse buttons 1 at 200/300"}))
        << log;
}

// Losing focus in full screen minimises the window at the end of the next frame; regaining it
// restores full screen.
TEST(FullScreen, FocusLossMinimisesAndFocusRestores) {
    GameRunner game;
    game.writeContent("scripts/init.lua",
                      "Preferences = { graphics = { fullScreen = true, _resolution = '*1024x1024' } }\n"
                      "title = 'Spine Focus Test'\n");
    game.start({"--frames=100000"});
    ASSERT_TRUE(game.waitForLog("Cmdline ", 60)) << game.logText();
    const std::string window = windowOf("Spine Focus Test");
    ASSERT_FALSE(window.empty());
    ASSERT_TRUE(ZemTest::focusRootWindow());
    // The focus must not return before the window has been minimised, otherwise there might be
    // nothing to restore. Each step waits for its own log line instead of a fixed time.
    EXPECT_TRUE(game.waitForLog("*** Minimizing window", 20)) << game.logText();
    ASSERT_TRUE(x11("xdotool windowfocus " + window));
    EXPECT_TRUE(game.waitForLog("*** Restoring window", 20)) << game.logText();
    x11("xdotool mousemove --window " + window + " 500 500 keydown Escape");
    const GameResult result = game.wait(30);
    x11("xdotool keyup Escape");
    EXPECT_EQ(result.exitStatus, 0);
    // "Set FullScreen : YES" is listed twice on purpose. The search has already passed the one
    // from the start, so the last entry needs a second switch to full screen after the restore.
    EXPECT_TRUE(inOrder(game.logText(),
                        {"Set FullScreen : YES", "Cmdline ", "WM_ACTIVATE INACTIVE", "*** Minimizing window",
                         "Set FullScreen : NO", "WM_ACTIVATE ACTIVE", "*** Restoring window", "Set FullScreen : YES"}))
        << game.logText();
}

TEST(FullScreen, TheViewSitsBetweenBlackBars) {
    GameRunner game;
    copyStagedSplash(game);
    game.writeContent("scripts/init.lua",
                      "Preferences = { graphics = { fullScreen = true, _resolution = '*1024x1024' } }\n"
                      "resource.addMediaDir('splash', 'Splash')\n"
                      "initMedia = 'Splash'\nsplashScreen = 'Splash/Screen'\n");
    const std::string shot = game.contentDir() + "/full.png";
    const GameResult result = game.run({"--frames=0", "--screenshot=" + shot});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    Ogre::Image image;
    image = loadScreenshot(shot);
    ASSERT_EQ(image.getWidth(), 1280u);
    ASSERT_EQ(image.getHeight(), 1024u);
    // The left bar covers x 0 to 127 and the right one 1152 to 1279. The points lie near the outer
    // and inner edge of each, so a view that is shifted or too wide would show up.
    for (int x : {5, 120, 1160, 1275}) {
        const Ogre::ColourValue bar = pixelAt(shot, x, 512);
        EXPECT_LT(bar.r + bar.g + bar.b, 0.05f) << "x = " << x;
    }
    EXPECT_GT(pixelAt(shot, 640, 512).r, 0.85f);  // the plate in the middle of the view
    // x = 140 is 12 pixels inside the view, which starts at 128. Together with the black point at
    // 120 it pins the edge of the view between the two.
    EXPECT_GT(pixelAt(shot, 140, 20).b, 0.15f);   // the sky at the view's left edge
}

}  // namespace
