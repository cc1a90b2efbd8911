/*
 * Plays WAV effects on OpenAL sources, hands music to a MusicPlayer and keeps the volumes in the
 * preferences. A sound goes from createSound(), which caches one buffer per path, to playSound(),
 * which attaches it to a new source and files that source as one-shot or looping. Frame enter
 * collects finished one-shots and reports those that asked for it, while loops last until they are
 * stopped. Paused audio resumes on events only when two separate holds agree: the stage state in
 * active_ and the game's own flags. OpenAL calls need the context that initialize() makes current.
 */
#include "audio/audio_manager.h"

#include <utility>

#include "audio/al_source.h"
#include "audio/audio_errors.h"
#include "audio/wav_reader.h"
#include "base/app_state.h"
#include "base/log.h"
#include "base/paths.h"
#include "script/event_manager.h"
#include "script/preferences.h"

namespace Zem {
namespace {

constexpr const char* kInitStep = "Zem::AudioManager::initialize";
// Saved volumes are found again by these exact strings, so renaming a key makes that volume fall
// back to 1.0.
constexpr const char* kMasterVolumeKey = "audio.masterVolume";
constexpr const char* kMusicVolumeKey = "audio.musicVolume";
constexpr const char* kEffectVolumeKey = "audio.effectVolume";

// What openDeviceAhead() opened, until initialize() takes it.
struct OpenedAhead {
    // True even when both opens failed, so initialize() can tell a failed try from one that was
    // never made.
    bool done = false;
    bool directSoundFailed = false;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
};
OpenedAhead openedAhead;

// NaN counts as 0.
float clampVolume(float volume) { return volume >= 0.0f ? (volume <= 1.0f ? volume : 1.0f) : 0.0f; }

// alGetString needs a context; these texts do not.
const char* alErrorText(ALenum code) {
    switch (code) {
    case AL_NO_ERROR: return "No Error";
    case AL_INVALID_NAME: return "Invalid Name";
    case AL_INVALID_ENUM: return "Invalid Enum";
    case AL_INVALID_VALUE: return "Invalid Value";
    case AL_INVALID_OPERATION: return "Invalid Operation";
    case AL_OUT_OF_MEMORY: return "Out of Memory";
    default: return "Unknown Error";
    }
}

const char* alText(ALenum name) {
    const ALchar* text = alGetString(name);
    return text ? text : "";
}

// Every one-shot and looping source in state `from` gets `change` (pause or play); errors are logged
// under `step`.
template <typename Change>
void changeSources(const std::map<ALuint, uint8_t>& oneShots, const std::set<ALuint>& looping, ALint from,
                   Change change, const char* step) {
    auto visit = [&](ALuint source) {
        const ALint state = sourceState(source);
        checkALError(step);
        // The test matters most for resuming: alSourcePlay on a source that is already playing or
        // has finished would start it again from the beginning.
        if (state == from) {
            change(source);
            checkALError(step);
        }
    };
    for (const auto& entry : oneShots) visit(entry.first);
    for (ALuint source : looping) visit(source);
}

ALenum wavFormat(int channels, int bits) {
    if (channels == 1) return bits == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
    return bits == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
}

}  // namespace

AudioManager::AudioManager() {
    // Stored values go through the same clamp as the setters: 1.5 becomes 1.0 and -0.2 becomes 0.
    // The master volume reaches OpenAL later, in initialize(), and new sources pick up the effect
    // volume.
    masterVolume_ = clampVolume(readPrefFloat(kMasterVolumeKey, 1.0f));
    musicVolume_ = clampVolume(readPrefFloat(kMusicVolumeKey, 1.0f));
    effectVolume_ = clampVolume(readPrefFloat(kEffectVolumeKey, 1.0f));
    music_.setGain(musicVolume_);
    addEventHandler(EVENT_TYPE_FRAME_ENTER, this);
    addEventHandler(EVENT_TYPE_STAGE_ACTIVATE, this);
    addEventHandler(EVENT_TYPE_STAGE_DEACTIVATE, this);
}

AudioManager::~AudioManager() {
    // Order matters: sources go first because OpenAL refuses to delete a buffer that is still
    // attached to one, and the device closes last because these calls need its context.
    stopAllSounds();
    music_.stopMusic();
    for (const auto& entry : sounds_) alDeleteBuffers(1, &entry.second);
    sounds_.clear();
    removeEventHandler(EVENT_TYPE_STAGE_ACTIVATE, this);
    removeEventHandler(EVENT_TYPE_STAGE_DEACTIVATE, this);
    removeEventHandler(EVENT_TYPE_FRAME_ENTER, this);
    closeDevice();
}

void AudioManager::closeDevice() {
    if (context_) {
        // A current context cannot be destroyed, so it is released first. The device follows its
        // context, as alcCloseDevice fails while a context is left on it.
        if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        context_ = nullptr;
    }
    if (device_) {
        if (!alcCloseDevice(device_))
            logFormat("[ERROR] in ( %s ). Failed to close the OpenAL Device.", "Zem::AudioManager::~AudioManager");
        device_ = nullptr;
    }
}

void AudioManager::openDeviceAhead() {
    if (openedAhead.done) return;
    openedAhead.done = true;
    openedAhead.device = alcOpenDevice("DirectSound3D");
    // Noted before the fallback below fills the same pointer and hides that the first open failed.
    openedAhead.directSoundFailed = !openedAhead.device;
    if (!openedAhead.device) openedAhead.device = alcOpenDevice(nullptr);
    if (openedAhead.device) openedAhead.context = alcCreateContext(openedAhead.device, nullptr);
}

bool AudioManager::initialize() {
    // Taking the struct and resetting it hands the device and context over to this manager, so a
    // later initialize() opens its own instead of reusing closed handles.
    const OpenedAhead ahead = std::exchange(openedAhead, OpenedAhead{});
    device_ = ahead.done ? ahead.device : alcOpenDevice("DirectSound3D");
    // Both routes log the same warning. After an early open that fell back, device_ already holds
    // the default device, or null if that failed too, so it is not opened a second time.
    if (ahead.done ? ahead.directSoundFailed : !device_) {
        logFormat("[WARN] ( %s ) : Failed to create an OpenAL Device based on DirectSound3D. Trying default...",
                  kInitStep);
        if (!ahead.done) device_ = alcOpenDevice(nullptr);
    }
    if (!device_) {
        logFormat("[ERROR] in ( %s ). Failed to create an OpenAL Device.", kInitStep);
        return false;
    }
    context_ = ahead.context ? ahead.context : alcCreateContext(device_, nullptr);
    if (!context_ || !alcMakeContextCurrent(context_)) {
        logFormat("( %s ): call to alcMakeContext() failed...", kInitStep);
        closeDevice();
        return false;
    }
    alcProcessContext(context_);
    if (alcGetError(device_) != ALC_NO_ERROR) {
        logFormat("( %s ): call to alcProcessContext() failed...", kInitStep);
        closeDevice();
        return false;
    }
    eaxPresent_ = alIsExtensionPresent("EAX2.0") == AL_TRUE;
    logFormat("[INFO] : AL_VENDOR: ( %s ).", alText(AL_VENDOR));
    logFormat("[INFO] : AL_RENDERER: ( %s ).", alText(AL_RENDERER));
    logFormat("[INFO] : AL_VERSION: ( %s ).", alText(AL_VERSION));
    logFormat("[INFO] : AL_EXTENSIONS: ( %s ).", alText(AL_EXTENSIONS));

    // OpenAL keeps an error until it is read, so an old one is cleared here; otherwise the loop
    // would blame it on alListenerfv.
    alGetError();
    const std::pair<ALenum, const ALfloat*> listener[] = {
        {AL_POSITION, listenerPosition_}, {AL_VELOCITY, listenerVelocity_}, {AL_ORIENTATION, listenerOrientation_}};
    for (const auto& [parameter, values] : listener) {
        alListenerfv(parameter, values);
        if (alGetError() != AL_NO_ERROR) {
            logFormat("( %s ) call to alListenerfv() failed.", kInitStep);
            closeDevice();
            return false;
        }
    }
    // The constructor only stored this volume; with a current context it can be applied. The same
    // value is also written back to the preferences.
    setMasterVolume(masterVolume_);
    // Set after the last step that can fail, so an early return leaves these flags untouched.
    active_ = true;
    musicAllowed_ = true;
    soundsAllowed_ = true;
    return true;
}

ALuint AudioManager::createSound(const std::string& name) {
    const std::string path = joinPath(appState().mediaDir, name);
    const auto found = sounds_.find(path);
    if (found != sounds_.end()) return found->second;
    const ALuint buffer = loadWAVFile(path);
    // A failure is not stored, so the next call for this name tries the file again.
    if (buffer != 0) sounds_.emplace(path, buffer);
    return buffer;
}

ALuint AudioManager::loadWAVFile(const std::string& path) {
    // The buffer is made before the file is read, so when OpenAL cannot give one the file is not
    // opened at all.
    const ALuint buffer = createOpenALbuffer();
    if (buffer == 0) return 0;
    WavSound sound;
    if (!readWAVFile(path, sound) ||
        !fillOpenALBuffer(buffer, wavFormat(sound.channels, sound.bitsPerSample), sound.data, sound.sampleRate)) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    return buffer;
}

ALuint AudioManager::createOpenALbuffer() {
    constexpr const char* step = "Zem::AudioManager::createOpenALbuffer";
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) {
        logFormat("( %s ): call to alGenBuffers failed...", step);
        return 0;
    }
    if (buffer == 0) {
        logFormat("( %s ): initialising buffer failed...", step);
        return 0;
    }
    if (!alIsBuffer(buffer)) {
        logFormat("( %s ): buffer type check failed...", step);
        return 0;
    }
    return buffer;
}

