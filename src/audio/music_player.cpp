/*
 * Streams one looping Ogg Vorbis file through a few OpenAL buffers on a thread of its own.
 * playMusic() clears the old music, creates the source and buffers, opens the file and starts the
 * thread, which fills the queue and then polls to refill played buffers. Stop, pause and resume
 * travel as flags under musicMutex_, with musicCondition_ waking the thread early. stopMusic()
 * joins the thread before it frees what the thread uses.
 */
#include "audio/music_player.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "audio/al_source.h"
#include "audio/audio_errors.h"
#include "base/app_state.h"
#include "base/log.h"
#include "base/paths.h"
#include "platform/file_system.h"

namespace Zem {

// The body of the music thread.
class MusicThread {
public:
    explicit MusicThread(MusicPlayer* player) : player_(player) {}
    void operator()() { player_->threadMain(); }

private:
    // Not owned. The player outlives the thread because its destructor joins it.
    MusicPlayer* player_;
};

namespace {
constexpr const char* kThreadStep = "Zem::AudioManager::MusicThread::operator ()";
// Shorter than one buffer lasts at common rates: 32768 bytes of 44.1 kHz 16-bit stereo (176400
// bytes per second) play for about 186 ms, three buffers for about 557 ms. A much longer period
// could let the queue run dry between polls.
constexpr auto kPollPeriod = std::chrono::milliseconds(100);
}  // namespace

// Destroying a std::thread that is still joinable ends the program, so the join in stopMusic() has
// to happen first.
MusicPlayer::~MusicPlayer() { stopMusic(); }

bool MusicPlayer::playMusic(const std::string& name, bool force) {
    if (!force && name == currentMusic_) return true;
    stopMusic();
    initMusic();
    if (!openMusicFile(name)) {
        stopMusic();
        return false;
    }
    if (musicSource_ == 0) {
        // No OpenAL context: there is nothing the thread could play on.
        logFormat("ERROR: Unable to play music file <%s> (no audio device)", name.c_str());
        stopMusic();
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(musicMutex_);
        // stopMusic() above left this flag set; unless it is cleared before the thread starts, the
        // thread would leave its loop at once.
        stopRequested_ = false;
        pauseRequested_ = false;
        resumeRequested_ = false;
    }
    musicThread_ = std::thread(MusicThread(this));
    // Set last, so a failed start leaves no name behind and the same music can be tried again
    // without force.
    currentMusic_ = name;
    return true;
}

void MusicPlayer::stopMusic() {
    currentMusic_.clear();
    {
        std::lock_guard<std::mutex> lock(musicMutex_);
        // Under the mutex, the thread is either already waiting or will see the flag before it
        // waits. The inner scope ends before join(), because the thread needs the mutex to wake up
        // and finish.
        stopRequested_ = true;
        musicCondition_.notify_all();
    }
    if (musicThread_.joinable()) musicThread_.join();
    shutdownMusic();
}

void MusicPlayer::pauseMusicStream() {
    std::lock_guard<std::mutex> lock(musicMutex_);
    // stopRequested_ stays true while no music runs, so it also serves as that test.
    if (stopRequested_) return;
    pauseRequested_ = true;
    // Each request cancels the opposite one, so the latest wins and the two flags are not both
    // set.
    resumeRequested_ = false;
    musicCondition_.notify_all();
}

void MusicPlayer::resumeMusicStream() {
    std::lock_guard<std::mutex> lock(musicMutex_);
    if (stopRequested_) return;
    pauseRequested_ = false;
    resumeRequested_ = true;
    musicCondition_.notify_all();
}

void MusicPlayer::setGain(float gain) {
    gain_ = gain;
    if (musicSource_ != 0) alSourcef(musicSource_, AL_GAIN, gain);
}

void MusicPlayer::initMusic() {
    currentMusic_.clear();
    const ALfloat zero[3] = {0.0f, 0.0f, 0.0f};
    alGenSources(1, &musicSource_);
    alGenBuffers(kBufferCount, musicBuffers_);
    if (musicSource_ != 0) {
        alSourcefv(musicSource_, AL_POSITION, zero);
        alSourcefv(musicSource_, AL_VELOCITY, zero);
        alSourcefv(musicSource_, AL_DIRECTION, zero);
        alSourcef(musicSource_, AL_ROLLOFF_FACTOR, 0.0f);
        alSourcei(musicSource_, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(musicSource_, AL_GAIN, gain_);
    }
    checkALError("Zem::AudioManager::initMusic");
}

bool MusicPlayer::openMusicFile(const std::string& name) {
    const std::string path = convertSlashes(joinPath(appState().mediaDir, name));
    FILE* file = Platform::openFile(path, "rb");
    if (!file) {
        logFormat("ERROR: Unable to open music file <%s> (%s)", name.c_str(), std::strerror(errno));
        return false;
    }
    const int result = ov_open_callbacks(file, &oggStream_, nullptr, 0, OV_CALLBACKS_DEFAULT);
    if (result < 0) {
        std::fclose(file);  // not taken over by a failed open
        logFormat("ERROR: Unable to open ogg music file <%s> (%s)", name.c_str(), oggErrorText(result));
        return false;
    }
    // The stream now owns the file: from here on ov_clear() in shutdownMusic() closes it, also
    // when a check below fails.
    oggOpen_ = true;
    const vorbis_info* info = ov_info(&oggStream_, -1);
    // Only mono and stereo layouts have a 16-bit OpenAL format here.
    if (!info || info->channels < 1 || info->channels > 2) {
        logFormat("ERROR: Unable to open ogg music file <%s> (%d channels not supported)", name.c_str(),
                  info ? info->channels : 0);
        return false;
    }
    // Only headers: nothing would ever play, yet the music would count as playing. (A stream that
    // cannot tell its length, a negative result, is left to the thread.)
    if (ov_pcm_total(&oggStream_, -1) == 0) {
        logFormat("ERROR: Unable to open ogg music file <%s> (the file holds no samples)", name.c_str());
        return false;
    }
    musicFormat_ = info->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    musicRate_ = static_cast<int>(info->rate);
    return true;
}

void MusicPlayer::shutdownMusic() {
    if (musicSource_ != 0) {
        checkALError();
        // The source goes first, since a buffer still queued on it cannot be deleted.
        alDeleteSources(1, &musicSource_);
        alDeleteBuffers(kBufferCount, musicBuffers_);
        checkALError("Zem::AudioManager::shutdownMusic");
        musicSource_ = 0;
        for (ALuint& buffer : musicBuffers_) buffer = 0;
    }
    if (oggOpen_) {
        ov_clear(&oggStream_);
        oggOpen_ = false;
    }
    oggStream_ = OggVorbis_File{};
}

void MusicPlayer::threadMain() {
    logMessage("**** Audio thread coming up");
    // Held from here on except inside the waits. Taking it before the first fill means a
    // request made right after playMusic waits for the thread instead of being lost.
    std::unique_lock<std::mutex> lock(musicMutex_);
    requeueMusicBuffers();
    while (!stopRequested_) {
        bool timedOut = false;
        // A request already pending skips the wait, since its notification may have come before
        // the thread was waiting. An early wake-up leaves timedOut false, so it does not trigger a
        // refill.
        if (!pauseRequested_ && !resumeRequested_)
            timedOut = musicCondition_.wait_for(lock, kPollPeriod) == std::cv_status::timeout;
        if (stopRequested_) break;
        if (pauseRequested_) {
            pauseRequested_ = false;
            if (sourceState(musicSource_) == AL_PLAYING) alSourcePause(musicSource_);
            checkALError(kThreadStep);
            // There is no timeout here, so updateMusic() does not run during a pause and cannot
            // restart a source that had run dry. The wait releases the mutex, which lets
            // resumeMusicStream() in.
            musicCondition_.wait(lock, [this] { return stopRequested_ || resumeRequested_; });
            if (stopRequested_) break;
        }
        if (resumeRequested_) {
            // alSourcePlay on a source that is still playing would jump back to the start of its
            // queue.
            if (sourceState(musicSource_) == AL_PAUSED) alSourcePlay(musicSource_);
            resumeRequested_ = false;
            checkALError(kThreadStep);
        }
        if (timedOut && musicSource_ != 0) updateMusic();
    }
    unqueueMusicBuffers();
}

void MusicPlayer::requeueMusicBuffers() {
    int queued = 0;
    for (ALuint buffer : musicBuffers_) {
        if (!streamBuffer(buffer)) break;
        alSourceQueueBuffers(musicSource_, 1, &buffer);
        ++queued;
    }
    if (queued == kBufferCount) alSourcePlay(musicSource_);
    checkALError("Zem::AudioManager::requeueMusicBuffers");
}

bool MusicPlayer::updateMusic() {
    constexpr const char* step = "Zem::AudioManager::updateMusic";
    const ALint state = sourceState(musicSource_);
    checkALError(step);
    if (state == AL_STOPPED) {
        // Ran out of queued data: build the queue again from the current stream position.
        unqueueMusicBuffers();
        requeueMusicBuffers();
        return true;
    }
    ALint processed = 0;
    alGetSourcei(musicSource_, AL_BUFFERS_PROCESSED, &processed);
    checkALError(step);
    bool queued = false;
    for (; processed > 0; --processed) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(musicSource_, 1, &buffer);
        checkALError(step);
        // A buffer that cannot be filled stays off the queue, but its name remains in
        // musicBuffers_, so the rebuild after the source runs dry can use it again.
        if (streamBuffer(buffer)) {
            alSourceQueueBuffers(musicSource_, 1, &buffer);
            // checkALError() stands on the left so that it runs for each buffer; behind an already
            // true queued it would be skipped.
            queued = checkALError(step) || queued;
        }
    }
    return queued;
}

void MusicPlayer::unqueueMusicBuffers() {
    constexpr const char* step = "Zem::AudioManager::unqueueMusicBuffers";
    // Stopping a playing or paused source marks its queued buffers as processed, and only
    // processed ones can be unqueued.
    alSourceStop(musicSource_);
    ALint queued = 0;
    alGetSourcei(musicSource_, AL_BUFFERS_QUEUED, &queued);
    checkALError(step);
    for (; queued > 0; --queued) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(musicSource_, 1, &buffer);
        checkALError(step);
    }
}

