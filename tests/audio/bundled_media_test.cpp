// The sounds and music that the build generates for the bundled content.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "audio/audio_lib.h"
#include "audio/wav_reader.h"
#include "audio_test_env.h"
#include "base/app_state.h"
#include "script/lua_host.h"

using namespace Zem;
using namespace AudioTest;

namespace {

// Points into the build tree, so the media must have been generated before these tests run.
const std::string kMedia = std::string(ZEM_BINARY_DIR) + "/game/media";

TEST(BundledMedia, ButtonSoundsAreShortMonoPcm) {
    for (const char* name : {"click", "hover", "back"}) {
        WavSound sound;
        ASSERT_TRUE(readWAVFile(kMedia + "/sounds/" + name + ".wav", sound)) << name;
        EXPECT_EQ(sound.channels, 1);
        EXPECT_EQ(sound.bitsPerSample, 16);
        EXPECT_EQ(sound.sampleRate, 22050);
        EXPECT_GT(sound.data.size(), 1000u);
        // The size is in bytes: 22050 samples of 2 bytes make 44100 bytes a second, so 22050 bytes
        // last half a second.
        EXPECT_LT(sound.data.size(), 22050u);  // under half a second
    }
}

// The level's effects: what a player hears while playing, so each must be there, brief, audible
// and below full scale, and no two the same.
TEST(BundledMedia, LevelSoundsAreShortAudibleUnclippedAndDistinct) {
    // Holds the raw sample bytes of the sounds read so far; inserting a copy of one of them fails.
    std::set<std::vector<uint8_t>> seen;
    for (const char* name : {"seat", "order", "serve", "pay", "clean", "walkout", "fight", "spell", "murga", "win",
                             "lose", "refuse", "bell", "coin", "leap"}) {
        SCOPED_TRACE(name);
        WavSound sound;
        ASSERT_TRUE(readWAVFile(kMedia + "/level/level_" + name + ".wav", sound));
        EXPECT_EQ(sound.channels, 1);
        EXPECT_EQ(sound.bitsPerSample, 16);
        EXPECT_EQ(sound.sampleRate, 22050);
        const double seconds = sound.data.size() / 2.0 / sound.sampleRate;
        EXPECT_GT(seconds, 0.15);
        EXPECT_LT(seconds, 2.0);
        int peak = 0;
        // Joins two bytes, low byte first, into a signed sample; 0x00 and 0x80 give -32768, whose
        // absolute value fits because it is widened to int. The i + 1 bound skips an odd last
        // byte.
        for (size_t i = 0; i + 1 < sound.data.size(); i += 2)
            peak = std::max(peak, std::abs(int(int16_t(uint16_t(sound.data[i] | sound.data[i + 1] << 8)))));
        EXPECT_GT(peak, 8000);
        EXPECT_LT(peak, 32000);
        EXPECT_TRUE(seen.insert(sound.data).second) << "the same samples as another sound";
    }
}

// The whole file as 16-bit samples, the channels interleaved.
std::vector<int16_t> decodeOgg(const std::string& path, double& seconds) {
    std::vector<int16_t> samples;
    OggVorbis_File file;
    // A file that cannot be opened gives an empty result and leaves seconds as the caller set it.
    if (ov_fopen(path.c_str(), &file) != 0) return samples;
    seconds = ov_time_total(&file, -1);
    char buffer[4096];
    int section = 0;
    // Asks for little-endian, signed 2-byte samples. ov_read returns 0 at the end and a negative
    // value on an error, and either one ends the loop with what was decoded so far.
    for (long got; (got = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section)) > 0;) {
        const size_t at = samples.size();
        samples.resize(at + static_cast<size_t>(got) / 2);
        std::memcpy(samples.data() + at, buffer, static_cast<size_t>(got) / 2 * 2);
    }
    // Also closes the file that ov_fopen opened.
    ov_clear(&file);
    return samples;
}

