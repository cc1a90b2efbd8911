// Sound in the real executable: a layer script plays the bundled click and menu music through
// OpenAL's wave back-end, hears of the click's end, and its volume change reaches "prefs.txt".
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/game_runner.h"

using ZemTest::GameResult;
using ZemTest::GameRunner;

namespace {

// Largest absolute 16-bit sample of the wave back-end's output file.
int outputPeak(const std::string& path) {
    // The header is not parsed: the samples are found by searching for the first "data" tag.
    // Without one the result is -1, which fails the loudness check just as silence (0) does.
    const std::string bytes = ZemTest::readFile(path);
    const size_t data = bytes.find("data");
    if (data == std::string::npos) return -1;
    int peak = 0;
    // Skips the 4-byte tag and the 4-byte chunk size. Samples are little-endian pairs, so bytes 00
    // 80 give -32768; an odd last byte is left out.
    for (size_t i = data + 8; i + 1 < bytes.size(); i += 2) {
        const int16_t sample = static_cast<int16_t>(uint8_t(bytes[i]) | (uint8_t(bytes[i + 1]) << 8));
        // Widened to int first, since the absolute value of -32768 does not fit in 16 bits.
        peak = std::max(peak, std::abs(int(sample)));
    }
    return peak;
}

TEST(Audio, LayerScriptPlaysBundledSoundsAndMusicAndHearsTheEnd) {
    GameRunner game;
    const std::string media = std::string(ZEM_BINARY_DIR) + "/game/media";
    for (const char* file : {"sounds/click.wav", "music/menu_loop.ogg"}) {
        // copy_file does not create missing folders, so the file's parent has to exist first.
        std::filesystem::create_directories(std::filesystem::path(game.contentDir() + "/media/" + file).parent_path());
        std::filesystem::copy_file(media + "/" + file, game.contentDir() + "/media/" + file);
    }
    const std::string output = game.contentDir() + "/out.wav";
    // 16-bit integer samples are what outputPeak decodes; another sample type would make its
    // result meaningless.
    game.writeContent("alsoft.conf",
                      "[general]\ndrivers=wave\nchannels=stereo\nsample-type=int16\n"
                      "frequency=44100\ndither=false\n[wave]\nfile=" +
                          output + "\n");
    game.setEnv("ALSOFT_CONF", game.contentDir() + "/alsoft.conf");
    game.setEnv("ALSOFT_DRIVERS", "wave");
    // The runner adds ALSOFT_DRIVERS=null when this process has none, ahead of ours.
    const char* previous = std::getenv("ALSOFT_DRIVERS");
    // Copied at once, because setenv may invalidate the pointer from getenv. Afterwards that
    // pointer only tells whether the variable was set.
    const std::string saved = previous ? previous : "";
    setenv("ALSOFT_DRIVERS", "wave", 1);
    game.writeContent("scripts/init.lua",
                      "Preferences = { graphics = { fullScreen = false } }\n"
                      "title = 'Audio Test'\nstartScreen = 'base'\n");
    // The handler is attached before the click is played, so its end cannot be missed.
    game.writeContent("scripts/base.lua",
                      "gui.attachHandler(-1, audio.EVENT_TYPE_SOUND_PLAYED, function(id, play)\n"
                      "    core.log('sound ended ' .. play)\n"
                      "end)\n"
                      "audio.setEffectVolume(0.5)\n"
                      "audio.playMusic('music/menu_loop.ogg')\n"
                      "local click = audio.createSound('sounds/click.wav')\n"
                      "core.log('sound ' .. click .. ' music ' .. tostring(audio.isMusicPlaying()))\n"
                      "core.log('play ' .. audio.playSound(click, false, true))\n");
    const GameResult result = game.run({"--frames=60"});
    // Restored before the first assertion, which could otherwise leave the test with the changed
    // value. A variable that was unset is removed, not set to an empty text.
    if (previous)
        setenv("ALSOFT_DRIVERS", saved.c_str(), 1);
    else
        unsetenv("ALSOFT_DRIVERS");
    ASSERT_EQ(result.exitStatus, 0) << result.err << game.logText();
    const std::string log = game.logText();
    EXPECT_NE(log.find("music true\n"), std::string::npos) << log;
    const size_t play = log.find(": play ");
    ASSERT_NE(play, std::string::npos) << log;
    // The text between ": play " (7 characters) and the end of the line: ": play 12" gives "12".
    const std::string id = log.substr(play + 7, log.find('\n', play) - play - 7);
    EXPECT_NE(id, "0");
    // The line break keeps id 1 from matching a line about id 12.
    const std::string ended = "sound ended " + id + "\n";
    const size_t first = log.find(ended);
    EXPECT_NE(first, std::string::npos) << log;
    // If the first search failed, first + 1 wraps to 0 and this search simply starts at the
    // beginning again.
    EXPECT_EQ(log.find(ended, first + 1), std::string::npos) << "reported twice\n" << log;
    EXPECT_NE(log.find("**** Audio thread coming up"), std::string::npos);
    // Full scale is 32767, so silence or faint noise does not pass.
    EXPECT_GT(outputPeak(output), 3000) << log;
    EXPECT_NE(game.userFile("prefs.txt").find("p(\"audio.effectVolume\",0.5)"), std::string::npos)
        << game.userFile("prefs.txt");
}

}  // namespace
