#pragma once
// Reader of RIFF/WAVE PCM sound files (8 or 16 bits, mono or stereo, at most 44100 Hz).
// The file is outside input: every size is checked against what is left before it is used.
// Problems are logged with the step that found them and the path.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Zem {

struct WavSound {
    int channels = 0;           // 1 or 2
    int bitsPerSample = 0;      // 8 or 16
    int sampleRate = 0;         // above 0, at most 44100
    std::vector<uint8_t> data;  // the samples of the "data" chunk, as stored
};

// Largest "data" chunk accepted.
constexpr uint32_t kMaxWavDataBytes = 33554432;

// Where the reader takes its bytes from.
class WavByteSource {
public:
    virtual ~WavByteSource() = default;
    // Copies up to size bytes; returns how many were copied.
    virtual size_t read(void* out, size_t size) = 0;
    // Moves forward; false when the position cannot be moved.
    virtual bool skip(uint32_t size) = 0;
};

// Parses a whole file from the source. path only names the file in messages.
// On failure out holds no samples.
bool readWAV(WavByteSource& source, const std::string& path, WavSound& out);

// Opens the file (slashes converted) and parses it.
bool readWAVFile(const std::string& path, WavSound& out);

// Parses bytes held in memory (for tests and fuzzing).
bool readWAVMemory(const uint8_t* bytes, size_t size, const std::string& name, WavSound& out);

}  // namespace Zem
