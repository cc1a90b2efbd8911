/*
 * Runs short Lua chunks against the audio library and checks what they did. Results come back
 * through Lua globals, since a chunk's locals are gone when it ends, and are compared with the
 * manager's own lists, OpenAL's source state or the log. Tests that need sound files write them
 * first and then call start(); the last test leaves start() out to cover calls made with no
 * manager.
 */
#include "audio/audio_lib.h"

#include <gtest/gtest.h>

#include "audio/audio_manager.h"
#include "audio_test_env.h"
#include "script/lua_filter.h"
#include "script/lua_host.h"

using namespace Zem;
using namespace AudioTest;

namespace {

class AudioLibrary : public AudioManagerTest {
protected:
    void SetUp() override {
        AudioManagerTest::SetUp();
        // The state is created after the base setup and closed before the base teardown, so it
        // lives entirely within the base fixture's lifetime.
        L_ = createLuaState({{&audioLibrary, &audioOwner_}});
        ASSERT_NE(L_, nullptr);
    }
    void TearDown() override {
        lua_close(L_);
        AudioManagerTest::TearDown();
    }
    // Runs the chunk; gives its error text, or "" when it ran.
    std::string run(const std::string& chunk) {
        if (luaL_dostring(L_, chunk.c_str()) == 0) return "";
        // The text is copied before the pop, because the Lua string may be collected once it is
        // off the stack.
        std::string error = lua_tostring(L_, -1);
        lua_pop(L_, 1);
        return error;
    }
    // An unset global or one that isn't a number also reads as 0.
    lua_Integer global(const char* name) {
        lua_getglobal(L_, name);
        const lua_Integer value = lua_tointeger(L_, -1);
        lua_pop(L_, 1);
        return value;
    }
    // Follows Lua's own rule: nil and false give false, and everything else, the number 0
    // included, gives true.
    bool globalBool(const char* name) {
        lua_getglobal(L_, name);
        const bool value = lua_toboolean(L_, -1) != 0;
        lua_pop(L_, 1);
        return value;
    }

