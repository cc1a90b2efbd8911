// The generators' PNG writer, read back with zlib, and the generators failing on a failed write.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../../tools/png_writer.h"
#include "support/test_support.h"

namespace {

uint32_t be32(const std::string& s, size_t at) {
    return uint32_t(uint8_t(s[at])) << 24 | uint32_t(uint8_t(s[at + 1])) << 16 | uint32_t(uint8_t(s[at + 2])) << 8 |
           uint32_t(uint8_t(s[at + 3]));
}

struct DecodedPng {
    uint32_t width = 0, height = 0;
    int colourType = -1;
    std::vector<uint8_t> raw;  // the inflated image data: filter bytes and pixels
};

// Walks the chunks, checking each CRC, and inflates the image data.
DecodedPng decode(const std::string& file) {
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
    png.raw.resize(idat.size() + 1);
    uLongf size = png.raw.size();
    EXPECT_EQ(uncompress(png.raw.data(), &size, reinterpret_cast<const Bytef*>(idat.data()), idat.size()), Z_OK);
    png.raw.resize(size);
    return png;
}

// Pixels where every byte depends on its position, so a shifted or lost byte shows.
std::vector<uint8_t> pattern(size_t size) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 251);
    return bytes;
}

TEST(PngWriter, WritesPicturesThatReadBackToTheirPixels) {
    struct Case {
        int width, height;
        PngWriter::Channels channels;
    };
    // Stored blocks hold 65535 bytes: image data of one byte, of exactly one block, of one more
    // than a block and of several blocks.
    const Case cases[] = {{1, 1, PngWriter::Channels::rgba},    {5461, 3, PngWriter::Channels::rgba},
                          {1456, 15, PngWriter::Channels::rgb}, {21845, 1, PngWriter::Channels::rgb},
                          {300, 200, PngWriter::Channels::rgba}, {7, 3, PngWriter::Channels::rgb}};
    ZemTest::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const size_t channels = static_cast<size_t>(c.channels);
        const std::vector<uint8_t> pixels = pattern(size_t(c.width) * c.height * channels);
        const std::string path = dir.file("picture.png");
        ASSERT_TRUE(PngWriter::writePng(path, c.width, c.height, c.channels, pixels));
        const DecodedPng png = decode(ZemTest::readFile(path));
        EXPECT_EQ(png.width, uint32_t(c.width));
        EXPECT_EQ(png.height, uint32_t(c.height));
        EXPECT_EQ(png.colourType, c.channels == PngWriter::Channels::rgba ? 6 : 2);
        std::vector<uint8_t> expected;
        for (int y = 0; y < c.height; ++y) {
            expected.push_back(0);
            const auto row = pixels.begin() + static_cast<std::ptrdiff_t>(y * c.width * channels);
            expected.insert(expected.end(), row, row + static_cast<std::ptrdiff_t>(c.width * channels));
        }
        EXPECT_EQ(png.raw, expected);
    }
}

TEST(PngWriter, RgbaImageStoresClippedChannelsAtTheirOwnPrecision) {
    PngWriter::RgbaImage image(2, 2);
    image.set(1, 0, 1.5, -0.25, 0.5, 1.0);
    image.set(0, 1, 0.2f, 0.4f, 0.6f, 0.8f);
    const std::vector<uint8_t> expected = {0, 0, 0, 0, 255, 0, 128, 255, 51, 102, 153, 204, 0, 0, 0, 0};
    EXPECT_EQ(image.rgba, expected);
    // This float times 255 rounds to 128.5 in float arithmetic but stays just below it in double.
    const float f = 0.503921568f;
    EXPECT_EQ(PngWriter::toByte(f), 129);
    EXPECT_EQ(PngWriter::toByte(static_cast<double>(f)), 128);

    ZemTest::TempDir dir;
    ASSERT_TRUE(PngWriter::writePng(dir.file("image.png"), image));
    const DecodedPng png = decode(ZemTest::readFile(dir.file("image.png")));
    EXPECT_EQ(png.colourType, 6);
    EXPECT_EQ(png.raw, (std::vector<uint8_t>{0, 0, 0, 0, 0, 255, 0, 128, 255, 0, 51, 102, 153, 204, 0, 0, 0, 0}));
}

TEST(PngWriter, FailsWhenThePictureCannotBeWritten) {
    ZemTest::TempDir dir;
    const PngWriter::RgbaImage image(4, 4);
    EXPECT_FALSE(PngWriter::writePng(dir.file("missing/image.png"), image));
    // The device takes the open but refuses the data.
    EXPECT_FALSE(PngWriter::writePng("/dev/full", image));
    // Pixels that do not make the picture: nothing is written.
    EXPECT_FALSE(PngWriter::writePng(dir.file("short.png"), 4, 4, PngWriter::Channels::rgb, std::vector<uint8_t>(47)));
    EXPECT_FALSE(PngWriter::writePng(dir.file("empty.png"), PngWriter::RgbaImage(0, 3)));
    EXPECT_FALSE(PngWriter::writePng(dir.file("negative.png"), PngWriter::RgbaImage(-2, 3)));
    EXPECT_FALSE(std::filesystem::exists(dir.file("negative.png")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("short.png")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("empty.png")));
}

// Each generator stops with a failure when one of its files cannot be written (here a folder
// stands where the file goes).
TEST(MediaGenerators, FailWhenAFileCannotBeWritten) {
    struct Case {
        const char* generator;
        const char* blocked;
    };
    const Case cases[] = {{"gen_gui", "gui/menu_frame.png"},        {"gen_gui", "cursor.png"},
                          {"gen_splash", "splash/splash.png"},      {"gen_level_art", "level/level_items.png"},
                          {"gen_level_art", "level/level_coin.wav"}, {"gen_sprites", "sprites/sprite_coin.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.generator) + " " + c.blocked);
        ZemTest::TempDir media;
        std::filesystem::create_directories(media.file(c.blocked));
        const std::string errors = media.file("errors.txt");
        const std::string command = std::string(ZEM_BINARY_DIR) + "/tools/" + c.generator + " '" + media.path() +
                                    "' 2> '" + errors + "'";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_NE(ZemTest::readFile(errors).find(c.blocked), std::string::npos) << ZemTest::readFile(errors);
    }
}

TEST(MediaGenerators, RefuseAWrongCommandLine) {
    for (const char* generator : {"gen_gui", "gen_splash", "gen_level_art", "gen_sprites"}) {
        const std::string command = std::string(ZEM_BINARY_DIR) + "/tools/" + generator + " 2> /dev/null";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 2) << generator;
    }
}

}  // namespace
