/*
 * Checks how window input is turned into view positions, button bits and activation events. The
 * mouse tests call plain functions and compare results, so they need no fixture state. The
 * activation tests send hand-made window events through dispatchWindowEvent and watch two outputs:
 * a counter registered on the event bus and the captured log. Several of them depend on the order
 * of the events sent, because an activation by click is held back until a later event releases it.
 */
#include "app/win_event_handler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/window.h"
#include "script/event_handler.h"
#include "script/event_manager.h"
#include "script/framework_events.h"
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
    // The side bars are (1366 - 1024) / 2 = 171 wide, so in full screen x loses 171 and is held to
    // 0..1023: 683 gives 512, 1300 gives 1129 and then 1023, and 100 gives -71 and then 0. Heights
    // are equal, so y is only held to 0..767. In a window nothing is shifted or held, even outside
    // the view.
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
        // The mode has to be in the name: position 171, 10 is tested both ways, and test names
        // within a suite must differ.
        return ZemTest::caseName("at " + std::to_string(c.x) + " " + std::to_string(c.y) +
                                 (c.fullScreen ? " full screen" : " windowed"));
    });

TEST(MouseButtons, LeftIsBitZeroRightBitOne) {
    // The results are masks, not bit numbers: button 1 gives 1, button 3 gives 2, and button 2
    // gives 0 because it has no bit.
    EXPECT_EQ(mouseButtonBit(1, false), 1);
    EXPECT_EQ(mouseButtonBit(3, false), 2);
    EXPECT_EQ(mouseButtonBit(2, false), 0);
}

TEST(MouseButtons, SwappedButtonsExchangeTheBits) {
    EXPECT_EQ(mouseButtonBit(1, true), 2);
    EXPECT_EQ(mouseButtonBit(3, true), 1);
}

// Activation as the window reports it, without a window or an input handler: what reaches the bus
// and the log.
class WindowActivation : public ::testing::Test {
protected:
    // Counts calls without looking at the type or the data. It is registered for one event type,
    // so the count is the number of stage activations.
    struct Counter : IEventHandler {
        int count = 0;
        bool onEvent(int32_t, void*) override {
            ++count;
            return false;
        }
    };
    void SetUp() override {
        // The bus has to exist before the handler is added; TearDown goes the other way and
        // removes the handler while the bus is still there.
        bus_ = std::make_unique<EventManager>();
        addEventHandler(EVENT_TYPE_STAGE_ACTIVATE, &activations);
    }
    void TearDown() override {
        removeEventHandler(EVENT_TYPE_STAGE_ACTIVATE, &activations);
        bus_.reset();
    }
    static Platform::WindowEvent event(Platform::WindowEvent::Type type, int button = 0) {
        Platform::WindowEvent e;
        e.type = type;
        e.button = button;
        return e;
    }
    // Differs from a plain FocusGained only in the flag, and that flag is what delays the
    // activation.
    static Platform::WindowEvent clickActivation() {
        Platform::WindowEvent e = event(Platform::WindowEvent::FocusGained);
        e.clickActivation = true;
        return e;
    }

    ZemTest::LogCapture log;
    Counter activations;

private:
    std::unique_ptr<EventManager> bus_;
};

TEST_F(WindowActivation, AClickActivationTakesEffectWhenTheLeftButtonIsLetGo) {
    dispatchWindowEvent(clickActivation());
    EXPECT_TRUE(log.containsText("WM_ACTIVATE CLICKACTIVE")) << ::testing::PrintToString(log.lines());
    EXPECT_EQ(activations.count, 0);
    // Letting go of button 3 neither releases the pending activation nor drops it: button 1 still
    // delivers it afterwards.
    dispatchWindowEvent(event(Platform::WindowEvent::ButtonUp, 3));
    EXPECT_EQ(activations.count, 0);
    dispatchWindowEvent(event(Platform::WindowEvent::ButtonUp, 1));
    EXPECT_EQ(activations.count, 1);
    dispatchWindowEvent(event(Platform::WindowEvent::ButtonUp, 1));  // once only
    EXPECT_EQ(activations.count, 1);
}

TEST_F(WindowActivation, AClickActivationAlsoTakesEffectAtTheEndOfAMoveLoop) {
    dispatchWindowEvent(event(Platform::WindowEvent::MoveSizeEnded));
    EXPECT_EQ(activations.count, 0);  // nothing pending
    dispatchWindowEvent(clickActivation());
    EXPECT_EQ(activations.count, 0);
    dispatchWindowEvent(event(Platform::WindowEvent::MoveSizeEnded));
    EXPECT_EQ(activations.count, 1);
    // The end of the move loop used up the pending activation, so the left button has nothing left
    // to deliver.
    dispatchWindowEvent(event(Platform::WindowEvent::ButtonUp, 1));
    EXPECT_EQ(activations.count, 1);
}

TEST_F(WindowActivation, AnyOtherActivationTakesEffectAtOnce) {
    dispatchWindowEvent(event(Platform::WindowEvent::FocusGained));
    EXPECT_TRUE(log.containsText("WM_ACTIVATE ACTIVE"));
    EXPECT_EQ(activations.count, 1);
}

TEST_F(WindowActivation, SessionChangesAreLogged) {
    // Codes 7 and 8 have lines of their own; 5 shows the general line, which ends with the code
    // itself.
    const struct {
        int code;
        const char* line;
    } cases[] = {{7, "***** LOCKING WINDOW"}, {8, "***** UNLOCKING WINDOW"}, {5, "***** SESSION LOCK 5"}};
    for (const auto& c : cases) {
        Platform::WindowEvent e = event(Platform::WindowEvent::SessionChange);
        e.sessionCode = c.code;
        dispatchWindowEvent(e);
        EXPECT_TRUE(log.contains(c.line)) << c.line;
    }
    // Checked after all three codes: a session change is logged but raises no stage activation.
    EXPECT_EQ(activations.count, 0);
}

}  // namespace
