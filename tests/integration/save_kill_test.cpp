// A user file survives SIGKILL at any moment: a layer script saves it over and over, each save a
// new generation of a different length, and the program is killed many times at random moments.
// After every kill the file must hold one generation whole, never older than one seen before.
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "support/game_runner.h"

using ZemTest::GameResult;
using ZemTest::GameRunner;

namespace {

const char* const kInit = R"(Preferences = { graphics = { fullScreen = false, frameRate = 1000 } }
startScreen = "saver"
startGroup = 0
startLayer = 0
)";

// Generation k: a header, a body of one letter whose length depends on k, a trailer. A file torn
// between two generations, cut short or empty fails the check below. The script goes on from the
// generation it finds, so the numbers grow across restarts.
const char* const kSaver = R"(
local function content(k)
    return "gen " .. k .. "\n" .. string.rep(string.char(65 + k % 26), 1000 + k * 7919 % 150000) .. "\nend " .. k
end
local old = core.loadUserFile("kill.dat", false)
local k = tonumber(old:match("^gen (%d+)\n")) or 0
gui.attachHandler(-1, gui.EVENT_TYPE_FRAME_ENTER, function()
    for _ = 1, 4 do
        k = k + 1
        if not core.saveUserFile("kill.dat", content(k), false) then core.log("save failed " .. k) end
        if k % 50 == 0 then core.log("saved generation " .. k) end
    end
end)
core.log("saver started at generation " .. k)
)";

// The generation the text holds when it is one whole generation, else -1.
long wholeGeneration(const std::string& text) {
    const size_t headerEnd = text.find('\n');
    if (text.rfind("gen ", 0) != 0 || headerEnd == std::string::npos) return -1;
    const long k = std::stol(text.substr(4, headerEnd - 4));
    const std::string expected = "gen " + std::to_string(k) + "\n" +
                                 std::string(1000 + k * 7919 % 150000, static_cast<char>('A' + k % 26)) + "\nend " +
                                 std::to_string(k);
    return text == expected ? k : -1;
}

TEST(SaveKill, EveryKillLeavesOneWholeGeneration) {
    GameRunner game;
    game.writeContent("scripts/init.lua", kInit);
    game.writeContent("scripts/saver.lua", kSaver);
    std::mt19937 random(21);  // fixed seed: the same kill moments every run
    std::uniform_int_distribution<int> delayMs(0, 400);

    long seen = 0;
    const int kKills = 15;
    for (int i = 0; i < kKills; ++i) {
        // app.log of the killed run would answer the wait below before the new one empties it.
        std::filesystem::remove(game.logFolder() + "/app.log");
        game.start({});
        // Kill only once saving runs (from the second start on it began from the file's generation).
        ASSERT_TRUE(game.waitForLog("saved generation", 30)) << game.logText();
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        ASSERT_EQ(::kill(game.pid(), SIGKILL), 0);
        const GameResult result = game.wait(10);
        ASSERT_EQ(result.signal, SIGKILL) << "kill " << i << " came too late: status " << result.exitStatus;
        EXPECT_EQ(game.logText().find("save failed"), std::string::npos) << game.logText();

        const std::string text = game.userFile("kill.dat");
        const long k = wholeGeneration(text);
        ASSERT_GE(k, 1) << "kill " << i << ": the file is not one whole generation (" << text.size()
                        << " bytes: " << text.substr(0, 20) << "…)";
        EXPECT_GE(k, seen) << "kill " << i << ": an older generation came back";
        seen = k;
    }
    // Each run logged a generation divisible by 50 after saving it: the saves landed.
    EXPECT_GE(seen, kKills * 50);
}

}  // namespace
