// The tools for content authors in the real program: script errors on screen and on standard
// error, dismissing them, F5 reload and F12 screenshots, recording and replaying a level, and
// the information options.
#include <OGRE/OgreColourValue.h>
#include <OGRE/OgreImage.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>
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

// Runs the real program on small scripts written for each test and judges it from outside, by its
// log, standard error, exit status, screenshots and files. Each test fills a runner's content
// folder first, then either runs the program to its end or starts it, waits for a log line, sends
// keys and clicks through X11 and waits for the exit. Waiting for the log line before the input
// matters, since the program has to be ready for it. The window is found by the title written
// here, so the title given here and the one searched for must agree. The replay test compares
// whole event logs between separate runs.
void writeInit(GameRunner& game, const std::string& title) {
    game.writeContent("scripts/init.lua",
                      "Preferences = { graphics = { fullScreen = false } }\n"
                      "title = '" +
                          title + "'\nstartScreen = 'base'\n");
}

// A layer on screen 1 that logs "tick N" every 10 frames: frames keep coming whatever fails.
const char* const kTicker = R"(
local frames = 0
gui.attachHandler(-1, gui.EVENT_TYPE_FRAME_ENTER, function()
    frames = frames + 1
    if frames % 10 == 0 then core.log("tick " .. frames) end
end)
)";

