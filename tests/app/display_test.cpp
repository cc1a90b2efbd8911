/*
 * Checks how a screen mode and view size are chosen from a resolution text, and also the letterbox
 * fractions, the frame duration and the detection of software renderers. The mode choice is
 * table-driven: each ModeCase goes through selectVideoMode and the four sizes of the result are
 * compared. The other tests are direct calls that share no state.
 */
#include "app/display.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Zem;

namespace {

struct ModeCase {
    const char* name;
    // Entries are separated by commas and tried from left to right. A starred one keeps its own
    // size as the view and accepts a screen mode of the same height, or of the same width on a
    // portrait display; a plain one needs exactly that mode. If nothing fits, the result is
    // 1024x768 for both.
    const char* resolution;
    bool forced;
    std::vector<VideoMode> modes;
    // Screen width and height, then view width and height: {1280, 768, 1024, 768} is a 1024x768
    // view on a 1280x768 screen.
    VideoModeChoice expected;
};

// GoogleTest calls this to print the parameter. The suite below has no name generator, so its
// tests are just numbered and this text tells which row failed.
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class VideoModeSelection : public ::testing::TestWithParam<ModeCase> {};

TEST_P(VideoModeSelection, ChoosesScreenAndView) {
    const ModeCase& c = GetParam();
    const VideoModeChoice got = selectVideoMode(c.resolution, c.forced, c.modes);
    EXPECT_EQ(got.screenWidth, c.expected.screenWidth);
    EXPECT_EQ(got.screenHeight, c.expected.screenHeight);
    EXPECT_EQ(got.viewWidth, c.expected.viewWidth);
    EXPECT_EQ(got.viewHeight, c.expected.viewHeight);
}

const std::vector<VideoMode> kWide768 = {{1920, 1080}, {1366, 768}, {1280, 768}, {800, 600}};
// Has no mode 768 high, so a starred 1024x768 finds nothing here and the next entry or the default
// decides.
const std::vector<VideoMode> kNo768 = {{1920, 1080}, {1280, 1024}, {800, 600}};

// In the tie row the wanted shape is 1024/512 = 2.0. The modes 1280x512 (2.5) and 768x512 (1.5)
// are both 0.5 away, so their order in the list decides.
INSTANTIATE_TEST_SUITE_P(
    Cases, VideoModeSelection,
    ::testing::Values(
        // The 768-high mode closest to 4:3 (1280x768 at 1.667 beats 1366x768 at 1.779).
        ModeCase{"starred_768_high_mode", "*1024x768,800x600", false, kWide768, {1280, 768, 1024, 768}},
        ModeCase{"starred_exact_shape",
                 "* 1024 x 768",
                 false,
                 {{1920, 1080}, {1366, 768}, {1024, 768}},
                 {1024, 768, 1024, 768}},
        // No 768-high mode: the plain entry is tried next.
        ModeCase{"starred_falls_to_plain", "*1024x768,800x600", false, kNo768, {800, 600, 800, 600}},
        ModeCase{"nothing_fits", "*1024x768,640x480", false, kNo768, {1024, 768, 1024, 768}},
        ModeCase{"plain_needs_exact_mode", "1280x1024", false, kNo768, {1280, 1024, 1280, 1024}},
        ModeCase{"plain_not_supported", "1366x768", false, kNo768, {1024, 768, 1024, 768}},
        // Portrait display: modes of the same width count.
        ModeCase{
            "portrait_largest", "*768x1024", false, {{1080, 1920}, {768, 1366}, {768, 1024}}, {768, 1024, 768, 1024}},
        // On equal distance the earlier mode wins.
        ModeCase{
            "tie_earlier_wins", "*1024x512", false, {{1920, 1080}, {1280, 512}, {768, 512}}, {1280, 512, 1024, 512}},
        ModeCase{"forced_not_listed", "1280x720", true, kNo768, {1280, 720, 1280, 720}},
        ModeCase{"forced_with_blanks", " 1280 x 720", true, {}, {1280, 720, 1280, 720}},
        // An unparsable forced resolution never reaches the list rules.
        ModeCase{"forced_unparsable", "800 by 600", true, kNo768, {1024, 768, 1024, 768}},
        ModeCase{"forced_starred_unparsable", "*800x600", true, kNo768, {1024, 768, 1024, 768}},
        // Sizes that cannot make a window count as not parsing.
        ModeCase{"forced_negative", "-100x-100", true, kNo768, {1024, 768, 1024, 768}},
        ModeCase{"forced_zero", "0x0", true, kNo768, {1024, 768, 1024, 768}},
        ModeCase{"starred_zero_width", "*0x768,800x600", false, kWide768, {800, 600, 800, 600}},
        ModeCase{"starred_negative_width", "*-640x768", false, kWide768, {1024, 768, 1024, 768}},
        ModeCase{"no_modes", "*1024x768", false, {}, {1024, 768, 1024, 768}}));

TEST(Letterbox, CentresTheViewOnAWiderScreen) {
    // The results are fractions of the screen, not pixels: the view takes 1024/1366, about 0.75 of
    // the width, and the remaining 342 pixels are split into 171 on each side.
    const Letterbox box = letterbox(1024, 768, 1366, 768);
    EXPECT_FLOAT_EQ(box.width, 1024.0f / 1366.0f);
    EXPECT_FLOAT_EQ(box.left, (1.0f - 1024.0f / 1366.0f) / 2.0f);
    EXPECT_FLOAT_EQ(box.height, 1.0f);
    EXPECT_FLOAT_EQ(box.top, 0.0f);
}

TEST(Letterbox, SameSizeCoversTheScreen) {
    const Letterbox box = letterbox(800, 600, 800, 600);
    EXPECT_FLOAT_EQ(box.left, 0.0f);
    EXPECT_FLOAT_EQ(box.top, 0.0f);
    EXPECT_FLOAT_EQ(box.width, 1.0f);
    EXPECT_FLOAT_EQ(box.height, 1.0f);
}

// The second argument is the duration to keep when the rate does not count. The limit itself is
// excluded: 10.0 still keeps 1/60, while 30 gives 1/30.
TEST(FrameDuration, FrameRateAboveTenSetsIt) {
    EXPECT_FLOAT_EQ(frameDurationFor(30.0, 1.0f / 60.0f), 1.0f / 30.0f);
    EXPECT_FLOAT_EQ(frameDurationFor(5.0, 1.0f / 60.0f), 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(frameDurationFor(10.0, 1.0f / 60.0f), 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(frameDurationFor(0.0, 1.0f / 60.0f), 1.0f / 60.0f);
    // A huge rate (or an infinite one) keeps the cap at the highest rate; NaN changes nothing.
    EXPECT_FLOAT_EQ(frameDurationFor(1e308, 1.0f / 60.0f), 1.0f / 240.0f);
    EXPECT_FLOAT_EQ(frameDurationFor(HUGE_VAL, 1.0f / 60.0f), 1.0f / 240.0f);
    EXPECT_FLOAT_EQ(frameDurationFor(std::nan(""), 1.0f / 60.0f), 1.0f / 60.0f);
}

TEST(SoftwareRenderer, KnowsTheSoftwareRasterisers) {
    // The name is recognised inside a longer text, here one with version details after it.
    EXPECT_TRUE(isSoftwareRenderer("llvmpipe (LLVM 15.0.6, 256 bits)"));
    EXPECT_TRUE(isSoftwareRenderer("softpipe"));
    EXPECT_TRUE(isSoftwareRenderer("Mesa X11 Software Rasterizer"));
    EXPECT_FALSE(isSoftwareRenderer("AMD Radeon RX 6600 (radeonsi, navi23)"));
}

}  // namespace
