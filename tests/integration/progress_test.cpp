// Save slots and the shop in the real window: what is bought is still there after a restart, a
// damaged save starts fresh with a message and leaves the good backup alone, and the screens
// speak German with --lang=de. What the screens show is read from the "captions" trace channel.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "display_helpers.h"
#include "support/game_runner.h"

using ZemTest::GameResult;
using ZemTest::GameRunner;
using ZemTest::saveFile;
using ZemTest::windowOf;
using ZemTest::x11;

namespace {

// View pixels of the slot screen's first slot and its Shop button, the shop's first Buy button
// and its Close button; the map's first evening, its Shop and Back buttons; the start screen's
// "Save slots".
constexpr int kSlot1[] = {417, 212};
constexpr int kShopButton[] = {512, 690};
constexpr int kBuyShoes[] = {885, 152};
constexpr int kCloseShop[] = {512, 700};
constexpr int kFirstEvening[] = {282, 225};
constexpr int kMapShop[] = {362, 697};
constexpr int kMapBack[] = {662, 697};
constexpr int kStartSlots[] = {512, 359};
// The first slot's Delete button; Yes and No of the question (a 560 x 300 box in the middle).
constexpr int kDelete1[] = {827, 212};
constexpr int kDialogYes[] = {400, 474};
constexpr int kDialogNo[] = {624, 474};

class Progress : public ::testing::Test {
protected:
    GameRunner game;
    std::string window;

