// The sounds and music that the build generates for the bundled content.
#include <gtest/gtest.h>

#include "audio/audio_lib.h"
#include "audio/wav_reader.h"
#include "script/lua_host.h"
#include "app/app_state.h"
#include "audio_test_env.h"

using namespace Zem;
using namespace AudioTest;

namespace {

const std::string kMedia = std::string(ZEM_BINARY_DIR) + "/game/media";

TEST(BundledMedia, ButtonSoundsAreShortMonoPcm) {
    for (const char* name : {"click", "hover", "back"}) {
        WavSound sound;
        ASSERT_TRUE(readWAVFile(kMedia + "/sounds/" + name + ".wav", sound)) << name;
        EXPECT_EQ(sound.channels, 1);
        EXPECT_EQ(sound.bitsPerSample, 16);
        EXPECT_EQ(sound.sampleRate, 22050);
        EXPECT_GT(sound.data.size(), 1000u);
        EXPECT_LT(sound.data.size(), 22050u);  // under half a second
    }
}

class BundledMediaPlayback : public AudioManagerTest {};

TEST_F(BundledMediaPlayback, MenuLoopAndClickComeOut) {
    start();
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
    lua_State* L = createLuaState({&audioLibrary});
    const std::string script = std::string(ZEM_SOURCE_DIR) + "/content/scriptLib/menu_sounds.lua";
    ASSERT_EQ(luaL_dofile(L, script.c_str()), 0) << lua_tostring(L, -1);
    lua_setglobal(L, "sounds");
    ASSERT_EQ(luaL_dostring(L, "a, b, c = sounds.click(), sounds.hover(), sounds.back()\n"
                               "d = sounds.click()\n"
                               "sounds.menuMusic()\nsounds.menuMusic()"),
              0)
        << lua_tostring(L, -1);
    for (const char* name : {"a", "b", "c", "d"}) {
        lua_getglobal(L, name);
        EXPECT_EQ(audio_->oneShotSources().count(ALuint(lua_tointeger(L, -1))), 1u) << name;
        lua_pop(L, 1);
    }
    EXPECT_EQ(audio_->sounds().size(), 3u);
    EXPECT_TRUE(audio_->isMusicPlaying());
    EXPECT_EQ(audio_->music().currentMusic(), "music/menu_loop.ogg");
    ASSERT_TRUE(waitFor([&] { return log_->count("**** Audio thread coming up") == 1; }));
    lua_close(L);
}

}  // namespace
