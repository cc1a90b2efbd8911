// The bundled levels played to their end by the autoplay (--autoplay, the computer clicking as a
// player does) at their real rules, faster than real time: every frame advances the clocks by
// exactly 1/60 s (--fixed-delta) and the frame pacer does not sleep (--unpaced=1),
// so a run takes as long as its frames take to draw and its outcome does not depend on the
// machine's speed. Read back from the log: how each level ended, which spells were cast, the
// Murga's visit. The runs write screenshots (--shots) into the build tree, in test-shots/<level>/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "display_helpers.h"
#include "support/game_runner.h"

using ZemTest::GameResult;
using ZemTest::GameRunner;

namespace {

constexpr const char* kFrameDelta = "0.0166667";

struct Ending {
    bool found = false;
    int code = -1;
    int score = 0;
    int target = 0;
    std::string cast;  // "speed=2,patience=1" or "none"
};

// "level: ended with code 1, score 2300 of 1900, spells cast speed=2,patience=1"
Ending endingOf(const std::string& log) {
    static const std::regex line(R"(level: ended with code (\d+), score (-?\d+) of (\d+), spells cast (\S+))");
    std::smatch m;
    Ending e;
    if (std::regex_search(log, m, line)) {
        e = {true, std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), m[4]};
    }
    return e;
}

// The spells the level offers, from "level: R-N open with ..., spells a,b,c, target T".
std::vector<std::string> spellsOffered(const std::string& log) {
    static const std::regex line(R"(level: \d-\d open with .*, spells (\S+), target)");
    std::smatch m;
    std::vector<std::string> spells;
    if (!std::regex_search(log, m, line) || m[1] == "none") return spells;
    std::stringstream list(m[1]);
    for (std::string name; std::getline(list, name, ',');) spells.push_back(name);
    return spells;
}

// Log lines from the level's own start on that report an error.
std::vector<std::string> errorLines(const std::string& log) {
    std::vector<std::string> errors;
    const size_t at = log.find("** Loading script ./scripts/level.lua");
    std::istringstream lines(at == std::string::npos ? log : log.substr(at));
    for (std::string line; std::getline(lines, line);) {
        if (line.find("Error") != std::string::npos || line.find("ERROR") != std::string::npos ||
            line.find("stack traceback") != std::string::npos) {
            errors.push_back(line);
        }
    }
    return errors;
}

struct Played {
    GameResult result;
    std::string log;
    std::string shots;
};

// Plays a level of the bundled game from start to end; the result dialog ends the run.
Played play(const std::string& level, const std::string& autoplay, const std::string& trace = "") {
    GameRunner game(std::string(ZEM_BINARY_DIR) + "/game");
    Played p;
    p.shots =
        std::string(ZEM_BINARY_DIR) + "/test-shots/" + level + "-" + autoplay + (trace.empty() ? "" : "-" + trace);
    std::filesystem::remove_all(p.shots);
    std::filesystem::create_directories(p.shots);
    std::vector<std::string> args = {"--level=" + level, "--autoplay=" + autoplay, "--shots=" + p.shots};
    args.insert(args.end(), {std::string("--fixed-delta=") + kFrameDelta, "--unpaced=1", "--frames=200000"});
    if (!trace.empty()) args.push_back("--trace=" + trace);
    p.result = game.run(args, 900);
    p.log = game.logText();
    return p;
}

::testing::AssertionResult ranCleanly(const Played& p) {
    if (p.result.timedOut) return ::testing::AssertionFailure() << "timed out\n" << p.log;
    if (p.result.exitStatus != 0)
        return ::testing::AssertionFailure() << "exit " << p.result.exitStatus << p.result.err;
    if (p.log.find(std::string("Fixed frame delta ") + kFrameDelta + " s") == std::string::npos) {
        return ::testing::AssertionFailure() << "not played at the fixed frame delta\n" << p.log;
    }
    const std::vector<std::string> errors = errorLines(p.log);
    if (!errors.empty()) return ::testing::AssertionFailure() << "first error: " << errors.front();
    return ::testing::AssertionSuccess();
}

bool won(const Ending& e) { return e.code == 1 || (e.code == 0 && e.score >= e.target); }

