// Faults injected into the real executable through LD_PRELOAD (tests/preload): the crash path
// must end the process with status 255, write its report and save "prefs.txt" where it can, and
// never hang. The run timeout is what catches a hang.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/game_runner.h"

using ZemTest::GameResult;
using ZemTest::GameRunner;

namespace {

constexpr int kTimeoutSeconds = 30;

const char* const kPreferences = R"(Preferences = { graphics = { fullScreen = false }, player = { name = "Ada" } }
)";

// A start screen that logs a line every frame ("frame N"), so a fault can fall inside the frames.
const char* const kFrameLogger = R"(local frames = 0
gui.attachHandler(-1, gui.EVENT_TYPE_FRAME_ENTER, function()
    frames = frames + 1
    core.log('frame ' .. frames)
end)
)";

struct Crashed {
    GameResult result;
    std::string report;  // the one crash report's text
};

// Runs the game with the library preloaded; the test fails when it does not end in time.
Crashed runWithFault(GameRunner& game, const char* library) {
    game.setEnv("LD_PRELOAD", library);
    Crashed crashed;
    crashed.result = game.run({"--frames=100000"}, kTimeoutSeconds);
    EXPECT_FALSE(crashed.result.timedOut) << "hung; log:\n" << game.logText();
    EXPECT_EQ(crashed.result.exitStatus, 255) << crashed.result.err;
    const std::vector<std::string> reports = game.crashReports();
    EXPECT_EQ(reports.size(), 1u);
    if (!reports.empty()) crashed.report = ZemTest::readFile(reports[0]);
    return crashed;
}

void withMusic(GameRunner& game, const std::string& startScreen) {
    std::filesystem::create_directories(game.contentDir() + "/media");
    std::filesystem::copy_file(std::string(ZEM_BINARY_DIR) + "/game/media/music/menu_loop.ogg",
                               game.contentDir() + "/media/loop.ogg");
    game.writeContent("scripts/init.lua", kPreferences);
    game.writeContent("scripts/startScreen.lua", startScreen);
}

// The music thread faults in its first decode, holding the music mutex: the main thread takes over
// at its next frame, saves the preferences and ends the process (the managers' teardown would wait
// for the parked thread).
TEST(FaultInjection, FaultOnTheMusicThreadIsTakenOverByTheMainThread) {
    GameRunner game;
    withMusic(game, "core.log('music starts')\naudio.playMusic('loop.ogg')\n");
    const Crashed crashed = runWithFault(game, ZEM_PRELOAD_MUSIC_FAULT);
    EXPECT_NE(crashed.report.find("Signal: 11 "), std::string::npos) << crashed.report;
    EXPECT_NE(crashed.report.find("music starts\n"), std::string::npos) << crashed.report;
    EXPECT_NE(game.logText().find("Crash on another thread (SIGSEGV"), std::string::npos) << game.logText();
    EXPECT_NE(game.userFile("prefs.txt").find("p(\"player.name\",\"Ada\")"), std::string::npos);
    EXPECT_NE(crashed.result.err.find("A severe error has happened !"), std::string::npos) << crashed.result.err;
}

// The main thread waits for the faulted music thread (stopMusic joins it) and never comes back:
// the faulting thread ends the process after a few seconds with the report alone.
TEST(FaultInjection, UnreachableMainThreadLeavesTheReportAlone) {
    GameRunner game;
    withMusic(game, "audio.playMusic('loop.ogg')\naudio.stopMusic()\n");
    const Crashed crashed = runWithFault(game, ZEM_PRELOAD_MUSIC_FAULT);
    EXPECT_NE(crashed.report.find("Signal: 11 "), std::string::npos) << crashed.report;
    EXPECT_NE(crashed.result.err.find("the main thread did not take over the crash"), std::string::npos)
        << crashed.result.err;
    EXPECT_EQ(game.userFile("prefs.txt"), "");
}

// abort() inside a log line, while the log holds its lock: the crash path reads the recent lines
// from the copy kept for it and logs to standard error, and the whole shutdown still runs.
TEST(FaultInjection, AbortWhileALogLineIsWrittenStillSavesThePreferences) {
    GameRunner game;
    game.writeContent("scripts/init.lua", kPreferences);
    game.writeContent("scripts/startScreen.lua", kFrameLogger);
    // Start-up writes about 240 lines; the 300th open falls in the frames.
    game.setEnv("ZEM_ABORT_AT_LOG_OPEN", "300");
    const Crashed crashed = runWithFault(game, ZEM_PRELOAD_LOG_OPEN_ABORT);
    EXPECT_NE(crashed.report.find("Signal: 6 "), std::string::npos) << crashed.report;
    EXPECT_NE(crashed.report.find("\nframe 1"), std::string::npos) << crashed.report;
    EXPECT_NE(crashed.result.err.find("Writing user file"), std::string::npos) << crashed.result.err;
    EXPECT_NE(game.userFile("prefs.txt").find("p(\"player.name\",\"Ada\")"), std::string::npos);
}

// The C library aborts inside malloc, with the heap's lock held, when it finds the heap corrupted:
// every later allocation waits for ever. The report must still be written (it allocates nothing),
// and the watchdog ends the process when the orderly part hangs on that lock, whichever thread
// faulted (another thread's fault leaves the main thread waiting at its next allocation).
TEST(FaultInjection, AbortInsideTheAllocatorWritesTheReportAndEndsInTime) {
    for (const char* thread : {"main", "other"}) {
        SCOPED_TRACE(thread);
        GameRunner game;
        game.writeContent("scripts/init.lua", kPreferences);
        game.writeContent("scripts/startScreen.lua", kFrameLogger);
        // Start-up makes about 40 000 allocations on the main thread, each frame some 30 more.
        game.setEnv("ZEM_ABORT_AT_MALLOC", "45000");
        game.setEnv("ZEM_ABORT_MALLOC_THREAD", thread);
        const Crashed crashed = runWithFault(game, ZEM_PRELOAD_MALLOC_LOCK_ABORT);
        EXPECT_NE(crashed.report.find("Signal: 6 SIGABRT"), std::string::npos) << crashed.report;
        EXPECT_NE(crashed.report.find("\nframe "), std::string::npos) << crashed.report;
        EXPECT_NE(crashed.report.find("\nBacktrace:\n"), std::string::npos) << crashed.report;
        const std::string& err = crashed.result.err;
        const bool ranOut = err.find("Fatal: the crash path did not finish within 5 s") != std::string::npos;
        if (std::string(thread) == "main") {
            EXPECT_NE(err.find("Crash: SIGABRT (abort); report /"), std::string::npos) << err;
            EXPECT_TRUE(ranOut) << err;
        } else {
            // The main thread either takes the crash over and then hangs at its next allocation, or
            // hangs there before it comes to take over: the watchdog ends the process either way.
            const bool notTakenOver =
                err.find("Fatal: the main thread did not take over the crash") != std::string::npos;
            EXPECT_TRUE(ranOut || notTakenOver) << err;
        }
    }
}

}  // namespace
