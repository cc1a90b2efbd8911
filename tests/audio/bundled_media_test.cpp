// The sounds and music that the build generates for the bundled content.
#include <gtest/gtest.h>

#include "audio/wav_reader.h"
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

}  // namespace
