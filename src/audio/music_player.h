#pragma once
// Background music: one Ogg Vorbis file at a time, always looped, decoded on its own thread into
// three OpenAL buffers that circulate on one source.
//
// Threads: the main thread starts and stops the music and sends pause and resume requests; the
// music thread owns the source, the buffers and the Ogg stream while it runs, and holds the
// mutex except while it waits, so a request is taken only while the thread waits. The main
// thread touches the source outside the mutex only to set its gain and to test it, and creates
// and deletes it only while no thread exists.
#include <AL/al.h>
#include <vorbis/vorbisfile.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace Zem {

class MusicPlayer {
public:
    static constexpr int kBufferCount = 3;
    static constexpr int kBufferBytes = 32768;

    MusicPlayer() = default;
    ~MusicPlayer();
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    // name is below the media folder. Without force, the name already playing is left alone.
    bool playMusic(const std::string& name, bool force);
    // Ends the thread (waiting for it) and releases the source, the buffers and the file.
    void stopMusic();
    // Requests for the running thread; ignored when no music runs.
    void pauseMusicStream();
    void resumeMusicStream();

    // Gain of the music source, kept for the next music too.
    void setGain(float gain);
    // Set up, playing or paused.
    bool isMusicPlaying() const { return musicSource_ != 0; }
    const std::string& currentMusic() const { return currentMusic_; }
    // The OpenAL source of the current music, 0 without music (for diagnostics and tests).
    ALuint musicSource() const { return musicSource_; }
    ALuint musicBuffer(int index) const { return musicBuffers_[index]; }

private:
    friend class MusicThread;

    void initMusic();
    bool openMusicFile(const std::string& name);
    void shutdownMusic();

    // Music thread only (or while no thread exists), with the mutex held.
    void threadMain();
    void requeueMusicBuffers();
    bool updateMusic();
    void unqueueMusicBuffers();
    bool streamBuffer(ALuint buffer);

    ALuint musicSource_ = 0;
    ALuint musicBuffers_[kBufferCount] = {};
    OggVorbis_File oggStream_{};
    bool oggOpen_ = false;
    ALenum musicFormat_ = AL_FORMAT_STEREO16;
    int musicRate_ = 0;
    float gain_ = 1.0f;

    std::thread musicThread_;
    std::mutex musicMutex_;
    std::condition_variable musicCondition_;
    bool stopRequested_ = true;
    bool pauseRequested_ = false;
    bool resumeRequested_ = false;

    std::string currentMusic_;
};

}  // namespace Zem
