#pragma once
// A running AudioManager on OpenAL's wave back-end, with a partial framework (the event bus and a
// main Lua state holding an empty Preferences table) and a media folder of its own.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "audio/audio_manager.h"
#include "audio_fixtures.h"
#include "script/script_libraries.h"
#include "support/partial_framework.h"
#include "support/test_support.h"

namespace AudioTest {

class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates and initialises the manager (the wave back-end starts a new output file).
    void start();
    // Destroys the manager (closing the output file) and reads what was written.
    WaveOutput finish();

    void frame();
    void writeMedia(const std::string& name, const std::string& content);
    // A 16-bit mono tone in the media folder.
    void writeTone(const std::string& name, double seconds, double amplitude = 0.5);

    ALint sourceState(ALuint source) const;
    // Polls (sleeping briefly) until the condition holds; false after a generous limit.
    static bool waitFor(const std::function<bool()>& condition,
                        std::chrono::milliseconds limit = std::chrono::seconds(10));
    // Waits until the wave back-end has written at least this much output.
    static bool waitForOutput(double seconds);

    std::unique_ptr<ZemTest::TempDir> media_;
    std::unique_ptr<ZemTest::LogCapture> log_;
    std::unique_ptr<ZemTest::PartialFramework> framework_;
    std::unique_ptr<Zem::AudioManager> audio_;
    // The audio library's owner: the manager while it exists.
    Zem::OwnerSlot<Zem::AudioManager> audioOwner_;

public:
    std::vector<int32_t> played_;  // the data of every EVENT_TYPE_SOUND_PLAYED, in order
    std::function<void(int32_t)> onPlayed_;
};

}  // namespace AudioTest
