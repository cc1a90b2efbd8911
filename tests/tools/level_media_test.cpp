// The level pictures as the level scripts use them: every cell they name is drawn and stays inside
// its borders, greyed spells are the icons without colour, guest kinds differ in outline, and the
// second restaurant's floor fits the first.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "png_reading.h"
#include "support/test_files.h"

namespace {

using namespace PngReading;

// Runs a generator into a fresh media folder, which lives as long as the fixture.
class GeneratedMedia : public ::testing::Test {
protected:
    DecodedPng picture(const std::string& generator, const std::string& file) {
        if (generated_.insert(generator).second) {
            const std::string command =
                std::string(ZEM_BINARY_DIR) + "/tools/" + generator + " '" + media_.path() + "'";
            const int status = std::system(command.c_str());
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
        }
        DecodedPng png = decode(ZemTest::readFile(media_.file(file)));
        EXPECT_EQ(png.colourType, 6) << file;  // RGBA: sprites are alpha-blended
        const size_t size = (size_t(png.width) * 4 + 1) * png.height;
        EXPECT_EQ(png.raw.size(), size) << file;
        png.raw.resize(size);  // what failed above reads as transparent, not out of bounds
        return png;
    }

private:
    ZemTest::TempDir media_;
    std::set<std::string> generated_;
};

struct Sheet {
    const char* generator;
    const char* file;
    uint32_t cellWidth, cellHeight, columns, rows;
};

// The cells the level scripts draw from (sheets of gen_level_art keep their older cells as well).
const Sheet kSheets[] = {
    {"gen_level_art", "level/level_people.png", 32, 48, 3, 9},
    {"gen_level_art", "level/level_shop.png", 64, 64, 4, 1},
    {"gen_level_sheets", "level/level_spells.png", 64, 64, 5, 2},
    {"gen_level_sheets", "level/level_effects.png", 64, 64, 8, 2},
    {"gen_level_sheets", "level/level_murga.png", 96, 96, 4, 2},
    {"gen_level_sheets", "level/level_ui.png", 64, 64, 8, 1},
};

uint8_t alphaAt(const DecodedPng& png, uint32_t x, uint32_t y) { return rgbaAt(png, x, y)[3]; }

TEST_F(GeneratedMedia, EveryCellIsDrawnAndKeepsInsideItsBorders) {
    for (const Sheet& sheet : kSheets) {
        SCOPED_TRACE(sheet.file);
        const DecodedPng png = picture(sheet.generator, sheet.file);
        ASSERT_GE(png.width, sheet.cellWidth * sheet.columns);
        ASSERT_GE(png.height, sheet.cellHeight * sheet.rows);
        for (uint32_t row = 0; row < sheet.rows; ++row)
            for (uint32_t column = 0; column < sheet.columns; ++column) {
                SCOPED_TRACE("cell " + std::to_string(column) + ", " + std::to_string(row));
                const uint32_t x0 = column * sheet.cellWidth, y0 = row * sheet.cellHeight;
                size_t solid = 0;
                uint8_t border = 0;  // the most opaque pixel on the cell's outermost ring
                for (uint32_t y = 0; y < sheet.cellHeight; ++y)
                    for (uint32_t x = 0; x < sheet.cellWidth; ++x) {
                        const uint8_t a = alphaAt(png, x0 + x, y0 + y);
                        if (a > 128) ++solid;
                        if (x == 0 || y == 0 || x + 1 == sheet.cellWidth || y + 1 == sheet.cellHeight)
                            border = std::max(border, a);
                    }
                // Something a player can see, and nothing cut off at the edge or spilt over
                // from a neighbour (sprites are filtered, so the edge shows).
                EXPECT_GT(solid, sheet.cellWidth * sheet.cellHeight / 25);
                EXPECT_LE(border, 64);
            }
    }
}

TEST_F(GeneratedMedia, GreyedSpellsAreTheIconsWithoutTheirColour) {
    const DecodedPng png = picture("gen_level_sheets", "level/level_spells.png");
    for (uint32_t spell = 0; spell < 5; ++spell) {
        SCOPED_TRACE("spell " + std::to_string(spell));
        int iconColour = 0, greyColour = 0;
        size_t shapeMismatch = 0;
        for (uint32_t y = 0; y < 64; ++y)
            for (uint32_t x = spell * 64; x < spell * 64 + 64; ++x) {
                const uint8_t* icon = rgbaAt(png, x, y);
                const uint8_t* grey = rgbaAt(png, x, y + 64);
                auto chroma = [](const uint8_t* p) {
                    return std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]});
                };
                if (icon[3] > 128) iconColour = std::max(iconColour, chroma(icon));
                if (grey[3] > 128) greyColour = std::max(greyColour, chroma(grey));
                if ((icon[3] > 128) != (grey[3] > 128)) ++shapeMismatch;
            }
        EXPECT_GT(iconColour, 100);
        EXPECT_LE(greyColour, 16);
        EXPECT_LT(shapeMismatch, 64u);  // the same picture in the same column
    }
}