    lua_State* L_ = nullptr;
};

TEST_F(AudioLibrary, SoundsArePlayedByIdAndOnlyTheBooleanTrueCountsAsAFlag) {
    writeTone("click.wav", 0.5);
    start();
    ASSERT_EQ(run("id = audio.createSound('click.wav')\n"
                  "same = audio.createSound('click.wav')\n"
                  "missing = audio.createSound('none.wav')\n"
                  "once = audio.playSound(id, 1)\n"  // 1 is not a boolean: plays once
                  "onceNotify = audio.playSound(id, false, 'yes')\n"
                  "looping = audio.playSound(id, true)\n"
                  "notify = audio.playSound(id, nil, true)\n"),
              "");
    EXPECT_NE(global("id"), 0);
    EXPECT_EQ(global("same"), global("id"));
    EXPECT_EQ(global("missing"), 0);
    // This is a reference to the manager's live map from source to notify flag, so the checks
    // after the stop calls see their effect without fetching it again.
    const auto& oneShots = audio_->oneShotSources();
    // Fatal on purpose: at() below would throw if the source were absent.
    ASSERT_EQ(oneShots.count(ALuint(global("once"))), 1u);
    EXPECT_EQ(oneShots.at(ALuint(global("once"))), 0);
    EXPECT_EQ(oneShots.at(ALuint(global("onceNotify"))), 0);
    EXPECT_EQ(oneShots.at(ALuint(global("notify"))), 1);
    EXPECT_EQ(audio_->loopingSources().count(ALuint(global("looping"))), 1u);
    ALint looping = -1;
    alGetSourcei(ALuint(global("once")), AL_LOOPING, &looping);
    EXPECT_EQ(looping, AL_FALSE);

    // Three outcomes in one chunk: the one-shot stays listed, the unknown id 99999 raises no
    // error, and the looping source is removed. The one-shots leave the map only with
    // stopAllSounds.
    ASSERT_EQ(run("audio.stopSound(once)\naudio.stopSound(99999)\naudio.stopSound(looping)"), "");
    EXPECT_EQ(oneShots.count(ALuint(global("once"))), 1u);
    EXPECT_TRUE(audio_->loopingSources().empty());
    ASSERT_EQ(run("audio.stopAllSounds()"), "");
    EXPECT_TRUE(oneShots.empty());
}

TEST_F(AudioLibrary, VolumesAreClamped) {
    start();
    // -3 is raised to 0 and 7 lowered to 1, while 0.5 passes through. It has an exact binary form,
    // so the equality checks below hold even for a value kept as a float.
    ASSERT_EQ(run("audio.setMusicVolume(-3)\naudio.setMasterVolume(0.5)\naudio.setEffectVolume(7)\n"
                  "music, master, effect = audio.getMusicVolume(), audio.getMasterVolume(), audio.getEffectVolume()"),
              "");
    // Pushed in this order, music ends up at -3, master at -2 and effect at -1.
    lua_getglobal(L_, "music");
    lua_getglobal(L_, "master");
    lua_getglobal(L_, "effect");
    EXPECT_EQ(lua_tonumber(L_, -3), 0.0);
    EXPECT_EQ(lua_tonumber(L_, -2), 0.5);
    EXPECT_EQ(lua_tonumber(L_, -1), 1.0);
    lua_pop(L_, 3);
}

TEST_F(AudioLibrary, FailedNotifyPlayGivesZeroAndNoEvent) {
    start();
    ASSERT_EQ(run("play = audio.playSound(4242, false, true)"), "");
    EXPECT_EQ(global("play"), 0);
    // The list is checked after a frame rather than straight after the call, so an event delivered
    // late would show as well.
    frame();
    EXPECT_TRUE(played_.empty());
}

TEST_F(AudioLibrary, SoundPlayedEventReachesScriptsAsThePlayId) {
    start();
    ASSERT_EQ(run("kind = audio.EVENT_TYPE_SOUND_PLAYED"), "");
    EXPECT_EQ(global("kind"), -301);
    ILuaEventFilter* filter = findFilter(EVENT_TYPE_SOUND_PLAYED);
    ASSERT_NE(filter, nullptr);
    int32_t play = 17;
    // The event data is a pointer to a 32-bit play id. The filter pushes it as one Lua number and
    // returns how many values it pushed.
    EXPECT_EQ(filter->pushArguments(L_, EVENT_TYPE_SOUND_PLAYED, &play), 1);
    EXPECT_EQ(lua_tointeger(L_, -1), 17);
    lua_pop(L_, 1);
}

TEST_F(AudioLibrary, MusicIsStartedAndStoppedByName) {
    writeMedia("a.ogg", encodeOgg(sineSamples(441, 0.5, 22050, 2, 0.5), 2, 22050));
    start();
    ASSERT_EQ(run("before = audio.isMusicPlaying()\n"
                  "audio.playMusic('a.ogg')\n"
                  "during = audio.isMusicPlaying()\n"
                  "audio.playMusic('a.ogg', 1)\n"),  // not forced: no restart
              "");
    EXPECT_FALSE(globalBool("before"));
    EXPECT_TRUE(globalBool("during"));
    // The log line counts starts of the music thread: still 1 after the second, unforced play, and
    // 2 only after the forced one.
    auto threadStarts = [&] { return log_->count("**** Audio thread coming up"); };
    // The line comes from another thread, so the test waits for it instead of reading the count
    // once.
    ASSERT_TRUE(waitFor([&] { return threadStarts() == 1; }));
    ASSERT_EQ(run("audio.playMusic('a.ogg', true)"), "");
    ASSERT_TRUE(waitFor([&] { return threadStarts() == 2; }));
    ASSERT_EQ(run("audio.stopMusic()\nafter = audio.isMusicPlaying()"), "");
    EXPECT_FALSE(globalBool("after"));
    // A file that doesn't exist raises no Lua error; the only sign is that no music is playing.
    ASSERT_EQ(run("audio.playMusic('none.ogg')\nfailed = audio.isMusicPlaying()"), "");
    EXPECT_FALSE(globalBool("failed"));
}

TEST_F(AudioLibrary, ResumeAudioLiftsTheGamesHold) {
    writeTone("long.wav", 2.0);
    start();
    // Looping keeps the source from running out by itself, so its state changes only through the
    // hold and its release.
    const ALuint play = audio_->playSound(audio_->createSound("long.wav"), true, false);
    // Music and sounds are held by separate calls, and the one resumeAudio below has to lift both.
    audio_->musicOff();
    audio_->soundsOff();
    EXPECT_EQ(sourceState(play), AL_PAUSED);
    ASSERT_EQ(run("audio.resumeAudio()"), "");
    EXPECT_TRUE(audio_->soundsAllowed());
    EXPECT_TRUE(audio_->musicAllowed());
    EXPECT_EQ(sourceState(play), AL_PLAYING);
}

TEST_F(AudioLibrary, BadArgumentsRaiseLuaErrors) {
    start();
    // The last two cases show that Lua words a nil argument ("got nil") differently from an absent
    // one ("got no value").
    struct Case {
        const char* chunk;
        const char* error;
    } cases[] = {
        {"audio.playSound('x')", "bad argument #1 to 'playSound' (number expected, got string)"},
        {"audio.createSound()", "bad argument #1 to 'createSound' (string expected, got no value)"},
        {"audio.setMasterVolume({})", "bad argument #1 to 'setMasterVolume' (number expected, got table)"},
        {"audio.playMusic(nil)", "bad argument #1 to 'playMusic' (string expected, got nil)"},
        {"audio.stopSound()", "bad argument #1 to 'stopSound' (number expected, got no value)"},
    };
    // Searched for rather than compared whole, because Lua puts the chunk name and line in front
    // of the message.
    for (const Case& c : cases) EXPECT_NE(run(c.chunk).find(c.error), std::string::npos) << c.chunk;
}

TEST_F(AudioLibrary, WithoutAManagerEverythingIsANoOp) {
    // An empty result from run shows that none of these calls raised an error. Those that return
    // something give 0 or false.
    ASSERT_EQ(run("id = audio.createSound('click.wav')\nplay = audio.playSound(1, true)\n"
                  "audio.stopSound(1)\naudio.playMusic('a.ogg')\naudio.stopMusic()\naudio.stopAllSounds()\n"
                  "audio.resumeAudio()\naudio.setMasterVolume(1)\n"
                  "playing = audio.isMusicPlaying()\nvolume = audio.getEffectVolume()"),
              "");
    EXPECT_EQ(global("id"), 0);
    EXPECT_EQ(global("play"), 0);
    EXPECT_FALSE(globalBool("playing"));
    EXPECT_EQ(global("volume"), 0);
}

}  // namespace
