// Reads back the PNG files the generators write (unfiltered rows in one zlib stream), checking
// the chunks on the way; `raw` holds what the stream inflates to.
#pragma once

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace PngReading {

inline uint32_t be32(const std::string& s, size_t at) {
    return uint32_t(uint8_t(s[at])) << 24 | uint32_t(uint8_t(s[at + 1])) << 16 | uint32_t(uint8_t(s[at + 2])) << 8 |
           uint32_t(uint8_t(s[at + 3]));
}

struct DecodedPng {
    uint32_t width = 0, height = 0;
    int colourType = -1;
    std::vector<uint8_t> raw;  // the inflated image data: filter bytes and pixels
};

// Walks the chunks, checking each CRC, and inflates the image data.
inline DecodedPng decode(const std::string& file) {
    DecodedPng png;
    const std::string signature = "\x89PNG\r\n\x1a\n";
    EXPECT_EQ(file.substr(0, 8), signature);
    std::string idat;
    std::vector<std::string> types;
    for (size_t at = 8; at + 12 <= file.size();) {
        const uint32_t length = be32(file, at);
        const std::string type = file.substr(at + 4, 4);
        EXPECT_LE(at + 12 + length, file.size()) << type;
        const auto* body = reinterpret_cast<const Bytef*>(file.data() + at + 4);
        EXPECT_EQ(be32(file, at + 8 + length), uint32_t(crc32(0, body, 4 + length))) << type;
        const std::string data = file.substr(at + 8, length);
        if (type == "IHDR") {
            EXPECT_EQ(length, 13u);
            png.width = be32(data, 0);
            png.height = be32(data, 4);
            EXPECT_EQ(data[8], 8);  // bits per channel
            png.colourType = data[9];
            EXPECT_EQ(data.substr(10), std::string(3, '\0'));
        }
        if (type == "IDAT") idat += data;
        types.push_back(type);
        at += 12 + length;
    }
    EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    const size_t channels = png.colourType == 6 ? 4 : 3;
    png.raw.resize((png.width * channels + 1) * png.height + 1);  // one byte more shows a longer stream
    uLongf size = png.raw.size();
    EXPECT_EQ(uncompress(png.raw.data(), &size, reinterpret_cast<const Bytef*>(idat.data()), idat.size()), Z_OK);
    png.raw.resize(size);
    return png;
}

// The RGBA bytes of the pixel at (x, y) of a decoded 8-bit RGBA picture.
inline const uint8_t* rgbaAt(const DecodedPng& png, uint32_t x, uint32_t y) {
    return &png.raw[y * (png.width * 4 + 1) + 1 + x * 4];
}

}  // namespace PngReading