bool MusicPlayer::streamBuffer(ALuint buffer) {
    char data[kBufferBytes];
    int size = 0;
    bool rewound = false;
    // If the file decodes to 10000 bytes, the first fill reads them, gets 0 and stops short at
    // 10000. The next fill gets 0 with size 0, rewinds and reads the same 10000 again. Without
    // rewound, a stream that still gives nothing after the seek would loop forever.
    while (size < kBufferBytes) {
        int section = 0;
        const long result = ov_read(&oggStream_, data + size, kBufferBytes - size, 0, 2, 1, &section);
        if (result > 0) {
            size += static_cast<int>(result);
            continue;
        }
        if (result < 0) {
            logFormat("ERROR: Reading ogg stream %s", oggErrorText(static_cast<int>(result)));
            return false;
        }
        if (size > 0) break;  // end of the file: play what there is, the next fill starts over
        if (rewound) {
            logMessage("ERROR: Reading ogg stream: the file holds no samples");
            return false;
        }
        // Loop point: continue from the start at once, so all buffers stay in circulation.
        const int seek = ov_time_seek(&oggStream_, 0.0);
        if (seek != 0) {
            logFormat("ERROR: Rewinding ogg stream %s", oggErrorText(seek));
            return false;
        }
        rewound = true;
    }
    alBufferData(buffer, musicFormat_, data, size, musicRate_);
    checkALError("Zem::AudioManager::streamBuffer");
    return true;
}

}  // namespace Zem