// The search moves on by one character, so overlapping matches count: "aa" is found twice in
// "aaa". The part must not be empty, as an empty one matches at every position.
size_t countOf(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The overlay's dark red background (40, 6, 8 at 92 % over black).
::testing::AssertionResult overlayAt(const Ogre::Image& image, int x, int y) {
    // Red is 40 / 255 * 0.92, about 0.14; green and blue come to about 0.02 and 0.03. The limits
    // leave room for rounding but reject black and any brighter picture.
    const Ogre::ColourValue c = image.getColourAt(static_cast<size_t>(x), static_cast<size_t>(y), 0);
    if (c.r > 0.1f && c.r < 0.2f && c.g < 0.05f && c.b < 0.05f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel " << x << "," << y << " is " << c.r << " " << c.g << " " << c.b;
}

// One script failure and the traces it must leave on standard error and on the overlay.
struct ErrorCase {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    const char* base;    // the start layer's script
    const char* broken;  // scripts/broken.lua
    // Must appear on standard error exactly once, however often the script fails.
    const char* stderrLine;
    const char* caption;  // part of the overlay's caption on the trace channel
};

// The base scripts load the ticker before the broken layer, so frames are already being counted
// when the error comes. In the captions " | " stands between the overlay's lines. In the second
// case the error call is on the script's fourth line, which is the line number both texts must
// name, and the log must hold the caption from when the count had reached two.
const ErrorCase kErrorCases[] = {
    {"SyntaxErrorAtLoad", "gui.loadLayer('ticker', 1, 0)\ngui.loadLayer('broken', 2, 0)\n", "local x = = 1\n",
     "Script error while loading ./scripts/broken.lua, line 1:",
     "Error overlay: Script error - Escape or a click closes this |  | While loading ./scripts/broken.lua, line 1 | "
     "./scripts/broken.lua:1: unexpected symbol near '='"},
    // The handler fails on every frame from the third on: counted on the overlay, written once.
    {"RuntimeErrorInAFrameHandler", "gui.loadLayer('ticker', 1, 0)\ngui.loadLayer('broken', 2, 0)\n",
     "local n = 0\n"
     "gui.attachHandler(-1, gui.EVENT_TYPE_FRAME_ENTER, function()\n"
     "  n = n + 1\n"
     "  if n >= 3 then error('the pot boiled over: ' .. 'Grüße') end\n"
     "end)\n",
     "Script error in a handler of ./scripts/broken.lua, line 4:",
     "In a handler of ./scripts/broken.lua, line 4 (2 times) | ./scripts/broken.lua:4: the pot boiled over: Grüße | "
     "stack traceback:"},
};

class ScriptErrors : public ::testing::TestWithParam<ErrorCase> {};

// Each case must leave the program running to its frame limit with exit status 0: a script error
// is reported but is not fatal.
TEST_P(ScriptErrors, ShowTheOverlayNameTheScriptOnStandardErrorAndFramesKeepComing) {
    const ErrorCase& c = GetParam();
    GameRunner game;
    writeInit(game, "Authoring Error Test");
    game.writeContent("scripts/base.lua", c.base);
    game.writeContent("scripts/ticker.lua", kTicker);
    game.writeContent("scripts/broken.lua", c.broken);
    const std::string shot = game.contentDir() + "/shot.png";
    // 45 frames are enough for the ticker to reach "tick 40" and for the screenshot to be taken
    // with the overlay up.
    const GameResult result = game.run({"--frames=45", "--screenshot=" + shot, "--trace=overlay"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    const std::string log = game.logText();
    // In the runtime case the handler fails on frame after frame, so this count also proves that
    // repeats are not written again.
    EXPECT_EQ(countOf(result.err, c.stderrLine), 1u) << result.err;
    EXPECT_NE(log.find(c.caption), std::string::npos) << log;
    // The ticker runs on under the overlay to the end of the run.
    const size_t shown = log.find("Error overlay: ");
    ASSERT_NE(shown, std::string::npos);
    // The search starts at the overlay's line, so a tick logged before the error does not count.
    EXPECT_NE(log.find("tick 40", shown), std::string::npos) << log;
    // Nothing else draws: the background covers the view, down to its far corner.
    const Ogre::Image image = loadScreenshot(shot);
    EXPECT_TRUE(overlayAt(image, 5, 5));
    EXPECT_TRUE(overlayAt(image, 1018, 762));
}

// Names the cases by their name field instead of by index, so a failure shows which script was
// used.
INSTANTIATE_TEST_SUITE_P(Authoring, ScriptErrors, ::testing::ValuesIn(kErrorCases),
                         [](const auto& info) { return std::string(info.param.name); });

// For players the bundled game's preference replaces the details by a short note; --dev=1 brings
// them back.
TEST(ScriptErrorsForPlayers, TheFriendlyModeShowsAShortNoteAndDevModeTheDetails) {
    // The same broken script runs twice with the same preference; only the option differs.
    for (const bool dev : {false, true}) {
        GameRunner game;
        game.writeContent("scripts/init.lua",
                          "Preferences = { graphics = { fullScreen = false },"
                          " core = { _friendlyErrors = true } }\nstartScreen = 'base'\n");
        game.writeContent("scripts/base.lua", "local x = = 1\n");
        std::vector<std::string> args = {"--frames=5", "--trace=overlay"};
        if (dev) args.push_back("--dev=1");
        const GameResult result = game.run(args);
        ASSERT_EQ(result.exitStatus, 0) << result.err;
        const std::string log = game.logText();
        // Checked in both modes: the short note replaces the details on screen only, and standard
        // error still names the script.
        EXPECT_NE(result.err.find("Script error while loading ./scripts/base.lua"), std::string::npos) << result.err;
        // Comparing the search result with the mode checks presence and absence in one go. Without
        // the option the note must be there and the details must not; with it, the other way
        // round.
        EXPECT_EQ(log.find("Error overlay: Something went wrong in the game.") != std::string::npos, !dev) << log;
        EXPECT_EQ(log.find("Error overlay: Script error - ") != std::string::npos, dev) << log;
    }
}

// Escape closes the overlay without ending the program; once it is closed, Escape quits again.
TEST(ScriptErrorOverlay, EscapeDismissesItAndTheGameRunsOn) {
    GameRunner game;
    writeInit(game, "Authoring Escape Test");
    game.writeContent("scripts/base.lua", "gui.loadLayer('ticker', 1, 0)\ngui.loadLayer('broken', 2, 0)\n");
    game.writeContent("scripts/ticker.lua", kTicker);
    game.writeContent("scripts/broken.lua", "return +\n");
    // The frame limit is far beyond what the test needs, so that the program ends through the key
    // and not by itself.
    game.start({"--frames=100000", "--trace=overlay"});
    ASSERT_TRUE(game.waitForLog("Error overlay: Script error")) << game.logText();
    const std::string window = windowOf("Authoring Escape Test");
    ASSERT_FALSE(window.empty());
    // The key goes up again after 0.3 seconds. The held press that also quits is tested separately
    // below.
    ASSERT_TRUE(x11("xdotool mousemove --window " + window + " 10 10 keydown Escape sleep 0.3 keyup Escape"));
    ASSERT_TRUE(game.waitForLog("Script errors dismissed", 20)) << game.logText();
    // The position of the dismissal in the log; ticks are counted from here on, so those from
    // under the overlay are left out.
    const size_t dismissed = game.logText().find("Script errors dismissed");
    // Some frames later it still runs.
    for (int wait = 0; wait < 100 && countOf(game.logText().substr(dismissed), "tick ") < 3; ++wait) {
        // Checked in every round, so a program that has ended fails the test at once instead of
        // using up the 100 rounds. Three ticks mean at least 20 further frames.
        ASSERT_TRUE(game.running()) << game.logText();
        ASSERT_TRUE(x11("sleep 0.1"));
    }
    ASSERT_TRUE(game.running()) << game.logText();
    // With the overlay gone the same key press now quits. Its effect is judged by the program's
    // exit, not by the command's result.
    x11("xdotool keydown Escape sleep 0.3 keyup Escape");
    const GameResult result = game.wait(30);
    EXPECT_EQ(result.exitStatus, 0);
    // This line would mean that the frame limit ended the run, not the key.
    EXPECT_EQ(game.logText().find("Quitting after"), std::string::npos);
}

// Holding Escape (the key repeats) still ends the program with the overlay up.
TEST(ScriptErrorOverlay, HeldEscapeStillQuits) {
    GameRunner game;
    writeInit(game, "Authoring Held Escape Test");
    game.writeContent("scripts/base.lua", "return +\n");
    game.start({"--frames=100000", "--trace=overlay"});
    ASSERT_TRUE(game.waitForLog("Error overlay: Script error")) << game.logText();
    const std::string window = windowOf("Authoring Held Escape Test");
    ASSERT_FALSE(window.empty());
    // Only the press is sent, so the key stays down and repeats while the test waits for the exit.
    x11("xdotool mousemove --window " + window + " 10 10 keydown Escape");
    const GameResult result = game.wait(30);
    // The key's state belongs to the X server and outlives the program; without the release it
    // would still be down for the next test.
    x11("xdotool keyup Escape");
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitStatus, 0);
    // The hold does both things: the press closes the overlay and the repeats then quit.
    EXPECT_NE(game.logText().find("Script errors dismissed"), std::string::npos);
    EXPECT_EQ(game.logText().find("Quitting after"), std::string::npos);
}

// With --dev=1, F5 runs the script as it now is on disk in the same slot; F12 writes a picture
// into the user folder in any mode.
TEST(DeveloperKeys, F5ReloadsALayerChangedOnDiskAndF12WritesAScreenshot) {
    GameRunner game;
    writeInit(game, "Authoring Reload Test");
    // Builds a script that carries its version in both log lines. The line from the delete handler
    // therefore shows which version's handler was still attached when the layer went away.
    const auto version = [](int v) {
        return "core.log('base v" + std::to_string(v) +
               " on screen ' .. gui.screenIndex)\n"
               "gui.attachHandler(-1, gui.EVENT_TYPE_LAYER_DELETE, function(_, s, l)\n"
               "  core.log('v" +
               std::to_string(v) + " sees layer ' .. s .. ',' .. l .. ' deleted') end)\n";
    };
    game.writeContent("scripts/base.lua", version(1));
    game.start({"--frames=100000", "--dev=1", "--trace=overlay"});
    ASSERT_TRUE(game.waitForLog("base v1 on screen 0")) << game.logText();
    const std::string window = windowOf("Authoring Reload Test");
    ASSERT_FALSE(window.empty());
    // Written only after version 1 has reported itself, so the first load cannot pick up version
    // 2.
    game.writeContent("scripts/base.lua", version(2));
    ASSERT_TRUE(x11("xdotool mousemove --window " + window + " 10 10 key F5"));
    ASSERT_TRUE(game.waitForLog("base v2 on screen 0", 20)) << game.logText();
    ASSERT_TRUE(x11("xdotool key F12"));
    // Only the start of the file name is compared; what follows "screenshot-" is left open.
    ASSERT_TRUE(game.waitForLog("Screenshot written to " + game.userFolder() + "/screenshot-", 20)) << game.logText();
    // A script that now fails: the overlay shows it and the old layer is gone.
    game.writeContent("scripts/base.lua", "local = 3\n");
    // The second reload. The program was started with --dev=1, so the overlay's caption also
    // offers F5.
    ASSERT_TRUE(x11("xdotool key F5"));
    ASSERT_TRUE(
        game.waitForLog("Error overlay: Script error - Escape or a click closes this, F5 reloads the layers", 20))
        << game.logText();
    // Held as in the test above, because one press would only close the overlay. It is released
    // after the exit.
    x11("xdotool keydown Escape");
    const GameResult result = game.wait(30);
    x11("xdotool keyup Escape");
    EXPECT_EQ(result.exitStatus, 0);
    // Read after the exit, so the log also holds what was written while shutting down.
    const std::string log = game.logText();
    // The old layers saw their deletion, through the deferred load.
    EXPECT_EQ(countOf(log, "Reloading 1 layers"), 2u) << log;
    // The first reload deletes version 1 and the second deletes version 2, even though the script
    // that should replace version 2 does not load.
    EXPECT_NE(log.find("v1 sees layer 0,0 deleted"), std::string::npos) << log;
    EXPECT_NE(log.find("v2 sees layer 0,0 deleted"), std::string::npos) << log;
    EXPECT_NE(result.err.find("Script error while loading ./scripts/base.lua, line 1:"), std::string::npos)
        << result.err;
    EXPECT_NE(log.find("===== Loading base"), std::string::npos) << log;
    // F12 was pressed once, so exactly one picture is expected. Other files in the user folder are
    // passed over by name.
    int pictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(game.userFolder())) {
        const std::string name = entry.path().filename().string();
        // rfind limited to position 0 tests whether the name starts with the prefix.
        if (name.rfind("screenshot-", 0) == 0 && entry.path().extension() == ".png") {
            ++pictures;
            EXPECT_GT(entry.file_size(), 1000u) << name;
        }
    }
    EXPECT_EQ(pictures, 1);
}

// A short level: two guests come through queue 1; every click seats the next one at the next
// table. The level ends when its 8 seconds are up.
const char* const kLevel = R"(
local pending = {}
local function later(f) pending[#pending + 1] = f end
local function send(...) local args = {...} later(function() core.sendEvent(unpack(args)) end) end

gui.attachHandler(-1, gui.EVENT_TYPE_FRAME_ENTER, function()
    local now = pending
    pending = {}
    for _, f in ipairs(now) do f() end
end)

local function on(id, handler)
    gui.attachHandler(-1, id, function(_, ...)
        local fields = {}
        for i, v in ipairs({...}) do fields[i] = tostring(v) end
        core.log("EV " .. string.format("%.3f", core.getTime()) .. " " .. id .. ":" .. table.concat(fields, ","))
        if handler then handler(...) end
    end)
end

local codes = {"q1f", "t1", "q1f", "t2"}
local clicks = 0
gui.attachHandler(-1, gui.EVENT_TYPE_MOUSE_CLICK, function(_, x, y, buttons)
    if buttons ~= 1 then return end
    clicks = clicks + 1
    if codes[clicks] then client.addClick(codes[clicks]) end
end)

on(client.EVENT_TYPE_GAME_STATE, function(name, state)
    if state == 1 then
        later(function()
            client.addCustomerTemplate("guest", "", "", 100, 100, 100, 100, 100, 80, 0.2, 0.4)
            client.initGame(1, 1, "diner", "evening", 200, 0, 0, 8)
            client.createQueue(1)
            client.createDinerTable(1, 4, 0, "", 1, 0)
            client.createDinerTable(2, 4, 0, "", 1, 0)
            client.createCustomer(1, "guest", 2, 0, 1, -1)
            client.createCustomer(2, "guest", 2, 1, 1, -1)
            client.changeGameState("GAME_STATE_LEVEL", 4)
            core.log("level running")
        end)
    end
end)
on(client.EVENT_TYPE_LEVEL_MOVE_CUSTOMER_TO_TABLE)
on(client.EVENT_TYPE_LEVEL_POINTS_CHANGE)
on(client.EVENT_TYPE_LEVEL_GAME_EVENT)
on(client.EVENT_TYPE_LEVEL_WAITER_TASK_STATE_CHANGE, function(code)
    if code ~= "" and client.getWaiterState() == 1 then send(client.EVENT_TYPE_LEVEL_WAITER_TASK_ARRIVED, code) end
end)
on(client.EVENT_TYPE_LEVEL_CUSTOMER_CHANGE_SATISFACTION, function(id)
    send(client.EVENT_TYPE_LEVEL_CUSTOMER_EMOTION_FINISHED, id)
end)
on(client.EVENT_TYPE_LEVEL_CUSTOMER_LEAVING, function(id) send(client.EVENT_TYPE_LEVEL_CUSTOMER_LEFT, id) end)
on(client.EVENT_TYPE_LEVEL_CLEAN_TABLE, function(id) send(client.EVENT_TYPE_LEVEL_TABLE_CLEANED, id) end)
on(client.EVENT_TYPE_LEVEL_ENDED, function(code)
    later(function()
        core.log("RESULT " .. code .. " " .. table.concat({client.getScores()}, " ") .. " at " ..
                 string.format("%.3f", core.getTime()))
        core.exitFramework()
    end)
end)
)";

// The "RESULT ..." line and the "EV ..." lines of a run, without time stamps.
struct Play {
    // Stays empty when the level never reached its end, which the recording run is checked for.
    std::string result;
    // In log order. Each keeps the level time that the script wrote into it.
    std::vector<std::string> events;
};
Play playOf(const std::string& log) {
    Play play;
    std::istringstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        for (const char* tag : {"RESULT ", "EV "}) {
            const size_t at = line.find(tag);
            if (at == std::string::npos) continue;
            if (tag[0] == 'R')
                play.result = line.substr(at);
            else
                play.events.push_back(line.substr(at));
        }
    }
    return play;
}

// Recorder and replayers must get the same scripts: the recording holds the input by frame, not
// the level that the input acts on.
void writeLevel(GameRunner& game) {
    writeInit(game, "Authoring Replay Test");
    game.writeContent("scripts/base.lua", kLevel);
}

// Records one run with real mouse clicks, then replays the file twice without any and compares the
// logs.
TEST(RecordAndReplay, AReplayedLevelEndsWithTheSameCodeAndScoreEveryTime) {
    // Recorded input is tied to frame numbers, so every run needs the same time per frame for a
    // click to fall at the same level time. At 0.05 seconds a frame, the 8-second level takes
    // about 160 frames.
    const std::string frameDelta = "--fixed-delta=0.05";
    GameRunner recorder;
    writeLevel(recorder);
    const std::string recording = recorder.contentDir() + "/play.txt";
    recorder.start({frameDelta, "--record=" + recording, "--frames=5000"});
    // Each click uses up the next code in the script's list, so one sent before the level is built
    // would be lost and shift the others.
    ASSERT_TRUE(recorder.waitForLog("level running")) << recorder.logText();
    const std::string window = windowOf("Authoring Replay Test");
    ASSERT_FALSE(window.empty());
    // The four clicks stand for q1f, t1, q1f and t2; the script goes by their number, not by where
    // they land. The move between them puts a mouse movement into the recording.
    ASSERT_TRUE(x11("xdotool mousemove --window " + window +
                    " 300 300 click 1 sleep 0.1 click 1 sleep 0.1 "
                    "mousemove --window " +
                    window + " 320 300 click 1 sleep 0.1 click 1"));
    // The script leaves the program itself once the level has ended, so no key is needed.
    const GameResult recorded = recorder.wait(60);
    ASSERT_EQ(recorded.exitStatus, 0) << recorded.err;
    const Play original = playOf(recorder.logText());
    ASSERT_FALSE(original.result.empty()) << recorder.logText();
    const std::string lines = ZemTest::readFile(recording);
    ASSERT_GE(countOf(lines, " mouse_click "), 8u) << lines;  // four presses, four releases
    ASSERT_GE(countOf(lines, " mouse_move "), 1u) << lines;
    EXPECT_NE(lines.find(" quit\n"), std::string::npos) << lines;  // where the run ended

    // Two replays of the same file, each with a fresh runner, so that a single lucky match is not
    // enough.
    for (int run = 0; run < 2; ++run) {
        GameRunner replayer;
        writeLevel(replayer);
        const GameResult replayed = replayer.run({frameDelta, "--replay=" + recording, "--frames=5000"});
        ASSERT_EQ(replayed.exitStatus, 0) << replayed.err;
        const Play again = playOf(replayer.logText());
        // This line holds the end code, all the scores and the time of the end, so one comparison
        // covers the three.
        EXPECT_EQ(again.result, original.result) << "run " << run;
        // Not only the end: every event of the level at the same level time.
        EXPECT_EQ(again.events, original.events) << "run " << run;
        // Shows that the input really came from the recording and that it was used up.
        EXPECT_NE(replayer.logText().find("Replay finished at frame"), std::string::npos);
    }
    // The clicks did seat the guests, so the replays had something to reproduce.
    EXPECT_GE(countOf(recorder.logText(), " 402:"), 1u) << recorder.logText();
}

// Both options must answer on standard output and end with status 0 before anything is created for
// the user.
TEST(InformationOptions, HelpAndVersionAnswerAtOnceWithoutWindowOrUserFolders) {
    for (const char* option : {"--help", "--version"}) {
        GameRunner game;
        const GameResult result = game.run({option}, 20);
        ASSERT_EQ(result.exitStatus, 0) << option << result.err;
        // The character after the two dashes tells the options apart: "h" for help, "v" for
        // version.
        if (option[2] == 'h') {
            EXPECT_NE(result.out.find("--frames=N"), std::string::npos) << result.out;
            EXPECT_NE(result.out.find("--replay=FILE"), std::string::npos) << result.out;
        } else {
            EXPECT_EQ(result.out.rfind("Gravelight Supper ", 0), 0u) << result.out;
        }
        // A folder or file left in either place would mean that the normal start-up had already
        // begun.
        EXPECT_TRUE(std::filesystem::is_empty(game.dataHome())) << option;
        EXPECT_TRUE(std::filesystem::is_empty(game.stateHome())) << option;
    }
}

// An option the tools cannot use ends the program at once with status 2 and says why.
TEST(InformationOptions, AnUnusableToolOptionEndsTheProgramWithTheReason) {
    const struct {
        const char* option;
        const char* reason;
    } cases[] = {
        {"--replay=/nonexistent/play.txt", "--replay=/nonexistent/play.txt: the file cannot be read"},
        {"--record=/nonexistent/play.txt", "--record=/nonexistent/play.txt: the file cannot be written"},
        {"--fixed-delta=0", "--fixed-delta=0: expected seconds per frame above 0"},
        {"--fixed-delta=fast", "--fixed-delta=fast: expected seconds per frame above 0"},
        // Only regular files: a device never ends, a pipe holds the start until someone writes.
        {"--replay=/dev/zero", "--replay=/dev/zero: not a regular file"},
        {"--record=/dev/full", "--record=/dev/full: not a regular file"},
    };
    // The time limit of 20 seconds also catches an option that makes the program hang instead of
    // ending it. The data folder must still be empty, so the option is rejected before user files
    // are made.
    for (const auto& c : cases) {
        GameRunner game;
        const GameResult result = game.run({c.option}, 20);
        EXPECT_EQ(result.exitStatus, 2) << c.option;
        EXPECT_NE(result.err.find(c.reason), std::string::npos) << result.err;
        EXPECT_TRUE(std::filesystem::is_empty(game.dataHome())) << c.option;
    }
    {
        GameRunner game;
        const std::string fifo = game.contentDir() + "/pipe";
        // A real pipe that nobody writes to: opening it for reading in the usual way would block
        // until the time limit.
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        const GameResult result = game.run({"--replay=" + fifo}, 20);
        EXPECT_EQ(result.exitStatus, 2);
        EXPECT_NE(result.err.find("pipe: not a regular file"), std::string::npos) << result.err;
        // A recording on a full disk is an error at once, not an empty file reported as made.
        game.setEnv("LD_PRELOAD", ZEM_PRELOAD_FULL_DISK);
        // Passed as an absolute path with symbolic links resolved, while the recording's path
        // below is used as the runner gives it.
        game.setEnv("ZEM_FULL_DISK_FOLDER", std::filesystem::canonical(game.contentDir()).string());
        const GameResult full = game.run({"--record=" + game.contentDir() + "/play.txt"}, 20);
        EXPECT_EQ(full.exitStatus, 2);
        EXPECT_NE(full.err.find("play.txt: the file cannot be written"), std::string::npos) << full.err;
    }
    GameRunner game;
    game.writeContent("bad.txt", "3 mouse_move 1 2\n2 key_press 65 65\n");
    const GameResult result = game.run({"--replay=" + game.contentDir() + "/bad.txt"}, 20);
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_NE(result.err.find("bad.txt: line 2: frame 2 comes after frame 3"), std::string::npos) << result.err;
}

}  // namespace
