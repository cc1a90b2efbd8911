// The generators' PNG writer, read back with zlib, and the generators failing on a failed write.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../../tools/png_writer.h"
#include "png_reading.h"
#include "support/test_files.h"

namespace {

using namespace PngReading;

// Pixels where every byte depends on its position, so a shifted or lost byte shows.
std::vector<uint8_t> pattern(size_t size) {
    std::vector<uint8_t> bytes(size);
    // Seven times the index alone would repeat every 256 bytes; the added i / 251 breaks that.
    // Byte 0 is 0, but byte 256 is 1792 + 1, which wraps to 1.
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 251);
    return bytes;
}

TEST(PngWriter, WritesPicturesThatReadBackToTheirPixels) {
    // The raw size is the height times one filter byte plus the row's pixels. 5461 x 3 RGBA gives
    // 3 * (1 + 21844) = 65535 and 1456 x 15 RGB gives the same, while 21845 x 1 RGB gives 65536,
    // so the cases sit on both sides of the largest 16-bit length.
    struct Case {
        int width, height;
        PngWriter::Channels channels;
    };
    // Image data of a few bytes to several times zlib's 64 KiB window, RGBA and RGB.
    const Case cases[] = {{1, 1, PngWriter::Channels::rgba},     {5461, 3, PngWriter::Channels::rgba},
                          {1456, 15, PngWriter::Channels::rgb},  {21845, 1, PngWriter::Channels::rgb},
                          {300, 200, PngWriter::Channels::rgba}, {7, 3, PngWriter::Channels::rgb}};
    ZemTest::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        // The enumerator's value doubles as the bytes per pixel, so it has to be 4 for rgba and 3
        // for rgb.
        const size_t channels = static_cast<size_t>(c.channels);
        const std::vector<uint8_t> pixels = pattern(size_t(c.width) * c.height * channels);
        // All cases write to the same path, so a small picture must fully replace a larger one;
        // leftover bytes would upset the chunk walk in decode.
        const std::string path = dir.file("picture.png");
        ASSERT_TRUE(PngWriter::writePng(path, c.width, c.height, c.channels, pixels));
        const DecodedPng png = decode(ZemTest::readFile(path));
        EXPECT_EQ(png.width, uint32_t(c.width));
        EXPECT_EQ(png.height, uint32_t(c.height));
        EXPECT_EQ(png.colourType, c.channels == PngWriter::Channels::rgba ? 6 : 2);
        std::vector<uint8_t> expected;
        for (int y = 0; y < c.height; ++y) {
            // PNG puts a filter byte before each row, 0 for unfiltered, which the source pixels
            // lack.
            expected.push_back(0);
            const auto row = pixels.begin() + static_cast<std::ptrdiff_t>(y * c.width * channels);
            expected.insert(expected.end(), row, row + static_cast<std::ptrdiff_t>(c.width * channels));
        }
        EXPECT_EQ(png.raw, expected);
    }
}

TEST(PngWriter, RgbaImageStoresClippedChannelsAtTheirOwnPrecision) {
    PngWriter::RgbaImage image(2, 2);
    // Out-of-range values clip to 255 and 0, and 0.5 * 255 = 127.5 rounds up to 128. The two
    // pixels never set stay all zero.
    image.set(1, 0, 1.5, -0.25, 0.5, 1.0);
    image.set(0, 1, 0.2f, 0.4f, 0.6f, 0.8f);
    const std::vector<uint8_t> expected = {0, 0, 0, 0, 255, 0, 128, 255, 51, 102, 153, 204, 0, 0, 0, 0};
    EXPECT_EQ(image.rgba, expected);
    // This float times 255 rounds to 128.5 in float arithmetic but stays just below it in double.
    const float f = 0.503921568f;
    // The two results hold only if toByte works in its argument's own type; widening the float
    // first would give 128 both times.
    EXPECT_EQ(PngWriter::toByte(f), 129);
    EXPECT_EQ(PngWriter::toByte(static_cast<double>(f)), 128);

    ZemTest::TempDir dir;
    ASSERT_TRUE(PngWriter::writePng(dir.file("image.png"), image));
    const DecodedPng png = decode(ZemTest::readFile(dir.file("image.png")));
    EXPECT_EQ(png.colourType, 6);
    // Two rows of 1 + 2 * 4 bytes make 18; the zeros at positions 0 and 9 are the filter bytes.
    EXPECT_EQ(png.raw, (std::vector<uint8_t>{0, 0, 0, 0, 0, 255, 0, 128, 255, 0, 51, 102, 153, 204, 0, 0, 0, 0}));
}