// The menu's loop and the restaurants' pieces: stereo, not silent, of other lengths than each
// other. The menu loops after some seconds; a restaurant's piece plays for a minute or more
// before it comes round, and no quarter of it repeats another (a short loop copied four times
// would).
TEST(BundledMedia, RestaurantMusicPlaysAMinuteBeforeItRepeats) {
    struct Piece {
        const char* name;
        double minSeconds, maxSeconds;
    };
    std::vector<double> lengths;
    for (const Piece& piece :
         {Piece{"menu_loop", 8, 30}, Piece{"restaurant_1", 60, 120}, Piece{"restaurant_2", 60, 120}}) {
        SCOPED_TRACE(piece.name);
        double seconds = 0;
        const std::vector<int16_t> samples = decodeOgg(kMedia + "/music/" + piece.name + ".ogg", seconds);
        ASSERT_FALSE(samples.empty());
        // decodeOgg() has closed its own handle, so the file is opened again to ask for the
        // channel count.
        OggVorbis_File file;
        ASSERT_EQ(ov_fopen((kMedia + "/music/" + piece.name + ".ogg").c_str(), &file), 0);
        EXPECT_EQ(ov_info(&file, -1)->channels, 2);
        ov_clear(&file);
        lengths.push_back(seconds);
        EXPECT_GT(seconds, piece.minSeconds);
        EXPECT_LT(seconds, piece.maxSeconds);
        int peak = 0;
        // 44100 * 2 * 2 = 176400 interleaved samples; the minimum keeps a shorter piece within its
        // bounds.
        for (size_t i = 0; i < std::min<size_t>(samples.size(), 44100 * 2 * 2); ++i)  // the first two seconds
            peak = std::max(peak, std::abs(int(samples[i])));
        EXPECT_GT(peak, 6000);
        // The menu loop, with its minimum of 8 seconds, is meant to be short and skips the
        // comparison of quarters.
        if (piece.minSeconds < 60) continue;
        const size_t quarter = samples.size() / 4;
        for (size_t a = 0; a < 4; ++a)
            for (size_t b = a + 1; b < 4; ++b) {
                // Compares the squared difference of two quarters with the energy of the first.
                // Identical quarters give 0 and fail; samples of 100 against 90 give 100 against
                // 0.2 * 10000 = 2000 and fail too. Two silent quarters also fail, as 0 is not
                // greater than 0.
                double difference = 0, level = 0;
                for (size_t i = 0; i < quarter; ++i) {
                    const double x = samples[a * quarter + i], y = samples[b * quarter + i];
                    difference += (x - y) * (x - y);
                    level += x * x;
                }
                EXPECT_GT(difference, 0.2 * level) << "quarters " << a << " and " << b << " are alike";
            }
    }
    // The lengths stand in the order of the list above: menu loop, first restaurant, second
    // restaurant.
    EXPECT_GT(std::abs(lengths[1] - lengths[0]), 1.0);
    EXPECT_GT(std::abs(lengths[2] - lengths[0]), 1.0);
    EXPECT_GT(std::abs(lengths[2] - lengths[1]), 1.0);
}

class BundledMediaPlayback : public AudioManagerTest {};

TEST_F(BundledMediaPlayback, MenuLoopAndClickComeOut) {
    start();
    // SetUp() pointed the media folder at the temporary one; the bundled names resolve only after
    // this change, and TearDown() clears it again.
    Zem::appState().mediaDir = kMedia;
    const ALuint click = audio_->createSound("sounds/click.wav");
    ASSERT_NE(click, 0u);
    ASSERT_TRUE(audio_->playMusic("music/menu_loop.ogg", false));
    ASSERT_NE(audio_->playSound(click, false, false), 0u);
    ASSERT_TRUE(waitForOutput(1.0));
    const WaveOutput out = finish();
    EXPECT_GT(peak(out.samples), 5000);
}

TEST_F(BundledMediaPlayback, MenuSoundsScriptPlaysEachSoundAndTheMusic) {
    start();
    Zem::appState().mediaDir = kMedia;
    // The library reaches the manager through audioOwner_, which start() has filled.
    lua_State* L = createLuaState({{&audioLibrary, &audioOwner_}});
    const std::string script = std::string(ZEM_SOURCE_DIR) + "/content/scriptLib/menu_sounds.lua";
    ASSERT_EQ(luaL_dofile(L, script.c_str()), 0) << lua_tostring(L, -1);
    // The script returns its table on the stack; this pops it and gives it the name the next chunk
    // uses.
    lua_setglobal(L, "sounds");
    ASSERT_EQ(luaL_dostring(L,
                            "a, b, c = sounds.click(), sounds.hover(), sounds.back()\n"
                            "d = sounds.click()\n"
                            "sounds.menuMusic()\nsounds.menuMusic()"),
              0)
        << lua_tostring(L, -1);
    for (const char* name : {"a", "b", "c", "d"}) {
        lua_getglobal(L, name);
        // Each call must return the id of a play of its own, still tracked because no frame has
        // run to release it.
        EXPECT_EQ(audio_->oneShotSources().count(ALuint(lua_tointeger(L, -1))), 1u) << name;
        lua_pop(L, 1);
    }
    // Four plays but three buffers: the second click reuses the first one's.
    EXPECT_EQ(audio_->sounds().size(), 3u);
    EXPECT_TRUE(audio_->isMusicPlaying());
    EXPECT_EQ(audio_->music().currentMusic(), "music/menu_loop.ogg");
    // The line comes from the music thread and may arrive late, hence the wait. One start for two
    // menuMusic() calls means the second left the music running.
    ASSERT_TRUE(waitFor([&] { return log_->count("**** Audio thread coming up") == 1; }));
    lua_close(L);
}

}  // namespace
