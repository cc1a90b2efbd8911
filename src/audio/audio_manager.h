#pragma once
// Sound effects and music on OpenAL. Sound files are loaded once into buffers kept until the
// manager goes; every play gets a fresh source, deleted when it has finished (one-shot) or is
// stopped (looping). Master, music and effect volumes live in the preferences and act as gains:
// music is heard at master x music, effects at master x effect.
//
// Main thread only, except the music thread inside MusicPlayer. Listens to frame enter (finished
// one-shot sources are collected there) and to the stage activate/deactivate events.
#include <AL/al.h>
#include <AL/alc.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "audio/music_player.h"
#include "base/singleton.h"
#include "script/event_handler.h"
#include "script/framework_events.h"

namespace Zem {

class AudioManager : public _Singleton<AudioManager>, public IEventHandler {
public:
    // Reads the volumes from the preferences and subscribes to the frame and stage events.
    AudioManager();
    ~AudioManager();

    // Opens the device and context and sets up the listener; false (logged) leaves no device.
    bool initialize();
    // Opens the device and its context ahead of the manager (the slow part of initialize), while
    // the start-up waits for other work; the next initialize() takes them and logs as usual.
    static void openDeviceAhead();

    // name is below the media folder; gives the buffer, loading the file the first time. 0 on failure.
    ALuint createSound(const std::string& name);
    // Starts one play of the buffer; gives its source, 0 on failure.
    ALuint playSound(ALuint buffer, bool loop, bool notify);
    // Stops a looping play; any other source is left alone.
    void stopSound(ALuint source);
    // One-shot plays (without notifications), then looping plays.
    void stopAllSounds();

    void setMasterVolume(float volume);
    void setMusicVolume(float volume);
    void setEffectVolume(float volume);
    float getMasterVolume() const { return masterVolume_; }
    float getMusicVolume() const { return musicVolume_; }
    float getEffectVolume() const { return effectVolume_; }

    // The game's hold on effects and music (pause); on resumes only while the stage is active.
    void soundsOff();
    void soundsOn();
    void musicOff();
    void musicOn();

    bool playMusic(const std::string& name, bool force) { return music_.playMusic(name, force); }
    void stopMusic() { music_.stopMusic(); }
    bool isMusicPlaying() const { return music_.isMusicPlaying(); }
    void pauseMusicStream() { music_.pauseMusicStream(); }
    void resumeMusicStream() { music_.resumeMusicStream(); }

    bool onEvent(int32_t eventId, void* data) override;

    // State, for diagnostics and tests.
    bool hasDevice() const { return device_ != nullptr; }
    bool eaxPresent() const { return eaxPresent_; }
    bool isActive() const { return active_; }
    bool musicAllowed() const { return musicAllowed_; }
    bool soundsAllowed() const { return soundsAllowed_; }
    const std::map<std::string, ALuint>& sounds() const { return sounds_; }
    const std::map<ALuint, uint8_t>& oneShotSources() const { return oneShotSources_; }
    const std::set<ALuint>& loopingSources() const { return loopingSources_; }
    const MusicPlayer& music() const { return music_; }

private:
    void closeDevice();
    ALuint loadWAVFile(const std::string& path);
    ALuint createOpenALbuffer();
    bool fillOpenALBuffer(ALuint buffer, ALenum format, const std::vector<uint8_t>& data, int rate);
    ALuint createOpenALSource();
    void setSourceGain(ALuint source, float gain);
    void stopSources(std::map<ALuint, uint8_t>& sources, bool notify);
    void stopSources(std::set<ALuint>& sources);
    void _pauseSounds();
    void _resumeSounds();
    void frameEnter();

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    bool eaxPresent_ = false;
    ALfloat sourcePosition_[3] = {0, 0, 0};
    ALfloat sourceVelocity_[3] = {0, 0, 0};
    ALfloat listenerPosition_[3] = {0, 0, 0};
    ALfloat listenerVelocity_[3] = {0, 0, 0};
    ALfloat listenerOrientation_[6] = {0, 0, -1, 0, 1, 0};
    float masterVolume_ = 1.0f;
    float musicVolume_ = 1.0f;
    float effectVolume_ = 1.0f;

    std::map<std::string, ALuint> sounds_;
    std::map<ALuint, uint8_t> oneShotSources_;
    std::set<ALuint> loopingSources_;
    std::vector<ALuint> finished_;  // reused by every frame enter

    MusicPlayer music_;
    bool musicAllowed_ = false;
    bool soundsAllowed_ = false;
    bool active_ = false;
};

}  // namespace Zem