TEST(PngWriter, FailsWhenThePictureCannotBeWritten) {
    ZemTest::TempDir dir;
    const PngWriter::RgbaImage image(4, 4);
    // The folder "missing" is never created, so the file cannot be opened.
    EXPECT_FALSE(PngWriter::writePng(dir.file("missing/image.png"), image));
    // The device takes the open but refuses the data.
    EXPECT_FALSE(PngWriter::writePng("/dev/full", image));
    // Pixels that do not make the picture: nothing is written.
    EXPECT_FALSE(PngWriter::writePng(dir.file("short.png"), 4, 4, PngWriter::Channels::rgb, std::vector<uint8_t>(47)));
    // Constructing an image with a zero or negative side must not throw; the refusal is expected
    // from writePng.
    EXPECT_FALSE(PngWriter::writePng(dir.file("empty.png"), PngWriter::RgbaImage(0, 3)));
    EXPECT_FALSE(PngWriter::writePng(dir.file("negative.png"), PngWriter::RgbaImage(-2, 3)));
    // Returning false is not enough: a refused picture must not leave even an empty file behind.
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
    // gen_gui appears twice because cursor.png is its first file and menu_frame.png a later one:
    // an early failure must survive the successful writes that follow.
    const Case cases[] = {{"gen_gui", "gui/menu_frame.png"},
                          {"gen_gui", "cursor.png"},
                          {"gen_splash", "splash/splash.png"},
                          {"gen_level_art", "level/level_items.png"},
                          {"gen_level_art", "level/level_coin.wav"},
                          {"gen_level_art", "level/level_floor2.png"},
                          {"gen_sprites", "sprites/sprite_coin.png"},
                          {"gen_level_sheets", "level/level_murga.png"},
                          {"gen_level_sounds", "level/level_fight.wav"},
                          {"gen_music", "music/restaurant_2.ogg"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.generator) + " " + c.blocked);
        ZemTest::TempDir media;
        // Creates the parents too, so the last part of the path, such as menu_frame.png, is itself
        // a folder.
        std::filesystem::create_directories(media.file(c.blocked));
        const std::string errors = media.file("errors.txt");
        const std::string command =
            std::string(ZEM_BINARY_DIR) + "/tools/" + c.generator + " '" + media.path() + "' 2> '" + errors + "'";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        // Exactly 1, since the shell reports 127 for a program it cannot find, which must not pass
        // as a failed write.
        EXPECT_EQ(WEXITSTATUS(status), 1);
        // The message has to name the blocked file, which shows that this write failed and not
        // some other step.
        EXPECT_NE(ZemTest::readFile(errors).find(c.blocked), std::string::npos) << ZemTest::readFile(errors);
    }
}

TEST(MediaGenerators, RefuseAWrongCommandLine) {
    for (const char* generator : {"gen_gui", "gen_splash", "gen_level_art", "gen_sprites", "gen_level_sheets",
                                  "gen_level_sounds", "gen_sounds", "gen_music"}) {
        // No media folder is passed, and the expected status 2 keeps this apart from the 1 of a
        // failed write.
        const std::string command = std::string(ZEM_BINARY_DIR) + "/tools/" + generator + " 2> /dev/null";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 2) << generator;
    }
}

}  // namespace
