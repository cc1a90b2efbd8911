// The display server goes away while the program runs: on a display server of the test's own, the
// program (attended: its dialogs really show) must end, not wait or spin for ever.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include "support/game_runner.h"

using ZemTest::GameResult;
using ZemTest::GameRunner;

namespace {

// An Xvfb on a free display number (it names the number itself through -displayfd).
class OwnDisplay {
public:
    OwnDisplay() {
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
        char c = 0;
        std::string number;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) name_ = ":" + number;
    }
    ~OwnDisplay() { stop(); }
    OwnDisplay(const OwnDisplay&) = delete;
    OwnDisplay& operator=(const OwnDisplay&) = delete;

    const std::string& name() const { return name_; }
    void stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    std::string name_;
};

// The renderer is llvmpipe, so start-up asks whether to go on without a real driver. The server
// goes while that question is on the screen: the question fails, which counts as its default
// answer (go on), and the program ends as soon as it finds the display gone.
TEST(DisplayLoss, TheServerGoingAwayDuringTheDriverWarningEndsTheProgram) {
    OwnDisplay display;
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    GameRunner game;
    game.writeContent("scripts/init.lua", "Preferences = { graphics = { fullScreen = false } }\n");
    game.writeContent("scripts/startScreen.lua",
                      "gui.attachHandler(-1, gui.EVENT_TYPE_FRAME_ENTER, function() core.log('frame') end)\n");
    game.setUnattended(false);
    game.setEnv("DISPLAY", display.name());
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
