/*
 * Sets up and takes down the surroundings of each audio test and supplies the helpers for frames,
 * media files and waiting. SetUp() registers a callback that collects finished play ids, start()
 * creates the manager, and finish() destroys it to read its output. The wave back-end writes to a
 * file, so results can be checked without a sound card.
 */
#include "audio_test_env.h"

#include <sys/stat.h>

#include <thread>

#include "base/app_state.h"
#include "script/event_manager.h"
#include "script/lua_host.h"

namespace AudioTest {
namespace {
// Before any test opens a device: OpenAL reads its configuration once per process.
const bool kWaveOutput = (useWaveOutput(), true);

// The id is stored before onPlayed_ runs, so a handler already finds it in played_.
bool recordPlayed(int32_t, void* data, void* self) {
    auto* test = static_cast<AudioManagerTest*>(self);
    const int32_t source = Zem::eventData<Zem::EVENT_TYPE_SOUND_PLAYED>(data).playId;
    test->played_.push_back(source);
    if (test->onPlayed_) test->onPlayed_(source);
    return false;
}
}  // namespace

void AudioManagerTest::SetUp() {
    (void)kWaveOutput;
    media_ = std::make_unique<ZemTest::TempDir>();
    log_ = std::make_unique<ZemTest::LogCapture>();
    framework_ = std::make_unique<ZemTest::PartialFramework>();
    framework_->createBus();
    lua_State* L = framework_->createMainLuaState();
    ASSERT_NE(L, nullptr);
    // Tests assign fields such as Preferences.audio, which Lua refuses while Preferences is nil.
    luaL_dostring(L, "Preferences = {}");
    Zem::appState().mediaDir = media_->path();
    Zem::addEventCallback(Zem::EVENT_TYPE_SOUND_PLAYED, recordPlayed, this);
}

void AudioManagerTest::TearDown() {
    // The manager goes first, while the bus, the Lua state and the log still exist for its
    // destructor.
    audio_.reset();
    audioOwner_.object = nullptr;
    framework_.reset();
    Zem::appState().mediaDir.clear();
    log_.reset();
    media_.reset();
}

void AudioManagerTest::start() {
    audio_ = std::make_unique<Zem::AudioManager>();
    audioOwner_.object = audio_.get();
    ASSERT_TRUE(audio_->initialize());
}

WaveOutput AudioManagerTest::finish() {
    // The file is complete only once the manager is gone; audio_ is null from here on.
    audio_.reset();
    audioOwner_.object = nullptr;
    return readWaveOutput(useWaveOutput());
}

void AudioManagerTest::frame() {
    float times[2] = {0.0f, 1.0f / 60.0f};
    Zem::sendEvent(-1, times);
}

void AudioManagerTest::writeMedia(const std::string& name, const std::string& content) {
    ZemTest::writeFile(media_->file(name), content);
}

void AudioManagerTest::writeTone(const std::string& name, double seconds, double amplitude) {
    writeMedia(name, pcmWav(1, 22050, 16, sampleBytes(sineSamples(1000, seconds, 22050, 1, amplitude))));
}

ALint AudioManagerTest::sourceState(ALuint source) const {
    // A failed query, for instance on a deleted source, leaves 0, which is no valid source state.
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

bool AudioManagerTest::waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

bool AudioManagerTest::waitForOutput(double seconds) {
    // Stereo 16-bit frames take 4 bytes: one second is 44 + 44100 * 4 = 176444 bytes.
    const off_t bytes = 44 + static_cast<off_t>(seconds * 44100) * 4;
    return waitFor([bytes] {
        struct stat info {};
        return stat(useWaveOutput().c_str(), &info) == 0 && info.st_size >= bytes;
    });
}

}  // namespace AudioTest
