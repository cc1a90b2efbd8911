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
using ZemTest::windowOf;
using ZemTest::x11;

namespace {

// A save file as the game writes it: the fields, then "end" and the Adler-32 of what precedes.
std::string saveFile(const std::string& fields) {
    const std::string body = "gravelight save 1\n" + fields;
    uint32_t a = 1, b = 0;
    for (unsigned char c : body) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    char sum[16];
    std::snprintf(sum, sizeof sum, "%08x", (b << 16) | a);
    return body + "end " + sum + "\n";
}

// View pixels of the slot screen's first slot and its Shop button, the shop's first Buy button
// and its Close button.
constexpr int kSlot1[] = {417, 212};
constexpr int kShopButton[] = {332, 690};
constexpr int kBuyShoes[] = {885, 152};
constexpr int kCloseShop[] = {512, 700};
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
        std::filesystem::copy(std::string(ZEM_BINARY_DIR) + "/game", game.contentDir(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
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
        args.push_back("--trace=captions,progress,options");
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
    ASSERT_TRUE(click(kSlot1));
    ASSERT_TRUE(logged("progress: slot 1 loaded"));
    ASSERT_TRUE(click(kShopButton));
    ASSERT_TRUE(logged("shop: Cash: 500"));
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
    EXPECT_NE(log.find("Restaurant 1, level 2, 350 coins"), std::string::npos) << log;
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
    EXPECT_NE(log.find("shop: Cash: 75"), std::string::npos) << log;
    EXPECT_NE(log.find("shop: Rank 1 of 3"), std::string::npos) << log;   // the shoes
    EXPECT_NE(log.find("shop: Rank 1 of 1"), std::string::npos) << log;   // the rod
    EXPECT_NE(log.find("shop: Top rank"), std::string::npos) << log;
    EXPECT_NE(log.find("shop: Buy: 300"), std::string::npos) << log;     // the shoes' next rank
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
        ASSERT_TRUE(logged("shop: Cash: 0"));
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
        {"shop", {"shop: Der Laden", "shop: Flinke Schuhe", "shop: Stufe 0 von 3", "shop: Kaufen: 150",
                  "shop: Der Tempozauber ist früher wieder bereit."}},
        {"openOptions", {"options: Optionen", "options: Gesamtlautstärke", "options: Vollbild", "options: Aus",
                         "options: > Deutsch <"}},
        {"openName", {"nameEntry: Ein neues Spiel / Gib deinen Namen ein"}},
        {"openDelete", {"slotDelete: Spielstand löschen? / Das Spiel auf diesem Platz"}},
    };
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.layer);
        startAt(screen.layer);
        game.writeContent("scripts/openOptions.lua", kOpenOptions);
        game.writeContent("scripts/openName.lua", "require('menu_extras').hand('nameSlot', 2)\ngui.startDialog('nameEntry')\n");
        game.writeContent("scripts/openDelete.lua",
                          "require('menu_extras').hand('deleteSlot', 2)\ngui.startDialog('slotDelete')\n");
        const GameResult result = game.run({"--lang=de", "--frames=40", "--trace=captions"});
        ASSERT_EQ(result.exitStatus, 0) << result.err;
        const std::string log = game.logText();
        for (const std::string& text : screen.german) EXPECT_NE(log.find(text), std::string::npos) << text << "\n" << log;
        for (const char* english : {"Slot ", "Rank ", "Buy: ", "The shop", "Swift shoes", "Save slots", "Options",
                                    "Master volume", "Full screen", "Off", "A new game", "Delete this save?"})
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
    game.writeContent("scripts/recordScores.lua",
                      "local scores = require('high_scores')\n"
                      "client.setPlayerName('Zo\xC3\xAB') assert(scores.record(1, 1500) == 1)\n"
                      "client.setPlayerName('Ada') assert(scores.record(1, 2200) == 1)\n"
                      "client.setPlayerName('Bo') assert(scores.record(1, 700) == 3) assert(scores.record(1, 100) == 0)\n"
                      "assert(scores.record(2, 940) == 1)\n"
                      "core.log('scores recorded')\n");
    GameResult result = game.run({"--frames=20"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    ASSERT_NE(game.logText().find("scores recorded"), std::string::npos) << game.logText();

    startAt("highScores");
    result = game.run({"--frames=30", "--trace=captions", "--lang=de"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    std::string log = game.logText();
    const char* shown[] = {"scores: Bestenliste", "scores: Restaurant 1", "scores: 1. Ada", "scores: 2200",
                           "scores: 2. Zo\xC3\xAB", "scores: 3. Bo", "scores: Restaurant 2", "scores: 940"};
    for (const char* text : shown) EXPECT_NE(log.find(text), std::string::npos) << text << "\n" << log;
    EXPECT_LT(log.find("scores: Restaurant 1"), log.find("scores: 1. Ada"));
    EXPECT_LT(log.find("scores: 1. Ada"), log.find("scores: 2. Zo\xC3\xAB"));
    EXPECT_EQ(log.find("scores: 100"), std::string::npos);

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