bool AudioManager::fillOpenALBuffer(ALuint buffer, ALenum format, const std::vector<uint8_t>& data, int rate) {
    // OpenAL takes whole sample frames only; a cut last frame is dropped.
    const int frameBytes = (format == AL_FORMAT_MONO8) ? 1 : (format == AL_FORMAT_STEREO16) ? 4 : 2;
    // With 16-bit stereo, 1003 bytes leave 1003 % 4 = 3 over, so 1000 bytes (250 frames) are
    // uploaded.
    const size_t size = data.size() - data.size() % frameBytes;
    alGetError();
    alBufferData(buffer, format, data.data(), static_cast<ALsizei>(size), rate);
    if (alGetError() != AL_NO_ERROR) {
        logFormat("( %s ): call to alBufferData failed.", "Zem::AudioManager::fillOpenALBuffer");
        return false;
    }
    return true;
}

ALuint AudioManager::createOpenALSource() {
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    const ALenum error = alGetError();
    if (error != AL_NO_ERROR) {
        logFormat("alGenSources 1 : ( %s ).", alErrorText(error));
        return 0;
    }
    alSourcefv(source, AL_POSITION, sourcePosition_);
    alSourcefv(source, AL_VELOCITY, sourceVelocity_);
    if (alGetError() != AL_NO_ERROR) {
        logFormat("( %s ) call to alSourcefv() failed.", "Zem::AudioManager::createOpenALSource");
        alDeleteSources(1, &source);
        return 0;
    }
    // With a zero position relative to the listener, the source sits at the listener's own place,
    // so effects are not weakened by distance.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    setSourceGain(source, effectVolume_);
    return source;
}