    // The staged game, starting at the given layer instead of the start screen.
    void startAt(const std::string& layer) {
        std::filesystem::copy(
            std::string(ZEM_BINARY_DIR) + "/game", game.contentDir(),
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        std::string init = ZemTest::readFile(game.contentDir() + "/scripts/init.lua");
        const std::string start = "startScreen = \"startScreen\"";
        ASSERT_NE(init.find(start), std::string::npos);
        init.replace(init.find(start), start.size(), "startScreen = \"" + layer + "\"");
        // The bundled game keeps Escape for itself; these tests end the run with it.
        init += "\nPreferences.core._escapeQuits = true\n";
        game.writeContent("scripts/init.lua", init);
    }
    void writeUserFile(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(game.userFolder());
        ZemTest::writeFile(game.userFolder() + "/" + name, text);
    }
    // Starts the game for clicking; true when its window is there.
    bool launch(std::vector<std::string> args = {}) {
        args.push_back("--frames=1000000");
        args.push_back("--trace=captions,progress,options,tutorial");
        std::filesystem::remove(game.logFolder() + "/app.log");  // no waiting on the last run's log
        game.start(args);
        if (!game.waitForLog("Cmdline ")) return false;
        window = windowOf("Gravelight Supper");
        return !window.empty();
    }
    ::testing::AssertionResult click(const int (&at)[2]) {
        const std::string command = "xdotool mousemove --window " + window + " " + std::to_string(at[0]) + " " +
                                    std::to_string(at[1]) + " sleep 0.25 click 1 sleep 0.25";
        if (x11(command)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "xdotool failed: " << command;
    }
    ::testing::AssertionResult logged(const std::string& text, int seconds = 20) {
        if (game.waitForLog(text, seconds)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "\"" << text << "\" not logged\n" << game.logText();
    }
    // Escape ends the game through the normal shutdown.
    void quit() {
        x11("xdotool mousemove --window " + window + " 10 10 keydown Escape");
        const GameResult result = game.wait(60);
        x11("xdotool keyup Escape");
        ASSERT_FALSE(result.timedOut);
        EXPECT_EQ(result.exitStatus, 0) << result.err;
    }
};

TEST_F(Progress, WhatWasBoughtIsThereAfterARestart) {
    startAt("slotScreen");
    const std::string original = saveFile("name Ada\nrestaurant 1\nlevel 2\ncash 500\ntutorial 1\n");
    writeUserFile("slot1.sav", original);
    ASSERT_TRUE(launch());
    ASSERT_TRUE(logged("slots: Slot 1: Ada"));
    // A used slot is played at once: the map, with the shop for the time between levels.
    ASSERT_TRUE(click(kSlot1));
    ASSERT_TRUE(logged("progress: slot 1 loaded"));
    ASSERT_TRUE(logged("map: Ada: 500 coins"));
    ASSERT_TRUE(click(kMapShop));
    ASSERT_TRUE(logged("shop: Coins: 500"));
    ASSERT_TRUE(click(kBuyShoes));
    ASSERT_TRUE(logged("progress: bought shoes rank 1 for 150, cash 350"));
    ASSERT_TRUE(click(kCloseShop));
    ASSERT_TRUE(logged("progress: shop closed, slot 1 saved"));
    quit();
    EXPECT_NE(game.userFile("slot1.sav").find("\ncash 350\n"), std::string::npos) << game.userFile("slot1.sav");
    EXPECT_EQ(game.userFile("slot1.bak"), original);

    // The next start resumes the slot played last; the shop shows what is left and owned.
    const GameResult again = game.run({"--frames=90", "--trace=captions,progress"});
    ASSERT_EQ(again.exitStatus, 0) << again.err;
    const std::string log = game.logText();
    EXPECT_NE(log.find("progress: slot 1 resumed: ok"), std::string::npos) << log;
    EXPECT_NE(log.find("slots: > Slot 1: Ada"), std::string::npos) << log;
    EXPECT_NE(log.find("The Lamplight Diner, evening 2, 350 coins"), std::string::npos) << log;
    const std::string run = log.substr(log.find("Cmdline"));
    EXPECT_EQ(run.find("Error"), std::string::npos) << run;
}

TEST_F(Progress, ShopShowsTheRankAfterARestart) {
    startAt("shop");
    writeUserFile("slot2.sav", saveFile("name Bo\ncash 75\nitem shoes 1 1.2\nitem lightning_rod 1 1\n"));
    writeUserFile("prefs.txt", "local p=preferences.writePref\np(\"player.slot\",2)\n");
    const GameResult result = game.run({"--frames=60", "--trace=captions,progress"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    const std::string log = game.logText();
    EXPECT_NE(log.find("progress: slot 2 resumed: ok"), std::string::npos) << log;
    EXPECT_NE(log.find("shop: Coins: 75"), std::string::npos) << log;
    EXPECT_NE(log.find("shop: Rank 1 of 3"), std::string::npos) << log;  // the shoes
    EXPECT_NE(log.find("shop: Rank 1 of 1"), std::string::npos) << log;  // the rod
    EXPECT_NE(log.find("shop: Top rank"), std::string::npos) << log;
    EXPECT_NE(log.find("shop: Buy: 300"), std::string::npos) << log;  // the shoes' next rank
}

// A new game in an empty slot takes the name as typed (shifted and accented letters included,
// Backspace removing a whole letter, sixteen letters at most); deleting the slot asks first.
TEST_F(Progress, NewGameTakesTheTypedNameAndDeletingAsksFirst) {
    startAt("slotScreen");
    ASSERT_TRUE(launch());
    ASSERT_TRUE(logged("slots: Slot 1: empty"));
    ASSERT_TRUE(click(kSlot1));
    ASSERT_TRUE(logged("nameEntry: A new game"));
    // Typed on a German layout, where "ä" has a key of its own: a letter that xdotool has to map to
    // a spare key first can reach the program before the new mapping does, and be lost.
    struct GermanLayout {
        bool ok = x11("setxkbmap de");
        ~GermanLayout() { x11("setxkbmap us"); }
    } layout;
    ASSERT_TRUE(layout.ok);
    // Sixteen letters at most: the last one typed does not fit.
    ASSERT_TRUE(x11("xdotool type --window " + window + " --delay 80 'Zo\xC3\xA4y' && xdotool key --window " + window +
                    " --delay 80 BackSpace && xdotool type --window " + window + " --delay 80 ' Mae Quinnbyxz' && " +
                    "xdotool key --window " + window + " --delay 80 Return"));
    ASSERT_TRUE(logged("progress: slot 1 created for Zo\xC3\xA4 Mae Quinnbyx\n"));
    EXPECT_NE(game.userFile("slot1.sav").find("\nname Zo%C3%A4%20Mae%20Quinnbyx\n"), std::string::npos)
        << game.userFile("slot1.sav");
    // The new game goes on to the map; back through the start screen to the slots.
    ASSERT_TRUE(logged("map: Zo\xC3\xA4 Mae Quinnbyx: 0 coins"));
    ASSERT_TRUE(click(kMapBack));
    ASSERT_TRUE(logged("** Loading script ./scripts/startScreen.lua"));
    ASSERT_TRUE(click(kStartSlots));
    ASSERT_TRUE(logged("slots: > Slot 1: Zo\xC3\xA4 Mae Quinnbyx"));

    ASSERT_TRUE(click(kDelete1));
    ASSERT_TRUE(logged("slotDelete: Delete this save?"));
    ASSERT_TRUE(click(kDialogNo));
    ASSERT_TRUE(click(kDelete1));
    ASSERT_TRUE(click(kDialogYes));
    ASSERT_TRUE(logged("progress: slot 1 deleted"));
    quit();
    EXPECT_EQ(game.logText().find("progress: slot 1 deleted"), game.logText().rfind("progress: slot 1 deleted"));
    EXPECT_FALSE(std::filesystem::exists(game.userFolder() + "/slot1.sav"));
}

// The slot's file is cut short or random bytes; its backup is a good save. Choosing the slot gives
// a fresh game and the message, and saving the fresh game leaves the backup as it was.
TEST_F(Progress, DamagedSaveStartsFreshAndKeepsTheGoodBackup) {
    const std::string good = saveFile("name Cy\nrestaurant 2\nlevel 1\ncash 900\ntutorial 1\n");
    std::string noise;
    uint32_t seed = 12345;
    for (int i = 0; i < 400; ++i) {
        seed = seed * 1103515245u + 12345u;
        noise += static_cast<char>((seed >> 16) & 0xFF);
    }
    struct Case {
        const char* what;
        std::string save;
    };
    const Case cases[] = {{"truncated", good.substr(0, good.size() / 2)}, {"random bytes", noise}};
    startAt("slotScreen");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeUserFile("slot1.sav", c.save);
        writeUserFile("slot1.bak", good);
        ASSERT_TRUE(launch());
        ASSERT_TRUE(logged("slots: Slot 1: this save cannot be read"));
        ASSERT_TRUE(click(kSlot1));
        ASSERT_TRUE(logged("progress: slot 1 is damaged; fresh game"));
        ASSERT_TRUE(logged("slots: The save in slot 1 is damaged"));
        ASSERT_TRUE(click(kShopButton));
        ASSERT_TRUE(logged("shop: Coins: 0"));
        ASSERT_TRUE(click(kCloseShop));
        ASSERT_TRUE(logged("progress: shop closed, slot 1 saved"));
        quit();
        EXPECT_EQ(game.userFile("slot1.bak"), good);
        EXPECT_EQ(game.userFile("slot1.sav").rfind("gravelight save 1\nname \n", 0), 0u) << game.userFile("slot1.sav");
    }
}

// The options dialog over an empty screen (the start screen takes its place once the language
// changes, as it would when the options are opened from there).
constexpr const char* kOpenOptions = "gui.setBackground('Gui/Backdrop')\ngui.startDialog('optionsDialog')\n";

// Every text of these screens comes from the German dictionary.
TEST_F(Progress, ScreensSpeakGermanWithLangDe) {
    const struct {
        const char* layer;
        std::vector<std::string> german;
    } screens[] = {
        {"slotScreen", {"slots: Spielstände", "slots: Platz 1: leer"}},
        {"shop",
         {"shop: Der Laden", "shop: Flinke Schuhe", "shop: Stufe 0 von 3", "shop: Kaufen: 150",
          "shop: Der Tempozauber ist früher wieder bereit."}},
        {"openOptions",
         {"options: Optionen", "options: Gesamtlautstärke", "options: Vollbild", "options: Aus",
          "options: > Deutsch <"}},
        {"openName", {"nameEntry: Ein neues Spiel / Gib deinen Namen ein"}},
        {"openDelete", {"slotDelete: Spielstand löschen? / Das Spiel auf diesem Platz"}},
        {"levelChoice",
         {"map: Wähle einen Abend", "map: Zum Laternenlicht", "map: 1. Eröffnungsabend", "map: 4. Das große Finale",
          "map: Gewinne einen Abend"}},
        {"openTutorial", {"tutorial: Überspringen", "tutorial: Deine ersten Gäste kommen herein"}},
    };
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.layer);
        startAt(screen.layer);
        game.writeContent("scripts/openOptions.lua", kOpenOptions);
        game.writeContent("scripts/openName.lua",
                          "require('menu_extras').hand('nameSlot', 2)\ngui.startDialog('nameEntry')\n");
        game.writeContent("scripts/openDelete.lua",
                          "require('menu_extras').hand('deleteSlot', 2)\ngui.startDialog('slotDelete')\n");
        // A new game in slot 3 (not saved), straight into its first evening.
        game.writeContent("scripts/openTutorial.lua",
                          "local p = require('progress')\np.apply(p.fresh('Bo'), 3)\ngui.loadLayer('level', 0, 0)\n");
        const GameResult result = game.run({"--lang=de", "--frames=40", "--trace=captions"});
        ASSERT_EQ(result.exitStatus, 0) << result.err;
        const std::string log = game.logText();
        for (const std::string& text : screen.german)
            EXPECT_NE(log.find(text), std::string::npos) << text << "\n" << log;
        for (const char* english : {"Slot ", "Rank ", "Buy: ", "The shop", "Swift shoes", "Save slots", "Options",
                                    "Master volume", "Full screen", "Off", "A new game", "Delete this save?",
                                    "Choose an evening", "The Lamplight Diner", "Skip", "Your first guests"})
            EXPECT_EQ(log.find(std::string(": ") + english), std::string::npos) << english;
    }
}

}  // namespace

namespace {

// View pixels: the volume tracks run from x 452 (0) to 732 (1); the German button; the full-screen
// switch.
constexpr int kTrackLeft = 452, kTrackWidth = 280, kMasterY = 204, kMusicY = 274;
constexpr int kGerman[] = {747, 510};
constexpr int kFullScreen[] = {552, 430};

TEST_F(Progress, OptionsSurviveARestart) {
    startAt("openOptions");
    game.writeContent("scripts/openOptions.lua", kOpenOptions);
    ASSERT_TRUE(launch());
    ASSERT_TRUE(logged("options: Master volume"));
    // A click on the master track sets it; the music knob is dragged from 80 % to 50 %.
    const int master[] = {kTrackLeft + kTrackWidth / 4, kMasterY};
    ASSERT_TRUE(click(master));
    ASSERT_TRUE(logged("options: 25 %"));
    const std::string w = " --window " + window + " ";
    ASSERT_TRUE(x11("xdotool mousemove" + w + std::to_string(kTrackLeft + kTrackWidth * 8 / 10) + " " +
                    std::to_string(kMusicY) + " sleep 0.25 mousedown 1 sleep 0.25 mousemove" + w +
                    std::to_string(kTrackLeft + kTrackWidth * 6 / 10) + " " + std::to_string(kMusicY) +
                    " sleep 0.25 mousemove" + w + std::to_string(kTrackLeft + kTrackWidth / 2) + " " +
                    std::to_string(kMusicY) + " sleep 0.25 mouseup 1 sleep 0.25"));
    ASSERT_TRUE(logged("options: 60 %"));
    ASSERT_TRUE(logged("options: volumes 0.25 0.5 1"));
    // The language changes at once: the dialog is built again in German.
    ASSERT_TRUE(click(kGerman));
    ASSERT_TRUE(logged("options: language de"));
    ASSERT_TRUE(logged("options: Gesamtlautstärke"));
    // Full screen at once (the last step: the window's place changes with it).
    ASSERT_TRUE(logged("options: Aus"));
    ASSERT_TRUE(click(kFullScreen));
    ASSERT_TRUE(logged("options: An"));
    ASSERT_TRUE(logged("Set FullScreen : YES"));
    quit();
    const std::string prefs = game.userFile("prefs.txt");
    EXPECT_NE(prefs.find("p(\"audio.masterVolume\",0.25)"), std::string::npos) << prefs;
    EXPECT_NE(prefs.find("p(\"audio.musicVolume\",0.5)"), std::string::npos) << prefs;
    EXPECT_EQ(game.userFile("cloud/language.dat"), "de");

    const GameResult again = game.run({"--frames=60", "--trace=captions"});
    ASSERT_EQ(again.exitStatus, 0) << again.err;
    const std::string log = game.logText();
    for (const char* shown : {"Set FullScreen : YES", "options: Gesamtlautstärke", "options: 25 %", "options: 50 %",
                              "options: > Deutsch <", "options: An"})
        EXPECT_NE(log.find(shown), std::string::npos) << shown << "\n" << log;
}

}  // namespace

namespace {

// Scores entered in one run (the names as players type them) are on the high-score screen of the
// next, best first and per restaurant; a damaged score file shows no scores and says so in the log.
TEST_F(Progress, HighScoresSurviveARestart) {
    startAt("recordScores");
    game.writeContent(
        "scripts/recordScores.lua",
        "local scores = require('high_scores')\n"
        "client.setPlayerName('Zo\xC3\xAB') assert(scores.record(1, 1500) == 1)\n"
        "client.setPlayerName('Ada') assert(scores.record(1, 2200) == 1)\n"
        "client.setPlayerName('Bo') assert(scores.record(1, 700) == 3) assert(scores.record(1, 100) == 0)\n"
        "assert(scores.record(2, 940) == 1)\n"
        // A player keeps one place: a lower score leaves it, a better one replaces it.
        "client.setPlayerName('Zo\xC3\xAB') assert(scores.record(1, 1400) == 0)\n"
        "assert(scores.record(1, 2500) == 1)\n"
        "client.setPlayerName(string.rep('W', 16)) assert(scores.record(2, 300) == 2)\n"
        "core.log('scores recorded')\n");
    GameResult result = game.run({"--frames=20"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    ASSERT_NE(game.logText().find("scores recorded"), std::string::npos) << game.logText();

    startAt("highScores");
    result = game.run({"--frames=30", "--trace=captions", "--lang=de"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    std::string log = game.logText();
    const char* shown[] = {"scores: Bestenliste",     "scores: Zum Laternenlicht",
                           "scores: 1. Zo\xC3\xAB",   "scores: 2500",
                           "scores: 2. Ada",          "scores: 3. Bo",
                           "scores: Der Steinkeller", "scores: 940"};
    for (const char* text : shown) EXPECT_NE(log.find(text), std::string::npos) << text << "\n" << log;
    EXPECT_LT(log.find("scores: Zum Laternenlicht"), log.find("scores: 1. Zo\xC3\xAB"));
    EXPECT_LT(log.find("scores: 1. Zo\xC3\xAB"), log.find("scores: 2. Ada"));
    for (const char* gone : {"scores: 100", "scores: 1400", "scores: 1500"})
        EXPECT_EQ(log.find(gone), std::string::npos) << gone;
    // Sixteen wide letters do not fit beside the points: the name loses its end.
    EXPECT_NE(log.find("scores: 2. WWWWWWW"), std::string::npos) << log;
    EXPECT_NE(log.find("W..\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("scores: 2. WWWWWWWWWWWWWWWW\n"), std::string::npos) << log;

    std::string file = game.userFile("scores.dat");
    file[file.find("2200")] = '9';
    writeUserFile("scores.dat", file);
    result = game.run({"--frames=30", "--trace=captions"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    log = game.logText();
    EXPECT_NE(log.find("high scores: scores.dat is damaged; no scores are shown"), std::string::npos) << log;
    EXPECT_NE(log.find("scores: No scores yet"), std::string::npos) << log;
    EXPECT_EQ(log.find("scores: 1. "), std::string::npos) << log;
}

}  // namespace

namespace {

// The first evening, shortened (a 60-second shift, a goal of 1 point: the same tables, guests and
// rules), is the first of a slot whose tutorial is not done yet.
std::string shortFirstEvening() {
    std::string level = ZemTest::readFile(std::string(ZEM_BINARY_DIR) + "/game/scriptLib/level_1_1.lua");
    for (const char* field : {"targetScore = ", "totalTime = "}) {
        const size_t at = level.find(field);
        if (at == std::string::npos) return "";
        const size_t end = level.find(',', at);
        level.replace(at, end - at, std::string(field) + (field[1] == 'a' ? "1" : "60"));
    }
    return level;
}

class Tutorial : public Progress {
protected:
    // Waits for "tutorial: step N name at X Y" and gives X and Y.
    ::testing::AssertionResult stepAt(int step, const std::string& name, int (&at)[2]) {
        const std::string line = "tutorial: step " + std::to_string(step) + " " + name + " at ";
        ::testing::AssertionResult found = logged(line, 40);
        if (!found) return found;
        const std::string log = game.logText();
        if (std::sscanf(log.c_str() + log.find(line) + line.size(), "%d %d", &at[0], &at[1]) != 2)
            return ::testing::AssertionFailure() << "no position after " << line;
        return ::testing::AssertionSuccess();
    }
    // Clicks where the step points and waits until it is done.
    ::testing::AssertionResult follow(int step, const std::string& name) {
        int at[2];
        ::testing::AssertionResult shown = stepAt(step, name, at);
        if (!shown) return shown;
        ::testing::AssertionResult clicked = click(at);
        if (!clicked) return clicked;
        return logged("tutorial: step " + std::to_string(step) + " done");
    }
    bool loggedNow(const std::string& text) { return game.logText().find(text) != std::string::npos; }
};

// The tutorial goes on only on the click it points at; once it is over the evening plays to its
// end, and the end is saved: the cash earned, the evening's best score, the next evening as the
// slot's current one, the tutorial as done, and the restaurant's total in the high scores. The
// map of the next run shows the best score and the slot's cash.
TEST_F(Tutorial, AdvancesOnTheRightClicksAndTheEveningsEndIsSaved) {
    startAt("levelChoice");
    const std::string level = shortFirstEvening();
    ASSERT_FALSE(level.empty());
    game.writeContent("scriptLib/level_1_1.lua", level);
    writeUserFile("slot1.sav", saveFile("name Ada\nrestaurant 1\nlevel 1\ncash 20\ntutorial 0\n"));
    writeUserFile("prefs.txt", "local p=preferences.writePref\np(\"player.slot\",1)\n");
    ASSERT_TRUE(launch({"--timescale=0.5"}));
    ASSERT_TRUE(click(kFirstEvening));

    // Clicks on other places than the one shown change nothing: a table while the group waits in
    // its queue, the order window while the group waits for its table.
    int at[2];
    ASSERT_TRUE(stepAt(1, "queue", at));
    const int table2[] = {700, 320}, orderWindow[] = {650, 112};
    ASSERT_TRUE(click(table2));
    ASSERT_TRUE(logged("tutorial: click t2 is not what step 1 asks"));
    ASSERT_TRUE(click(at));
    ASSERT_TRUE(logged("tutorial: step 1 done"));
    ASSERT_TRUE(stepAt(2, "table", at));
    ASSERT_TRUE(click(orderWindow));
    ASSERT_TRUE(logged("tutorial: click ko is not what step 2 asks"));
    EXPECT_FALSE(loggedNow("tutorial: step 2 done"));
    ASSERT_TRUE(click(at));
    ASSERT_TRUE(logged("tutorial: step 2 done"));
    ASSERT_TRUE(logged("level: group 1 seated at table"));
    // Order, hand it in, fetch and serve: the group eats.
    const struct {
        int step;
        const char* name;
    } rest[] = {{3, "order"}, {4, "kitchen"}, {5, "pickup"}, {6, "serve"}};
    for (const auto& s : rest) ASSERT_TRUE(follow(s.step, s.name)) << s.name;
    ASSERT_TRUE(logged("level: event 3 1"));  // eating
    ASSERT_TRUE(logged("tutorial: done"));
    ASSERT_TRUE(logged("progress: tutorial done, slot saved"));
    EXPECT_FALSE(loggedNow("tutorial: skipped"));

    ASSERT_TRUE(logged("level result: score ", 60));
    ASSERT_TRUE(logged("progress: level 1-1 ended, slot 1 saved with cash "));
    ASSERT_TRUE(logged("progress: score "));
    const std::string log = game.logText();
    int score = 0, cash = 0;
    ASSERT_EQ(std::sscanf(log.c_str() + log.find("level result: score "), "level result: score %d", &score), 1);
    ASSERT_GT(score, 0) << log;
    ASSERT_EQ(std::sscanf(log.c_str() + log.find("saved with cash "), "saved with cash %d", &cash), 1);
    EXPECT_EQ(cash, 20 + score / 10);
    EXPECT_NE(log.find("progress: score " + std::to_string(score) + " in restaurant 1 takes place 1"),
              std::string::npos)
        << log;
    // "Try again" plays the same evening (the slot has moved on to the next), without the tutorial.
    const int tryAgain[] = {512, 588};
    ASSERT_TRUE(click(tryAgain));
    ASSERT_TRUE(logged("level: group 1 arrives in queue 1"));
    const std::string again = game.logText();
    EXPECT_NE(again.find("level: 1-1 open with", again.find("level result: score ")), std::string::npos) << again;
    ASSERT_NE(again.find("tutorial: step 1 queue\n"), std::string::npos);
    EXPECT_EQ(again.find("tutorial: step 1 queue\n"), again.rfind("tutorial: step 1 queue\n"));
    quit();
    const std::string save = game.userFile("slot1.sav");
    for (const std::string& field : {std::string("\nrestaurant 1\nlevel 2\n"), "\ncash " + std::to_string(cash) + "\n",
                                     std::string("\ntutorial 1\n"), "\nscore 1 1 " + std::to_string(score) + " 1 "})
        EXPECT_NE(save.find(field), std::string::npos) << field << "\n" << save;
    EXPECT_NE(game.userFile("scores.dat").find("score 1 1 " + std::to_string(score) + " Ada\n"), std::string::npos)
        << game.userFile("scores.dat");

    const GameResult restarted = game.run({"--frames=60", "--trace=captions,progress"});
    ASSERT_EQ(restarted.exitStatus, 0) << restarted.err;
    const std::string map = game.logText();
    EXPECT_NE(map.find("map: Ada: " + std::to_string(cash) + " coins"), std::string::npos) << map;
    EXPECT_NE(map.find("map: Best: " + std::to_string(score)), std::string::npos) << map;
    EXPECT_NE(map.find("map: 2. Grumpy Tuesday"), std::string::npos) << map;
}

// Guests seated in the tutorial who walk out before they are served (nobody takes their order)
// take the tutorial back to its first step, for the next group.
TEST_F(Tutorial, StartsAgainWhenItsGuestsHaveGone) {
    startAt("levelChoice");
    writeUserFile("slot1.sav", saveFile("name Cy\ntutorial 0\n"));
    writeUserFile("prefs.txt", "local p=preferences.writePref\np(\"player.slot\",1)\n");
    ASSERT_TRUE(launch({"--timescale=0.25"}));
    ASSERT_TRUE(click(kFirstEvening));
    ASSERT_TRUE(follow(1, "queue"));
    ASSERT_TRUE(follow(2, "table"));
    int at[2];
    ASSERT_TRUE(stepAt(3, "order", at));  // they want to order; nobody comes
    ASSERT_TRUE(logged("tutorial: the guests of step 3 have gone", 60));
    const std::string log = game.logText();
    EXPECT_NE(log.find("tutorial: step 1 queue\n", log.find("have gone")), std::string::npos) << log;
    EXPECT_EQ(log.find("tutorial: done"), std::string::npos);
    quit();
}

// Skip ends the tutorial and marks it done in the slot: the first evening of that slot does not
// teach again. The slot saved during the evening holds the items as owned, not the level's copies
// of them (the time-scaled shoes, rank 0 for the rest).
TEST_F(Tutorial, SkipEndsItForTheSlot) {
    startAt("levelChoice");
    writeUserFile("slot2.sav", saveFile("name Bo\ntutorial 0\nitem shoes 1 1.2\n"));
    writeUserFile("prefs.txt", "local p=preferences.writePref\np(\"player.slot\",2)\n");
    ASSERT_TRUE(launch({"--timescale=0.5"}));
    ASSERT_TRUE(click(kFirstEvening));
    ASSERT_TRUE(logged("tutorial: step 1 queue"));
    ASSERT_TRUE(logged("tutorial: skip at "));
    int skip[2];
    const std::string log = game.logText();
    ASSERT_EQ(std::sscanf(log.c_str() + log.find("tutorial: skip at "), "tutorial: skip at %d %d", &skip[0], &skip[1]),
              2);
    ASSERT_TRUE(click(skip));
    ASSERT_TRUE(logged("tutorial: skipped"));
    ASSERT_TRUE(logged("progress: tutorial done, slot saved"));
    const std::string save = game.userFile("slot2.sav");
    EXPECT_NE(save.find("\ntutorial 1\n"), std::string::npos) << save;
    EXPECT_NE(save.find("\nitem shoes 1 1.2"), std::string::npos) << save;
    EXPECT_EQ(save.find("\nitem raincheck"), std::string::npos) << save;
    quit();

    ASSERT_TRUE(launch());
    ASSERT_TRUE(click(kFirstEvening));
    ASSERT_TRUE(logged("level: group 1 arrives in queue 1"));
    EXPECT_FALSE(loggedNow("tutorial: step")) << game.logText();
    quit();
}

}  // namespace
