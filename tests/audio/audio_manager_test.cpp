/*
 * Runs a real AudioManager through the shared fixture and checks device start-up, effect playback,
 * volumes, pausing and end-of-sound events. Most tests write small wave files into a temporary
 * media folder, call start(), which creates audio_, and then play buffers through it. Results are
 * read from OpenAL's source states, the captured log, the play ids gathered in played_, or the
 * samples that finish() reads back from the output file. Finished plays are reported while a frame
 * event is handled, so a test that expects a notification has to call frame() after the source has
 * stopped.
 */
#include "audio/audio_manager.h"

#include <gtest/gtest.h>

#include "audio_test_env.h"
#include "script/event_manager.h"
#include "script/lua_host.h"
#include "script/preferences.h"

using namespace Zem;
using namespace AudioTest;

namespace {

using Sounds = AudioManagerTest;

TEST_F(Sounds, InitialisationOpensTheDefaultDeviceAndLogsTheDriver) {
    start();
    EXPECT_TRUE(audio_->hasDevice());
    EXPECT_TRUE(
        log_->contains("[WARN] ( Zem::AudioManager::initialize ) : Failed to create an OpenAL Device based on "
                       "DirectSound3D. Trying default..."));
    for (const char* name : {"AL_VENDOR", "AL_RENDERER", "AL_VERSION", "AL_EXTENSIONS"})
        EXPECT_TRUE(log_->containsText(std::string("[INFO] : ") + name + ": ( ")) << name;
    EXPECT_TRUE(audio_->isActive());
    EXPECT_TRUE(audio_->musicAllowed());
    EXPECT_TRUE(audio_->soundsAllowed());
    EXPECT_EQ(AudioManager::instance(), audio_.get());
    // The static instance pointer follows the object's lifetime: set while the manager exists,
    // null again once it is destroyed.
    audio_.reset();
    EXPECT_EQ(AudioManager::instance(), nullptr);
}

// The start-up opens the device while it waits for the engine: the manager takes that device,
// logs what it would have logged opening it, and plays through it.
TEST_F(Sounds, TheDeviceOpenedAheadIsTheOneThatPlays) {
    writeTone("click.wav", 0.1);
    AudioManager::openDeviceAhead();
    start();
    EXPECT_TRUE(
        log_->contains("[WARN] ( Zem::AudioManager::initialize ) : Failed to create an OpenAL Device based on "
                       "DirectSound3D. Trying default..."));
    EXPECT_TRUE(log_->containsText("[INFO] : AL_VENDOR: ( "));
    const ALuint source = audio_->playSound(audio_->createSound("click.wav"), false, false);
    ASSERT_NE(source, 0u);
    // The tone has to end before finish() destroys the manager, which closes the output file.
    ASSERT_TRUE(waitFor([&] { return sourceState(source) == AL_STOPPED; }));
    // The default amplitude of 0.5 is about 16384 of 32767, so a peak above 8000 means the tone
    // arrived with roughly half its level or more.
    EXPECT_GT(peak(finish().samples), 8000);
}

// OpenAL reads its driver list once per process: the failing start runs in a fresh child process.
TEST_F(Sounds, FailedInitialisationIsLoggedAndTheProgramRunsOnWithoutSound) {
    // The threadsafe style executes the test binary anew for the child instead of only forking, so
    // no earlier test has made OpenAL read its drivers there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child runs the test body from its start, so it writes this file into its own media
    // folder too.
    writeTone("click.wav", 0.05);
    auto runWithoutDevice = [this] {
        // Must come before the first OpenAL call of the process; a name that matches no driver
        // leaves no device to open.
        setenv("ALSOFT_DRIVERS", "nosuchdriver", 1);
        audio_ = std::make_unique<AudioManager>();
        bool ok = !audio_->initialize() && !audio_->hasDevice();
        ok = ok && log_->contains("[ERROR] in ( Zem::AudioManager::initialize ). Failed to create an OpenAL Device.");
        // The file exists, so the 0 from createSound comes from the lack of a device and not from
        // a missing file.
        ok = ok && audio_->createSound("click.wav") == 0 && audio_->playSound(1, false, true) == 0;
        ok = ok && !audio_->playMusic("none.ogg", false) && !audio_->isMusicPlaying();
        audio_->setEffectVolume(0.5f);
        audio_->stopAllSounds();
        frame();
        audio_.reset();
        ok = ok && played_.empty();
        // EXPECT_EXIT compares both this text and the exit code, so a child that ends early for
        // another reason does not pass.
        std::fprintf(stderr, ok ? "ran on without sound\n" : "unexpected state\n");
        std::exit(ok ? 0 : 1);
    };
    EXPECT_EXIT(runWithoutDevice(), ::testing::ExitedWithCode(0), "ran on without sound");
}

TEST_F(Sounds, PlayedSoundComesOut) {
    writeTone("click.wav", 0.1);
    start();
    const ALuint buffer = audio_->createSound("click.wav");
    ASSERT_NE(buffer, 0u);
    const ALuint source = audio_->playSound(buffer, false, false);
    ASSERT_NE(source, 0u);
    ASSERT_TRUE(waitFor([&] { return sourceState(source) == AL_STOPPED; }));
    const WaveOutput out = finish();
    EXPECT_EQ(out.channels, 2);
    // A centred mono tone at half scale, heard on both sides.
    EXPECT_GT(peak(out.samples), 8000);
}

TEST_F(Sounds, EffectVolumeZeroLeavesSilence) {
    writeTone("click.wav", 0.1);
    start();
    audio_->setEffectVolume(0);
    const ALuint source = audio_->playSound(audio_->createSound("click.wav"), false, false);
    ASSERT_NE(source, 0u);
    ASSERT_TRUE(waitFor([&] { return sourceState(source) == AL_STOPPED; }));
    const WaveOutput out = finish();
    // Without this check an output file holding no frames at all could pass for silence.
    ASSERT_GT(out.frames(), 0u);
    EXPECT_EQ(peak(out.samples), 0);
}

TEST_F(Sounds, VolumesAreClampedStoredInThePreferencesAndAppliedAsGains) {
    writeTone("loop.wav", 0.5);
    // Has to be set before start(), because initialize() takes the volumes from here. The music
    // volume is left out on purpose of the check below: it falls back to 1.
    luaL_dostring(mainLuaState(), "Preferences.audio = {masterVolume = 0.5, effectVolume = 0.25}");
    start();
    EXPECT_FLOAT_EQ(audio_->getMasterVolume(), 0.5f);
    EXPECT_FLOAT_EQ(audio_->getMusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio_->getEffectVolume(), 0.25f);
    // Starts at a value no gain can have, so a query that writes nothing fails the comparison.
    ALfloat gain = -1;
    alGetListenerf(AL_GAIN, &gain);
    EXPECT_FLOAT_EQ(gain, 0.5f);

    const ALuint buffer = audio_->createSound("loop.wav");
    const ALuint looping = audio_->playSound(buffer, true, false);
    const ALuint once = audio_->playSound(buffer, false, false);
    // The source carries the effect volume alone, 0.25 and not 0.5 * 0.25 = 0.125; the master
    // volume sits on the listener.
    alGetSourcef(looping, AL_GAIN, &gain);
    EXPECT_FLOAT_EQ(gain, 0.25f);

    // 2 is clamped to 1, and the clamped value is what reaches the preferences and the sources
    // already playing, looping or not.
    audio_->setEffectVolume(2);
    EXPECT_FLOAT_EQ(audio_->getEffectVolume(), 1.0f);
    EXPECT_FLOAT_EQ(readPrefFloat("audio.effectVolume", -1), 1.0f);
    for (ALuint source : {looping, once}) {
        alGetSourcef(source, AL_GAIN, &gain);
        EXPECT_FLOAT_EQ(gain, 1.0f);
    }
    // Clamping and storing do not depend on music being played: -3 becomes 0 with no music
    // started.
    audio_->setMusicVolume(-3);
    EXPECT_FLOAT_EQ(audio_->getMusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(readPrefFloat("audio.musicVolume", -1), 0.0f);
    audio_->setMasterVolume(0.75f);
    alGetListenerf(AL_GAIN, &gain);
    EXPECT_FLOAT_EQ(gain, 0.75f);
    std::string text;
    // Read as text to see the stored number itself; 0.75 is exact in binary, so no rounding digits
    // appear.
    ASSERT_TRUE(readPrefString("audio.masterVolume", text));
    EXPECT_EQ(text, "0.75");
}

TEST_F(Sounds, NotifyPlaySendsOneEventAtTheFirstFrameAfterItEnds) {
    writeTone("click.wav", 0.05);
    start();
    const ALuint buffer = audio_->createSound("click.wav");
    // Played without a notification: its source must be released like the other one, but its id
    // must not show up in played_.
    const ALuint quiet = audio_->playSound(buffer, false, false);
    const ALuint source = audio_->playSound(buffer, false, true);
    ASSERT_NE(source, 0u);
    bool ended = false;
    // At most 2000 rounds with 5 ms of sleep, about ten seconds, before the test gives up.
    for (int i = 0; i < 2000 && !ended; ++i) {
        // Read before the frame, since the frame that reports a finished source also releases it
        // and its state could not be queried afterwards.
        ended = sourceState(source) == AL_STOPPED;
        frame();
        if (ended) {
            // The source had stopped before this frame: its event comes now, not later.
            EXPECT_EQ(played_, std::vector<int32_t>{int32_t(source)});
        } else if (!played_.empty()) {
            break;  // ended between the check and the frame: still the first frame after the end
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    ASSERT_EQ(played_, std::vector<int32_t>{int32_t(source)});
    // Further frames would bring a repeated event to light.
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(played_.size(), 1u);
    EXPECT_TRUE(audio_->oneShotSources().empty());
    EXPECT_FALSE(alIsSource(source));
    EXPECT_FALSE(alIsSource(quiet));
}

TEST_F(Sounds, HandlersMayPlayAndStopSoundsWhileFinishedOnesAreReported) {
    writeTone("click.wav", 0.05);
    writeTone("long.wav", 2.0);
    start();
    const ALuint click = audio_->createSound("click.wav");
    const ALuint first = audio_->playSound(click, false, true);
    const ALuint second = audio_->playSound(click, false, true);
    const ALuint looping = audio_->playSound(audio_->createSound("long.wav"), true, false);
    // Both must have stopped before the single frame below, so that their ends are reported in the
    // same pass.
    ASSERT_TRUE(waitFor([&] { return sourceState(first) == AL_STOPPED && sourceState(second) == AL_STOPPED; }));
    ALuint replay = 0;
    onPlayed_ = [&](int32_t) {
        // The handler runs for both finished sounds; only the first call stops everything and
        // starts the replay.
        if (replay) return;
        audio_->stopAllSounds();
        replay = audio_->playSound(click, false, true);
    };
    frame();
    // Both ends are reported in order, even though the first handler stopped everything.
    EXPECT_EQ(played_, (std::vector<int32_t>{int32_t(first), int32_t(second)}));
    ASSERT_NE(replay, 0u);
    // The play started inside the handler is still tracked after the pass, so stopping and
    // starting sounds from a handler does not disturb the bookkeeping.
    EXPECT_EQ(audio_->oneShotSources().count(replay), 1u);
    EXPECT_TRUE(audio_->loopingSources().empty());
    EXPECT_FALSE(alIsSource(looping));
    EXPECT_TRUE(alIsSource(replay));
}

TEST_F(Sounds, StopSoundStopsLoopingPlaysOnly) {
    writeTone("long.wav", 2.0);
    start();
    const ALuint buffer = audio_->createSound("long.wav");
    // Asks for a notification, so one sent wrongly by stopAllSounds() would be seen in played_.
    const ALuint once = audio_->playSound(buffer, false, true);
    const ALuint looping = audio_->playSound(buffer, true, false);
    EXPECT_EQ(audio_->loopingSources().count(looping), 1u);
    // A one-shot id is ignored here: the sound plays on and stays tracked until it ends or
    // everything is stopped.
    audio_->stopSound(once);
    EXPECT_EQ(sourceState(once), AL_PLAYING);
    EXPECT_EQ(audio_->oneShotSources().count(once), 1u);
    audio_->stopSound(looping);
    EXPECT_TRUE(audio_->loopingSources().empty());
    EXPECT_FALSE(alIsSource(looping));
    audio_->stopSound(12345);  // not a play at all
    audio_->stopAllSounds();
    frame();
    EXPECT_TRUE(played_.empty());  // stopping all sends no notifications
    EXPECT_FALSE(alIsSource(once));
    EXPECT_FALSE(log_->containsText("Audio Error"));
}

TEST_F(Sounds, CreateSoundLoadsEachFileOnceAndRetriesFailures) {
    writeTone("click.wav", 0.05);
    start();
    const ALuint buffer = audio_->createSound("click.wav");
    ASSERT_NE(buffer, 0u);
    // With the file gone, the second call can only succeed from the buffer kept in memory.
    std::remove(media_->file("click.wav").c_str());
    EXPECT_EQ(audio_->createSound("click.wav"), buffer);
    EXPECT_EQ(audio_->sounds().size(), 1u);
    // Sounds are kept under their full path, the media folder plus a slash and the name, not under
    // the name the caller gave.
    EXPECT_EQ(audio_->sounds().begin()->first, media_->path() + "/click.wav");

    // A failed load leaves no buffer behind (OpenAL hands out the lowest free name again)
    // and is not remembered.
    ALuint probe = 0;
    // Generating and deleting one buffer shows which name is free next; a buffer leaked by the
    // failed loads would make the second probe differ.
    alGenBuffers(1, &probe);
    alDeleteBuffers(1, &probe);
    // Four bytes that begin like a wave file but hold neither a format nor samples.
    writeMedia("later.wav", "RIFF");
    EXPECT_EQ(audio_->createSound("later.wav"), 0u);
    EXPECT_EQ(audio_->createSound("missing.wav"), 0u);
    ALuint again = 0;
    alGenBuffers(1, &again);
    alDeleteBuffers(1, &again);
    EXPECT_EQ(again, probe);
    // The name that failed before now has a proper file, so this load must read the disk again.
    // The total is then two: click.wav and later.wav, with nothing kept for missing.wav.
    writeTone("later.wav", 0.05);
    EXPECT_NE(audio_->createSound("later.wav"), 0u);
    EXPECT_EQ(audio_->sounds().size(), 2u);
}

TEST_F(Sounds, StageAndGamePauseHoldEffects) {
    // Long enough that the one-shot has not ended by its last check; a finished sound would read
    // AL_STOPPED.
    writeTone("long.wav", 2.0);
    start();
    const ALuint buffer = audio_->createSound("long.wav");
    const ALuint once = audio_->playSound(buffer, false, false);
    const ALuint looping = audio_->playSound(buffer, true, false);
    // Event -7 takes the stage away and -6 gives it back. This hold and the one from soundsOff()
    // are independent, and effects sound only when neither is in force.
    sendEvent(-7, nullptr);
    EXPECT_FALSE(audio_->isActive());
    EXPECT_EQ(sourceState(once), AL_PAUSED);
    EXPECT_EQ(sourceState(looping), AL_PAUSED);
    audio_->soundsOff();
    sendEvent(-6, nullptr);
    EXPECT_TRUE(audio_->isActive());
    EXPECT_EQ(sourceState(once), AL_PAUSED);  // the game still holds them
    audio_->soundsOn();
    EXPECT_EQ(sourceState(once), AL_PLAYING);
    EXPECT_EQ(sourceState(looping), AL_PLAYING);
    sendEvent(-7, nullptr);
    audio_->soundsOn();  // lifted while the stage is away: they wait for the stage
    EXPECT_EQ(sourceState(looping), AL_PAUSED);
    sendEvent(-6, nullptr);
    EXPECT_EQ(sourceState(looping), AL_PLAYING);
}

// An unknown buffer and buffer 0 (what a sound that failed to load gives) both fail to start: no
// play id, no source kept, no end-of-sound event.
TEST_F(Sounds, PlayOfAnUnknownOrFailedBufferFailsAndIsNotReported) {
    start();
    // 4242 was never generated, so the failure shows up when the buffer is attached; buffer 0 is
    // refused with a message of its own.
    EXPECT_EQ(audio_->playSound(4242, false, true), 0u);
    EXPECT_TRUE(
        log_->containsText("( Zem::AudioManager::playSound ) Failed to attach a buffer ( 4242 ) to a source ("));
    const ALuint failed = audio_->createSound("missing.wav");
    ASSERT_EQ(failed, 0u);
    EXPECT_EQ(audio_->playSound(failed, false, true), 0u);
    EXPECT_EQ(audio_->playSound(failed, true, false), 0u);
    EXPECT_TRUE(log_->containsText("( Zem::AudioManager::playSound ) No sound to play: buffer 0"));
    // A play that was wrongly kept would be reported during a frame, so two are run before
    // looking.
    frame();
    frame();
    EXPECT_TRUE(played_.empty());
    EXPECT_TRUE(audio_->oneShotSources().empty());
    EXPECT_TRUE(audio_->loopingSources().empty());
}

}  // namespace