void AudioManager::setSourceGain(ALuint source, float gain) {
    alGetError();
    alSourcef(source, AL_GAIN, gain);
    if (alGetError() != AL_NO_ERROR)
        logFormat("( %s ) call to alSourcef() failed.", "Zem::AudioManager::setSourceGain");
}

// The id returned is the OpenAL source name, which is also the value sent with
// EVENT_TYPE_SOUND_PLAYED. A failure after the source was made deletes it again.
ALuint AudioManager::playSound(ALuint buffer, bool loop, bool notify) {
    constexpr const char* step = "Zem::AudioManager::playSound";
    // Buffer 0 is a sound that failed to load. OpenAL would accept it and "play" silence that
    // ends at once, so the caller would get a play id and an end-of-sound event for nothing.
    if (buffer == 0) {
        logFormat("( %s ) No sound to play: buffer 0 (the sound failed to load)", step);
        return 0;
    }
    const ALuint source = createOpenALSource();
    if (source == 0) return 0;
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    const ALenum attachError = alGetError();
    if (attachError != AL_NO_ERROR) {
        logFormat("( %s ) Failed to attach a buffer ( %d ) to a source ( %d ) ( %d )", step, static_cast<int>(buffer),
                  static_cast<int>(source), static_cast<int>(attachError));
        alDeleteSources(1, &source);
        return 0;
    }
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    if (!checkALError(step)) {
        alDeleteSources(1, &source);
        return 0;
    }
    // The container decides the source's later life: frameEnter() collects from the one-shot map,
    // while stopSound() looks in the looping set. For a loop notify is not kept, as a loop does
    // not end by itself.
    if (loop)
        loopingSources_.insert(source);
    else
        oneShotSources_[source] = notify ? 1 : 0;
    alSourcePlay(source);
    const ALenum playError = alGetError();
    if (playError != AL_NO_ERROR) {
        logFormat("[ERROR] : alSourcePlay : ( %s ) in ( %s ).", alErrorText(playError), step);
        // Forgotten at once, so a failed play never reports its end.
        loopingSources_.erase(source);
        oneShotSources_.erase(source);
        alDeleteSources(1, &source);
        return 0;
    }
    return source;
}

void AudioManager::stopSound(ALuint source) {
    // erase() doubles as the test: a one-shot id, 0 or a loop stopped earlier removes nothing, so
    // no source is stopped or deleted.
    if (loopingSources_.erase(source) > 0) {
        alSourceStop(source);
        alDeleteSources(1, &source);
    }
    checkALError("Zem::AudioManager::stopSound");
}

