// PNG files for the picture generators: 8-bit RGBA or RGB, rows unfiltered in one zlib stream
// (compressed: the flat colours of generated pictures shrink to a fraction). Header-only: each
// generator is its own program.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <zlib.h>

#include "media_output.h"

namespace PngWriter {

// A channel value 0..1 (clipped) as a byte. The scaling is done in the value's own type: a float
// and a double of the same value can round to different bytes.
template <typename T>
inline uint8_t toByte(T value) {
    return static_cast<uint8_t>(std::lround(std::clamp(value, T(0), T(1)) * T(255)));
}

// Straight (not premultiplied) RGBA pixels, row by row from the top, all transparent at first.
// A size that is not positive leaves no pixels (and writePng refuses the image).
struct RgbaImage {
    int width, height;
    std::vector<uint8_t> rgba;

    RgbaImage(int w, int h)
        : width(w), height(h), rgba(w > 0 && h > 0 ? static_cast<size_t>(w) * static_cast<size_t>(h) * 4 : 0, 0) {}

    void set(int x, int y, float r, float g, float b, float a) {
        put(x, y, toByte(r), toByte(g), toByte(b), toByte(a));
    }
    void set(int x, int y, double r, double g, double b, double a) {
        put(x, y, toByte(r), toByte(g), toByte(b), toByte(a));
    }

private:
    void put(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
        uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        p[0] = r;
        p[1] = g;
        p[2] = b;
        p[3] = a;
    }
};

enum class Channels { rgb = 3, rgba = 4 };

namespace detail {

inline void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

inline void chunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
    put32(png, static_cast<uint32_t>(data.size()));
    const size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    put32(png, static_cast<uint32_t>(::crc32(0, png.data() + start, static_cast<uInt>(png.size() - start))));
}

// The zlib stream of `raw`; empty if zlib fails.
inline std::vector<uint8_t> zlibStream(const std::vector<uint8_t>& raw) {
    uLongf size = compressBound(raw.size());
    std::vector<uint8_t> z(size);
    if (compress2(z.data(), &size, raw.data(), raw.size(), 6) != Z_OK) return {};
    z.resize(size);
    return z;
}

}  // namespace detail

// The PNG file of width x height pixels (rows from the top, without padding); empty when the
// sizes are not positive or do not match the pixels.
inline std::vector<uint8_t> encodePng(int width, int height, Channels channels, const std::vector<uint8_t>& pixels) {
    const size_t rowBytes = static_cast<size_t>(width) * static_cast<size_t>(channels);
    if (width <= 0 || height <= 0 || pixels.size() != rowBytes * static_cast<size_t>(height)) return {};
    std::vector<uint8_t> raw;  // each row: filter byte 0 (none), then the pixels
    raw.reserve((rowBytes + 1) * static_cast<size_t>(height));
    for (size_t y = 0; y < static_cast<size_t>(height); ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), pixels.begin() + static_cast<std::ptrdiff_t>(y * rowBytes),
                   pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * rowBytes));
    }
    std::vector<uint8_t> header;
    detail::put32(header, static_cast<uint32_t>(width));
    detail::put32(header, static_cast<uint32_t>(height));
    // 8 bits per channel, colour type, deflate, adaptive filtering, no interlace
    header.insert(header.end(), {8, static_cast<uint8_t>(channels == Channels::rgba ? 6 : 2), 0, 0, 0});
    const std::vector<uint8_t> data = detail::zlibStream(raw);
    if (data.empty()) return {};
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    detail::chunk(png, "IHDR", header);
    detail::chunk(png, "IDAT", data);
    detail::chunk(png, "IEND", {});
    return png;
}

// Writes the pixels as a PNG file; false, reported on stderr, when they do not make a picture or
// the file cannot be written.
inline bool writePng(const std::string& path, int width, int height, Channels channels,
                     const std::vector<uint8_t>& pixels) {
    const std::vector<uint8_t> png = encodePng(width, height, channels, pixels);
    if (png.empty()) {
        std::fprintf(stderr, "%s: %zu bytes are no %d x %d picture of %d channels\n", path.c_str(), pixels.size(),
                     width, height, static_cast<int>(channels));
        return false;
    }
    std::FILE* file = MediaOutput::openFile(path);
    if (!file) return false;
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    return MediaOutput::closeFile(file, path, written);
}

inline bool writePng(const std::string& path, const RgbaImage& image) {
    return writePng(path, image.width, image.height, Channels::rgba, image.rgba);
}

}  // namespace PngWriter
