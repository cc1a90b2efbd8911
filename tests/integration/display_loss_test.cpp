// The display going away under the running game: an X server that ends, and the game's window
// destroyed by another program. Both end the process inside Xlib (status 1), past the normal
// shutdown; the preferences must be saved on that way out all the same. And the program, attended
// (its dialogs really show), must end, not wait or spin for ever, when the server goes while a
// dialog is on the screen.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "support/game_runner.h"

using ZemTest::GameResult;
using ZemTest::GameRunner;

namespace {

// An X server of the test's own, which the test may end.
class OwnXServer {
public:
    OwnXServer() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // The server writes the number and the line feed apart: the pipe stays open for both.
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    ~OwnXServer() { stop(); }
    const std::string& display() const { return display_; }
    void stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    std::string display_;
};

TEST(DisplayLoss, ThePreferencesAreSavedWhenTheDisplayGoes) {
    for (const bool serverEnds : {true, false}) {
        SCOPED_TRACE(serverEnds ? "the X server ends" : "the window is destroyed");
        OwnXServer server;
        ASSERT_FALSE(server.display().empty());
        GameRunner game(std::string(ZEM_BINARY_DIR) + "/game");
        game.setEnv("DISPLAY", server.display());
        game.start({"--frames=1000000"});
        ASSERT_TRUE(game.waitForLog("Cmdline ", 60));
        if (serverEnds) {
            server.stop();
        } else {
            const std::string close = "DISPLAY=" + server.display() +
                                      " xdotool search --sync --name 'Gravelight Supper' windowclose 2>/dev/null";
            ASSERT_EQ(std::system(close.c_str()), 0);
        }
        const GameResult result = game.wait(30);
        ASSERT_FALSE(result.timedOut);
        EXPECT_EQ(result.exitStatus, 1) << result.err;
        EXPECT_NE(game.logText().find("The program ends without its shutdown: saving the preferences"),
                  std::string::npos)
            << game.logText();
        EXPECT_NE(game.userFile("prefs.txt").find("p(\"graphics.frameRate\",60)"), std::string::npos)
            << game.userFile("prefs.txt");
        if (serverEnds) {
            EXPECT_NE(game.logText().find("Error: The connection to the display was lost"), std::string::npos);
        }
    }
}

// The renderer is llvmpipe, so start-up asks whether to go on without a real driver. The server
// goes while that question is on the screen: the question fails, which counts as its default
// answer (go on), and the program ends as soon as it finds the display gone.
TEST(DisplayLoss, TheServerGoingAwayDuringTheDriverWarningEndsTheProgram) {
    OwnXServer display;
    ASSERT_FALSE(display.display().empty()) << "Xvfb did not start";
    GameRunner game;
    game.writeContent("scripts/init.lua", "Preferences = { graphics = { fullScreen = false } }\n");
    game.writeContent("scripts/startScreen.lua",
                      "gui.attachHandler(-1, gui.EVENT_TYPE_FRAME_ENTER, function() core.log('frame') end)\n");
    game.setUnattended(false);
    game.setEnv("DISPLAY", display.display());
    game.start({"--frames=100000"});
    ASSERT_TRUE(game.waitForLog("Driver warning: the renderer is llvmpipe", 60)) << game.logText();
    // Time for the dialog to appear (it is not an assertion: the program must end either way).
    std::this_thread::sleep_for(std::chrono::seconds(3));
    display.stop();
    const GameResult result = game.wait(30);
    ASSERT_FALSE(result.timedOut) << "still running after the display went\n" << game.logText();
    EXPECT_EQ(result.exitStatus, 1) << result.err;
    EXPECT_NE(result.err.find("Fatal: the connection to the display was lost"), std::string::npos) << result.err;
}

}  // namespace