void AudioManager::stopSources(std::map<ALuint, uint8_t>& sources, bool notify) {
    // Handlers of the events may play new sounds: they go into the emptied map.
    std::map<ALuint, uint8_t> stopping;
    stopping.swap(sources);
    for (const auto& entry : stopping) {
        alSourceStop(entry.first);
        alDeleteSources(1, &entry.first);
    }
    checkALError("Zem::AudioManager::stopSources");
    if (!notify) return;
    for (const auto& entry : stopping) {
        if (!entry.second) continue;
        SoundPlayedData played{static_cast<int32_t>(entry.first)};
        sendEvent(EVENT_TYPE_SOUND_PLAYED, &played);
    }
}

void AudioManager::stopSources(std::set<ALuint>& sources) {
    for (ALuint source : sources) {
        alSourceStop(source);
        alDeleteSources(1, &source);
    }
    sources.clear();
    checkALError("Zem::AudioManager::stopSources");
}

void AudioManager::stopAllSounds() {
    stopSources(oneShotSources_, false);
    stopSources(loopingSources_);
}

void AudioManager::setMasterVolume(float volume) {
    masterVolume_ = clampVolume(volume);
    writePrefFloat(kMasterVolumeKey, masterVolume_);
    alGetError();
    // Listener gain scales every source, so effects and music need no update of their own: master
    // 0.5 with effect 0.4 is heard at 0.2.
    alListenerf(AL_GAIN, masterVolume_);
    const ALenum error = alGetError();
    if (error != AL_NO_ERROR)
        logFormat("( %s ) call to alListenerf() failed: %d", "Zem::AudioManager::setMasterVolume",
                  static_cast<int>(error));
}

void AudioManager::setMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    writePrefFloat(kMusicVolumeKey, musicVolume_);
    music_.setGain(musicVolume_);
}

void AudioManager::setEffectVolume(float volume) {
    effectVolume_ = clampVolume(volume);
    writePrefFloat(kEffectVolumeKey, effectVolume_);
    // New sources read effectVolume_ when they are created; those already in use have to be
    // changed here.
    for (const auto& entry : oneShotSources_) setSourceGain(entry.first, effectVolume_);
    for (ALuint source : loopingSources_) setSourceGain(source, effectVolume_);
}

void AudioManager::soundsOff() {
    _pauseSounds();
    soundsAllowed_ = false;
}

void AudioManager::soundsOn() {
    soundsAllowed_ = true;
    // While the stage is inactive just the flag changes, and the next activation resumes the
    // sounds.
    if (active_) _resumeSounds();
}

void AudioManager::musicOff() {
    music_.pauseMusicStream();
    musicAllowed_ = false;
}

void AudioManager::musicOn() {
    musicAllowed_ = true;
    if (active_) music_.resumeMusicStream();
}

void AudioManager::_pauseSounds() {
    changeSources(oneShotSources_, loopingSources_, AL_PLAYING, alSourcePause, "Zem::AudioManager::_pauseSounds");
}

void AudioManager::_resumeSounds() {
    changeSources(oneShotSources_, loopingSources_, AL_PAUSED, alSourcePlay, "Zem::AudioManager::_resumeSounds");
}

void AudioManager::frameEnter() {
    // All finished sources are deleted before the first event goes out, so a handler that plays
    // or stops sounds cannot meet (or be handed a reused name of) a source still being collected.
    finished_.clear();
    // Erasing in this loop would invalidate its iterator, so finished sources are listed first.
    // Paused ones report AL_PAUSED and are kept.
    for (const auto& entry : oneShotSources_) {
        const ALint state = sourceState(entry.first);
        checkALError("Zem::AudioManager::onEvent");
        if (state == AL_STOPPED) finished_.push_back(entry.first);
    }
    if (finished_.empty()) return;
    // A local list, so nothing a handler does to the members can disturb the event loop below.
    std::vector<int32_t> toNotify;
    for (ALuint source : finished_) {
        const auto found = oneShotSources_.find(source);
        if (found->second) toNotify.push_back(static_cast<int32_t>(source));
        oneShotSources_.erase(found);
        alDeleteSources(1, &source);
    }
    for (int32_t name : toNotify) {
        SoundPlayedData played{name};
        sendEvent(EVENT_TYPE_SOUND_PLAYED, &played);
    }
}

bool AudioManager::onEvent(int32_t eventId, void*) {
    switch (eventId) {
    case EVENT_TYPE_FRAME_ENTER: frameEnter(); break;
    case EVENT_TYPE_STAGE_DEACTIVATE:
        // The stage's hold leaves musicAllowed_ and soundsAllowed_ as the game set them. After
        // soundsOff(), a deactivate and activate pair resumes allowed music but leaves the effects
        // paused until soundsOn().
        active_ = false;
        music_.pauseMusicStream();
        _pauseSounds();
        break;
    case EVENT_TYPE_STAGE_ACTIVATE:
        active_ = true;
        if (musicAllowed_) music_.resumeMusicStream();
        if (soundsAllowed_) _resumeSounds();
        break;
    default: break;
    }
    return false;
}

}  // namespace Zem