// The run ended cleanly with a winning code, the score at least 10 % above the target.
::testing::AssertionResult wonCleanly(const Played& p) {
    ::testing::AssertionResult clean = ranCleanly(p);
    if (!clean) return clean;
    const Ending e = endingOf(p.log);
    if (!e.found) return ::testing::AssertionFailure() << "no end logged\n" << p.log;
    if (!won(e) || e.score * 10 < e.target * 11) {
        return ::testing::AssertionFailure() << "code " << e.code << ", score " << e.score << " of " << e.target;
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult aPicture(const std::string& path) {
    if (!std::filesystem::exists(path)) return ::testing::AssertionFailure() << path << " not written";
    const Ogre::Image image = ZemTest::loadScreenshot(path);
    if (image.getWidth() != 1024 || image.getHeight() != 768) {
        return ::testing::AssertionFailure() << path << " is " << image.getWidth() << " x " << image.getHeight();
    }
    return ::testing::AssertionSuccess();
}

class FirstLevel : public ::testing::TestWithParam<const char*> {};

TEST_P(FirstLevel, TheAutoplayWinsIt) {
    const Played p = play(GetParam(), "1");
    ASSERT_TRUE(wonCleanly(p));
    EXPECT_NE(p.log.find("won, "), std::string::npos) << "the result dialog does not call it won";
    EXPECT_TRUE(aPicture(p.shots + "/start.png"));
}

INSTANTIATE_TEST_SUITE_P(EachRestaurant, FirstLevel, ::testing::Values("1-1", "2-1"),
                         [](const auto& info) { return std::string("Restaurant") + info.param[0]; });

// Every spell the level offers was cast and took effect at least once (its click, or for speed
// its start, reached the level and was answered).
void expectEverySpellCast(const Played& p) {
    const std::vector<std::string> offered = spellsOffered(p.log);
    ASSERT_FALSE(offered.empty()) << p.log;
    const Ending e = endingOf(p.log);
    for (const std::string& name : offered) {
        EXPECT_NE(e.cast.find(name + "="), std::string::npos) << name << " never cast: " << e.cast;
        const std::string effect =
            name == "speed" ? "level: spell speed action 1" : "level: spell " + name + " action 2";
        EXPECT_NE(p.log.find(effect), std::string::npos) << name << " never took effect";
        EXPECT_TRUE(aPicture(p.shots + "/spell_" + name + ".png"));
    }
}

TEST(GameLevels, TheMurgaComesIsAnsweredAndLeaves) {
    const Played p = play("1-4", "1");
    ASSERT_TRUE(wonCleanly(p));
    // It enters, lands (the level marks the tables), is answered with the cure and ends: it
    // either leaves beaten (4) or strikes (3), then the attack is over (0).
    for (const char* state : {"level: murga state 1", "level: murga state 2", "level: murga state 0"}) {
        EXPECT_NE(p.log.find(state), std::string::npos) << state;
    }
    EXPECT_NE(p.log.find("autoplay: cure to table"), std::string::npos);
    EXPECT_TRUE(p.log.find("level: murga state 4") != std::string::npos ||
                p.log.find("level: murga state 3") != std::string::npos);
    EXPECT_TRUE(aPicture(p.shots + "/murga.png"));
    expectEverySpellCast(p);
}

TEST(GameLevels, EverySpellOfTheFinaleIsCast) {
    const Played p = play("2-4", "1");
    ASSERT_TRUE(wonCleanly(p));
    EXPECT_EQ(spellsOffered(p.log).size(), 5u);
    expectEverySpellCast(p);
}

// The human model (a person's reaction time, a travelling pointer, slips, only what the screen
// shows, clicks through the level's mouse handling) wins the first evening and the last.
class HumanModel : public ::testing::TestWithParam<const char*> {};

TEST_P(HumanModel, WinsTheEvening) {
    const Played p = play(GetParam(), "human");
    ASSERT_TRUE(ranCleanly(p));
    ASSERT_NE(p.log.find("autoplay: human model at the tables"), std::string::npos);
    const Ending e = endingOf(p.log);
    ASSERT_TRUE(e.found) << p.log;
    EXPECT_TRUE(won(e)) << "code " << e.code << ", score " << e.score << " of " << e.target;
    EXPECT_NE(p.log.find(" won, "), std::string::npos) << "the result dialog does not call it won";
}

INSTANTIATE_TEST_SUITE_P(FirstAndLast, HumanModel, ::testing::Values("1-1", "2-4"),
                         [](const auto& info) { return std::string("Evening") + info.param[0] + "_" + info.param[2]; });

// From the second evening on the careless player loses the evenings with a clock too (the night
// of lives below).
class CarelessPlayer : public ::testing::TestWithParam<const char*> {};

TEST_P(CarelessPlayer, LosesTheEvening) {
    const Played p = play(GetParam(), "bad");
    ASSERT_TRUE(ranCleanly(p));
    const Ending e = endingOf(p.log);
    ASSERT_TRUE(e.found) << p.log;
    EXPECT_FALSE(won(e)) << "code " << e.code << ", score " << e.score << " of " << e.target;
    EXPECT_NE(p.log.find(" lost, 0 stars"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(WithAClock, CarelessPlayer, ::testing::Values("1-2", "2-4"),
                         [](const auto& info) { return std::string("Evening") + info.param[0] + "_" + info.param[2]; });

// A careless player seats guests beside neighbours they cannot stand: the cue over such a table
// comes only while its guests sit at it, not while they walk to their chairs or out of the door.
TEST(GameLevels, TheDislikeCueShowsOverSeatedGuestsOnly) {
    const Played p = play("1-2", "bad", "cues");
    ASSERT_TRUE(ranCleanly(p));
    static const std::regex line(R"(dislike cue: table (\d+) on, its guests (\d+) px from their chairs)");
    int cues = 0;
    for (auto m = std::sregex_iterator(p.log.begin(), p.log.end(), line); m != std::sregex_iterator(); ++m) {
        ++cues;
        EXPECT_EQ(std::stoi((*m)[2]), 0) << "the cue over table " << (*m)[1] << " came with its guests away";
    }
    EXPECT_GT(cues, 0) << "no dislike cue in the evening\n" << p.log;
}

// A player who seats groups anywhere and lets fights run loses the night of lives.
TEST(GameLevels, ACarelessPlayerLoses) {
    const Played p = play("2-3", "bad");
    ASSERT_TRUE(ranCleanly(p));
    const Ending e = endingOf(p.log);
    ASSERT_TRUE(e.found) << p.log;
    EXPECT_FALSE(won(e)) << "code " << e.code << ", score " << e.score << " of " << e.target;
    EXPECT_EQ(e.code, 2) << "it ended otherwise than with the lives spent";
    EXPECT_NE(p.log.find("picks a fight"), std::string::npos);
    EXPECT_EQ(p.log.find("autoplay: Rollo to"), std::string::npos);
    EXPECT_NE(p.log.find(" lost, 0 stars"), std::string::npos);
}

// A player who bought a speed cool-down item of 7 s: the spell bar counts the cool-down down from
// the item's 7 s, the spell's real cool-down, not from the level's default of 25 s. The bundled
// game with a start of the test's own: it gives the item and opens the finale.
TEST(GameLevels, TheSpellBarCountsDownTheCooldownOfABoughtItem) {
    ZemTest::TempDir content;
    const std::string game = std::string(ZEM_BINARY_DIR) + "/game";
    std::filesystem::create_directory_symlink(game + "/media", content.file("media"));
    std::filesystem::create_directory_symlink(game + "/scriptLib", content.file("scriptLib"));
    std::filesystem::copy(game + "/scripts", content.file("scripts"));
    ZemTest::writeFile(content.file("scripts/startScreen.lua"),
                       "client.setItemRank('speed', 1, 7)\n"
                       "local levels = require('levels')\n"
                       "levels.choose(levels.index(2, 4))\n"
                       "gui.loadLayer('level', 0, 0)\n");
    GameRunner runner(content.path());
    const GameResult result = runner.run({"--autoplay=1", std::string("--fixed-delta=") + kFrameDelta,
                                          "--trace=captions", "--unpaced=1", "--frames=200000"},
                                         900);
    ASSERT_FALSE(result.timedOut);
    const std::string log = runner.logText();
    // "spell bar: speed 3 7": the speed spell's caption in the cool-down state (3).
    static const std::regex line(R"(spell bar: speed 3 (\d+))");
    std::vector<int> counts;
    for (auto m = std::sregex_iterator(log.begin(), log.end(), line); m != std::sregex_iterator(); ++m)
        counts.push_back(std::stoi((*m)[1]));
    ASSERT_FALSE(counts.empty()) << "speed never cooled down\n" << log;
    EXPECT_EQ(counts.front(), 7);
    EXPECT_EQ(*std::max_element(counts.begin(), counts.end()), 7);
    EXPECT_TRUE(endingOf(log).found) << log;
}

}  // namespace
