// The frame of the real program runs its steps in the order the composition root states
// (app/frame_sequence.h): a level is running, a layer has frame handlers, and --trace=frame logs
// each step as it runs.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/frame_sequence.h"
#include "support/game_runner.h"

using ZemTest::GameResult;
using ZemTest::GameRunner;

namespace {

const char* const kInit = R"(Preferences = { graphics = { fullScreen = false } }
startScreen = "level"
startGroup = 0
startLayer = 0
)";

// A level from the first frame on, and a layer that marks its frame handlers in the log.
const char* const kLevel = R"(
client.initGame(1, 1, "diner", "evening", 200, 0, 0, 120)
client.createQueue(1)
gui.attachHandler(-1, gui.EVENT_TYPE_FRAME_ENTER, function() core.log("SCRIPT frame enter") end)
gui.attachHandler(-1, gui.EVENT_TYPE_FRAME_EXIT, function() core.log("SCRIPT frame exit") end)
)";

// The frames of the log: each the step names and script marks in order, a frame starting at input.
std::vector<std::vector<std::string>> framesOf(const std::string& log) {
    std::vector<std::vector<std::string>> frames;
    std::istringstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        const size_t step = line.find("Frame step: ");
        const size_t mark = line.find("SCRIPT ");
        std::string entry;
        if (step != std::string::npos) entry = line.substr(step + 12);
        if (mark != std::string::npos) entry = line.substr(mark);
        if (entry.empty()) continue;
        if (entry == "input") frames.emplace_back();
        if (!frames.empty()) frames.back().push_back(entry);
    }
    return frames;
}

TEST(FrameOrder, EveryFrameRunsTheStatedSequence) {
    GameRunner game;
    game.writeContent("scripts/init.lua", kInit);
    game.writeContent("scripts/level.lua", kLevel);
    const GameResult result = game.run({"--frames=6", "--trace=frame"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    const std::string log = game.logText();
    ASSERT_EQ(log.find("Error calling function"), std::string::npos) << log;

    std::vector<std::string> expected;
    for (const Zem::FrameStep& step : Zem::frameSequence()) {
        expected.push_back(step.name);
        // The layer's handlers run in their steps.
        if (step.eventId == 0) continue;
        if (expected.back() == "layer handlers") expected.push_back("SCRIPT frame enter");
        if (expected.back() == "deferred work") expected.push_back("SCRIPT frame exit");
    }
    ASSERT_EQ(expected.size(), 11u);
    EXPECT_EQ(expected.front(), "input");
    EXPECT_EQ(expected[5], "level update");

    const std::vector<std::vector<std::string>> frames = framesOf(log);
    // Six frames; the last ends at the quit, before the sends after the drawing.
    ASSERT_EQ(frames.size(), 6u) << log;
    for (size_t i = 0; i + 1 < frames.size(); ++i) EXPECT_EQ(frames[i], expected) << "frame " << i + 1;
    const std::vector<std::string> drawnPart(expected.begin(), expected.begin() + 8);
    EXPECT_EQ(frames.back(), drawnPart);
}

}  // namespace
