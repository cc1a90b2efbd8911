#include "app/win_event_handler.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_support.h"

using namespace Zem;

namespace {

struct MouseCase {
    int x, y;
    bool fullScreen;
    int expectedX, expectedY;
};

class MouseTranslation : public ::testing::TestWithParam<MouseCase> {};

// Screen 1366 x 768 with a 1024 x 768 view: the view starts 171 pixels in.
TEST_P(MouseTranslation, GivesViewPixels) {
    const MouseCase& c = GetParam();
    const MousePosition p = translateMousePosition(c.x, c.y, c.fullScreen, 1366, 768, 1024, 768);
    EXPECT_EQ(p.x, c.expectedX);
    EXPECT_EQ(p.y, c.expectedY);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MouseTranslation,
    ::testing::Values(MouseCase{171, 10, true, 0, 10}, MouseCase{1300, 10, true, 1023, 10},
                      MouseCase{100, 10, true, 0, 10},                                           // on the left bar
                      MouseCase{683, 767, true, 512, 767}, MouseCase{683, 900, true, 512, 767},  // below the screen
                      MouseCase{-5, -5, true, 0, 0},
                      MouseCase{171, 10, false, 171, 10},  // windowed: window pixels are view pixels
                      MouseCase{-3, 2000, false, -3, 2000}),
    [](const ::testing::TestParamInfo<MouseCase>& info) {
        const MouseCase& c = info.param;
        return ZemTest::caseName("at " + std::to_string(c.x) + " " + std::to_string(c.y) +
                                 (c.fullScreen ? " full screen" : " windowed"));
    });

TEST(MouseButtons, LeftIsBitZeroRightBitOne) {
    EXPECT_EQ(mouseButtonBit(1, false), 1);
    EXPECT_EQ(mouseButtonBit(3, false), 2);
    EXPECT_EQ(mouseButtonBit(2, false), 0);
}

TEST(MouseButtons, SwappedButtonsExchangeTheBits) {
    EXPECT_EQ(mouseButtonBit(1, true), 2);
    EXPECT_EQ(mouseButtonBit(3, true), 1);
}

}  // namespace
