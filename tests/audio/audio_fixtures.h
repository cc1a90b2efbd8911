#pragma once
// Small sound files made by the tests themselves, and the output of OpenAL's wave back-end.
#include <cstdint>
#include <string>
#include <vector>

namespace AudioTest {

std::string le16(uint16_t value);
std::string le32(uint32_t value);

// A RIFF chunk: id, size (the body's length unless given), body, and a pad byte after an odd body.
std::string chunk(const std::string& id, const std::string& body, bool pad = true);
std::string chunkWithSize(const std::string& id, uint32_t size, const std::string& body);
// The 16 bytes of a format chunk.
std::string fmtBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits);
// "RIFF", the length (4 + body unless given), "WAVE", body.
std::string riff(const std::string& body);
std::string riffWithLength(uint32_t length, const std::string& body);
// A complete PCM file.
std::string pcmWav(uint16_t channels, uint32_t rate, uint16_t bits, const std::string& samples);

// 16-bit samples of a sine tone (amplitude 0..1 of full scale), the same on every channel.
std::vector<int16_t> sineSamples(double frequency, double seconds, int rate, int channels, double amplitude);
std::string sampleBytes(const std::vector<int16_t>& samples);

// Encodes interleaved samples as an Ogg Vorbis file.
std::string encodeOgg(const std::vector<int16_t>& samples, int channels, int rate);

// Routes OpenAL to the wave back-end writing to one file for this process (must run before
// OpenAL opens its first device). Returns that file's path.
const std::string& useWaveOutput();

// What the wave back-end wrote (16-bit interleaved, read after the device was closed).
struct WaveOutput {
    int channels = 0;
    int rate = 0;
    std::vector<int16_t> samples;
    size_t frames() const { return channels ? samples.size() / channels : 0; }
};
WaveOutput readWaveOutput(const std::string& path);

// Largest absolute sample value.
int peak(const std::vector<int16_t>& samples);
// Longest run of frames whose every channel stays at or below the threshold, counted between
// the first and the last frame above it.
size_t longestQuietRun(const WaveOutput& output, int threshold);

}  // namespace AudioTest
