// What the bundled game gives back for playing: the ending of a restaurant (its total, its stars and
// the evening that comes next) and the bought items in the restaurant. Each run starts from a save
// slot through a small start layer; what the screens show is read from the log and a screenshot.
#include <OGRE/OgreColourValue.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "display_helpers.h"
#include "support/game_runner.h"

using ZemTest::GameResult;
using ZemTest::GameRunner;
using ZemTest::loadScreenshot;
using ZemTest::saveFile;

namespace {

class Rewards : public ::testing::Test {
protected:
    GameRunner game;

    // The staged game, starting with the given Lua lines (after the slot played last is resumed)
    // instead of the start screen; the slot file is slot 1 and the one played last.
    void prepare(const std::string& startLua, const std::string& slotFields) {
        std::filesystem::copy(
            std::string(ZEM_BINARY_DIR) + "/game", game.contentDir(),
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        std::string init = ZemTest::readFile(game.contentDir() + "/scripts/init.lua");
        const std::string start = "startScreen = \"startScreen\"";
        ASSERT_NE(init.find(start), std::string::npos);
        init.replace(init.find(start), start.size(), "startScreen = \"rewardStart\"");
        game.writeContent("scripts/init.lua", init);
        game.writeContent("scripts/rewardStart.lua", "require('progress').resumeLastSlot()\n" + startLua);
        std::filesystem::create_directories(game.userFolder());
        ZemTest::writeFile(game.userFolder() + "/slot1.sav", saveFile("name Ada\ntutorial 1\n" + slotFields));
        ZemTest::writeFile(game.userFolder() + "/prefs.txt", "local p=preferences.writePref\np(\"player.slot\",1)\n");
    }
};

// Best scores of a restaurant's evenings as save lines (score, target, stars, service, bonus,
// penalties).
std::string won(int restaurant, int first, int last) {
    std::string lines;
    for (int n = first; n <= last; ++n)
        lines += "score " + std::to_string(restaurant) + " " + std::to_string(n) + " " +
                 std::to_string(3000 + n * 100) + " 2800 " + std::to_string(n % 3 + 1) + " 3000 300 0\n";
    return lines;
}

TEST_F(Rewards, TheEndingAddsUpTheRestaurantAndNamesTheFirstEveningNotWonYet) {
    const struct {
        const char* name;
        int restaurant;
        std::string scores;
        const char* logged;
        const char* outlook;
    } cases[] = {
        {"the other restaurant next", 1, won(1, 1, 4) + won(2, 1, 2),
         "ending: restaurant 1, total 13000, stars 8, next 2-3",
         "ending: Next: The Stone Cellar, evening 3: \"The long night\"."},
        // From the second restaurant the search goes round to the first.
        {"round to the first", 2, won(1, 1, 3) + won(2, 1, 4), "ending: restaurant 2, total 13000, stars 8, next 1-4",
         "ending: Next: The Lamplight Diner, evening 4: \"The Murga's visit\"."},
        {"everything won", 2, won(1, 1, 4) + won(2, 1, 4), "ending: restaurant 2, total 13000, stars 8, next none",
         "ending: You have won every evening of both restaurants."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prepare("require('menu_extras').hand('endRestaurant', " + std::to_string(c.restaurant) +
                    ")\ngui.loadLayer('restaurantEnd', 0, 0)\n",
                "restaurant 1\nlevel 1\n" + c.scores);
        const GameResult result = game.run({"--frames=40", "--trace=captions", "--lang=en"});
        ASSERT_EQ(result.exitStatus, 0) << result.err;
        const std::string log = game.logText();
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        EXPECT_NE(log.find(c.outlook), std::string::npos) << log;
    }
}

// The rod hangs on the wall left of the kitchen once bought; without it the wall is the dark red
// curtain there.
TEST_F(Rewards, BoughtItemsAreInTheRestaurant) {
    for (const bool bought : {false, true}) {
        SCOPED_TRACE(bought ? "bought" : "not bought");
        prepare("gui.loadLayer('level', 0, 0)\n",
                "restaurant 1\nlevel 1\n" +
                    std::string(bought ? "item shoes 1 1.2\nitem lightning_rod 1 1\nitem zombify 1 24\n" : ""));
        const std::string shot = game.contentDir() + "/level.png";
        const GameResult result = game.run({"--frames=40", "--screenshot=" + shot});
        ASSERT_EQ(result.exitStatus, 0) << result.err;
        const std::string log = game.logText();
        ASSERT_NE(log.find("level: 1-1 open"), std::string::npos) << log;
        EXPECT_EQ(log.find("level: bought items shown: shoes, lightning_rod, zombify") != std::string::npos, bought)
            << log;
        const Ogre::ColourValue rod = loadScreenshot(shot).getColourAt(503, 115, 0);
        EXPECT_EQ(rod.r > 0.6f && rod.g > 0.35f, bought) << rod.r << " " << rod.g << " " << rod.b;
    }
}

}  // namespace