// The outline (alpha above half) of the standing frame of a row of the people sheet.
std::vector<bool> outline(const DecodedPng& people, uint32_t row) {
    std::vector<bool> mask;
    for (uint32_t y = row * 48; y < row * 48 + 48; ++y)
        for (uint32_t x = 0; x < 32; ++x) mask.push_back(alphaAt(people, x, y) > 128);
    return mask;
}

// The height of a standing figure: the first pixel row with anything solid in the middle
// columns, where the head is (a held balloon or stick stays to the side).
uint32_t headTop(const std::vector<bool>& mask) {
    for (uint32_t y = 0; y < 48; ++y)
        for (uint32_t x = 12; x < 20; ++x)
            if (mask[y * 32 + x]) return y;
    return 48;
}

TEST_F(GeneratedMedia, GuestKindsDifferInOutlineNotOnlyInColour) {
    const DecodedPng people = picture("gen_level_art", "level/level_people.png");
    const uint32_t guests[] = {0, 1, 2, 3, 4, 6, 7};  // row 5 is the waiter
    for (uint32_t a : guests)
        for (uint32_t b : guests) {
            if (a >= b) continue;
            const std::vector<bool> ma = outline(people, a), mb = outline(people, b);
            size_t differ = 0;
            for (size_t i = 0; i < ma.size(); ++i) differ += ma[i] != mb[i];
            EXPECT_GE(differ, 40u) << "rows " << a << " and " << b;
        }
    // The child is small, the critic tall.
    const uint32_t regular = headTop(outline(people, 0));
    EXPECT_GE(headTop(outline(people, 6)), regular + 10);
    EXPECT_LT(headTop(outline(people, 7)), regular);
}

TEST_F(GeneratedMedia, SecondFloorHasTheFirstOnesSizeAndAnotherLook) {
    const DecodedPng first = picture("gen_level_art", "level/level_floor.png");
    const DecodedPng second = picture("gen_level_art", "level/level_floor2.png");
    ASSERT_EQ(second.width, first.width);
    ASSERT_EQ(second.height, first.height);
    double difference = 0;
    uint8_t leastAlpha = 255;
    for (uint32_t y = 0; y < second.height; ++y)
        for (uint32_t x = 0; x < second.width; ++x) {
            const uint8_t* p = rgbaAt(first, x, y);
            const uint8_t* q = rgbaAt(second, x, y);
            for (int k = 0; k < 3; ++k) difference += std::abs(int(p[k]) - int(q[k]));
            leastAlpha = std::min(leastAlpha, q[3]);
        }
    EXPECT_EQ(leastAlpha, 255);  // a backdrop: nothing shows through
    EXPECT_GT(difference / (3.0 * second.width * second.height), 30.0);
}

}  // namespace
