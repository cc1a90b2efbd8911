#include <gtest/gtest.h>

#include <cmath>

#include "audio/audio_manager.h"
#include "audio_test_env.h"
#include "script/event_manager.h"

using namespace Zem;
using namespace AudioTest;

namespace {

class Music : public AudioManagerTest {
protected:
    void writeOgg(const std::string& name, double seconds, int rate, int channels, double frequency = 441) {
        writeMedia(name, encodeOgg(sineSamples(frequency, seconds, rate, channels, 0.5), channels, rate));
    }
    ALint musicState() const { return sourceState(audio_->music().musicSource()); }
    bool waitForMusicState(ALint state) {
        return waitFor([&] { return musicState() == state; });
    }
    size_t threadStarts() const { return log_->count("**** Audio thread coming up"); }
};

// Frequency of the loudest stretch of one channel, from its rising zero crossings.
double toneFrequency(const WaveOutput& out, int channel, size_t from, size_t to) {
    size_t crossings = 0;
    for (size_t f = from + 1; f < to; ++f) {
        const int before = out.samples[(f - 1) * out.channels + channel];
        const int now = out.samples[f * out.channels + channel];
        if (before < 0 && now >= 0) ++crossings;
    }
    return crossings * double(out.rate) / double(to - from);
}

TEST_F(Music, FileShorterThanOneBufferLoopsWithoutAGap) {
    // 0.3 s of 44100 Hz mono is 26460 bytes: less than one stream buffer.
    writeOgg("loop.ogg", 0.3, 44100, 1);
    start();
    ASSERT_TRUE(audio_->playMusic("loop.ogg", false));
    EXPECT_TRUE(audio_->isMusicPlaying());
    EXPECT_EQ(audio_->music().currentMusic(), "loop.ogg");
    ASSERT_TRUE(waitForOutput(2.0));
    audio_->stopMusic();
    const WaveOutput out = finish();
    ASSERT_EQ(out.rate, 44100);
    // Continuous from the first sound to the stop, over more than four loop points: a sine at
    // this level is never quiet for more than a sample or two.
    EXPECT_LT(longestQuietRun(out, 300), 8u);
    size_t loud = 0;
    for (size_t f = 0; f < out.frames(); ++f) loud += std::abs(out.samples[f * 2]) > 300;
    EXPECT_GT(loud, size_t(1.3 * 44100 * 0.9));  // about nine tenths of a sine's samples are above
}

TEST_F(Music, MonoFilePlaysAsSixteenBitMonoAtItsOwnRate) {
    writeOgg("mono.ogg", 0.6, 22050, 1, 441);
    start();
    ASSERT_TRUE(audio_->playMusic("mono.ogg", false));
    ASSERT_TRUE(waitForMusicState(AL_PLAYING));
    for (int i = 0; i < MusicPlayer::kBufferCount; ++i) {
        ALint channels = 0, bits = 0, frequency = 0;
        const ALuint buffer = audio_->music().musicBuffer(i);
        alGetBufferi(buffer, AL_CHANNELS, &channels);
        alGetBufferi(buffer, AL_BITS, &bits);
        alGetBufferi(buffer, AL_FREQUENCY, &frequency);
        EXPECT_EQ(channels, 1);
        EXPECT_EQ(bits, 16);
        EXPECT_EQ(frequency, 22050);
    }
    ASSERT_TRUE(waitForOutput(1.5));
    const WaveOutput out = finish();
    // Played at its own rate the tone keeps its pitch in the 44100 Hz output, on both sides alike.
    size_t first = 0;
    while (first < out.frames() && std::abs(out.samples[first * 2]) < 300) ++first;
    const size_t to = std::min(out.frames(), first + 44100);
    ASSERT_GT(to, first + 22050);
    EXPECT_NEAR(toneFrequency(out, 0, first, to), 441.0, 10.0);
    EXPECT_NEAR(toneFrequency(out, 1, first, to), 441.0, 10.0);
}

TEST_F(Music, SameNameKeepsPlayingAndForceRestarts) {
    writeOgg("a.ogg", 1.0, 22050, 2);
    writeOgg("b.ogg", 1.0, 22050, 2);
    start();
    ASSERT_TRUE(audio_->playMusic("a.ogg", false));
    ASSERT_TRUE(waitForMusicState(AL_PLAYING));
    const ALuint source = audio_->music().musicSource();
    EXPECT_TRUE(audio_->playMusic("a.ogg", false));
    EXPECT_EQ(audio_->music().musicSource(), source);
    EXPECT_EQ(threadStarts(), 1u);
    EXPECT_TRUE(audio_->playMusic("a.ogg", true));
    EXPECT_TRUE(audio_->playMusic("b.ogg", false));
    EXPECT_EQ(audio_->music().currentMusic(), "b.ogg");
    ASSERT_TRUE(waitForMusicState(AL_PLAYING));
    EXPECT_EQ(threadStarts(), 3u);
    audio_->setMusicVolume(0.5f);
    ALfloat gain = 0;
    alGetSourcef(audio_->music().musicSource(), AL_GAIN, &gain);
    EXPECT_FLOAT_EQ(gain, 0.5f);
}

TEST_F(Music, StopWhilePausedEndsTheThreadAndReleasesTheSource) {
    writeOgg("a.ogg", 1.0, 22050, 2);
    start();
    ASSERT_TRUE(audio_->playMusic("a.ogg", false));
    ASSERT_TRUE(waitForMusicState(AL_PLAYING));
    const ALuint source = audio_->music().musicSource();
    audio_->musicOff();
    ASSERT_TRUE(waitForMusicState(AL_PAUSED));
    audio_->stopMusic();  // returns only once the thread has ended
    EXPECT_FALSE(audio_->isMusicPlaying());
    EXPECT_EQ(audio_->music().currentMusic(), "");
    EXPECT_FALSE(alIsSource(source));
    audio_->musicOn();  // no thread: nothing to resume
    EXPECT_FALSE(audio_->isMusicPlaying());
    // The same name plays again after a stop.
    EXPECT_TRUE(audio_->playMusic("a.ogg", false));
    EXPECT_TRUE(audio_->isMusicPlaying());
}

TEST_F(Music, LosingTheStagePausesAndRegainingResumesUnlessTheGameHoldsMusicOff) {
    writeOgg("a.ogg", 1.0, 22050, 2);
    start();
    ASSERT_TRUE(audio_->playMusic("a.ogg", false));
    ASSERT_TRUE(waitForMusicState(AL_PLAYING));
    sendEvent(-7, nullptr);
    ASSERT_TRUE(waitForMusicState(AL_PAUSED));
    sendEvent(-6, nullptr);
    ASSERT_TRUE(waitForMusicState(AL_PLAYING));

    sendEvent(-7, nullptr);
    ASSERT_TRUE(waitForMusicState(AL_PAUSED));
    audio_->musicOff();
    sendEvent(-6, nullptr);
    // Nothing was asked of the thread; give a wrong resume every chance to show.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(musicState(), AL_PAUSED);
    audio_->musicOn();
    ASSERT_TRUE(waitForMusicState(AL_PLAYING));

    audio_->musicOff();
    ASSERT_TRUE(waitForMusicState(AL_PAUSED));
    sendEvent(-7, nullptr);
    audio_->musicOn();  // the stage is away: music waits for it
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(musicState(), AL_PAUSED);
    sendEvent(-6, nullptr);
    ASSERT_TRUE(waitForMusicState(AL_PLAYING));
}

TEST_F(Music, PauseRightAfterTheStartIsNotLost) {
    writeOgg("a.ogg", 1.0, 22050, 2);
    start();
    ASSERT_TRUE(audio_->playMusic("a.ogg", false));
    audio_->musicOff();
    ASSERT_TRUE(waitForMusicState(AL_PAUSED));
}

TEST_F(Music, UnreadableFilesAreReportedAndLeaveNoMusic) {
    writeMedia("bad.ogg", "this is not an ogg file at all, just text long enough to be looked at");
    start();
    EXPECT_FALSE(audio_->playMusic("none.ogg", false));
    EXPECT_TRUE(log_->contains("ERROR: Unable to open music file <none.ogg> (No such file or directory)"));
    EXPECT_FALSE(audio_->playMusic("bad.ogg", false));
    EXPECT_TRUE(log_->contains("ERROR: Unable to open ogg music file <bad.ogg> (Not Vorbis data.)"));
    EXPECT_FALSE(audio_->isMusicPlaying());
    EXPECT_EQ(audio_->music().currentMusic(), "");
    EXPECT_EQ(threadStarts(), 0u);
}

// Headers and no audio: there is nothing to loop, so it is refused as a file that cannot be played.
TEST_F(Music, FileWithoutSamplesIsRefusedAndLeavesNoMusic) {
    writeMedia("silent.ogg", encodeOgg({}, 2, 22050));
    start();
    EXPECT_FALSE(audio_->playMusic("silent.ogg", false));
    EXPECT_FALSE(audio_->isMusicPlaying());
    EXPECT_EQ(audio_->music().currentMusic(), "");
    EXPECT_TRUE(log_->contains("ERROR: Unable to open ogg music file <silent.ogg> (the file holds no samples)"));
    EXPECT_EQ(threadStarts(), 0u);
}

TEST_F(Music, DestroyingTheManagerStopsTheMusic) {
    writeOgg("a.ogg", 1.0, 22050, 2);
    start();
    ASSERT_TRUE(audio_->playMusic("a.ogg", false));
    ASSERT_TRUE(waitForMusicState(AL_PLAYING));
    audio_->musicOff();
    audio_.reset();  // joins the paused thread
    EXPECT_EQ(AudioManager::instance(), nullptr);
}

}  // namespace
