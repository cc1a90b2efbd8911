// 16-bit PCM mono WAV files for the sound generators. Header-only: each generator is its own program.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "media_output.h"

namespace WavWriter {

// Writes the samples (full scale is -1..1; louder ones are clipped) as a mono file at `rate`
// frames per second; false, reported on stderr, when the file cannot be written.
inline bool writeMonoWav(const std::string& path, const std::vector<double>& samples, uint32_t rate) {
    std::vector<unsigned char> bytes;
    auto put16 = [&bytes](uint16_t value) {
        bytes.push_back(static_cast<unsigned char>(value & 0xff));
        bytes.push_back(static_cast<unsigned char>(value >> 8));
    };
    auto put32 = [&put16](uint32_t value) {
        put16(static_cast<uint16_t>(value & 0xffff));
        put16(static_cast<uint16_t>(value >> 16));
    };
    auto tag = [&bytes](const char* text) { bytes.insert(bytes.end(), text, text + 4); };

    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    tag("RIFF");
    put32(4 + 8 + 16 + 8 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);  // PCM
    put16(1);  // mono
    put32(rate);
    put32(rate * 2);  // bytes per second
    put16(2);         // bytes per frame
    put16(16);        // bits per sample
    tag("data");
    put32(dataBytes);
    for (double s : samples) {
        const double clipped = std::max(-1.0, std::min(1.0, s));
        put16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(clipped * 32767.0))));
    }

    std::FILE* file = MediaOutput::openFile(path);
    if (!file) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return MediaOutput::closeFile(file, path, written);
}

}  // namespace WavWriter
