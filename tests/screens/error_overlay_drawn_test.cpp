// The overlay laid out from errors of any length: it shows what fits and stays quick about it.
#include <string>

#include "base/log.h"
#include "screens/error_overlay.h"
#include "screens_fixture.h"
#include "script/script_errors.h"

using ZemTest::ScreensTest;

namespace {

class ErrorOverlayDrawn : public ScreensTest {
protected:
    void TearDown() override {
        Zem::resetScriptErrors();
        Zem::clearTracing();
        ScreensTest::TearDown();
    }
};

// A full list of megabyte texts (a script named by a huge string, say) used to be wrapped whole at
// every change of the list, which stalled the frame for minutes.
TEST_F(ErrorOverlayDrawn, HugeErrorTextsShowTheirStartOnly) {
    Zem::addTracing("overlay");
    const std::string huge(4u << 20, 'z');
    for (int i = 0; i < 16; ++i)
        Zem::reportScriptError(Zem::ScriptErrorKind::Load, "scripts/s" + std::to_string(i) + ".lua", "x" + huge);
    Zem::ErrorOverlay overlay(false, true);
    overlay.refresh();
    EXPECT_TRUE(overlay.showing());
    EXPECT_TRUE(log.containsText("Error overlay: 16 script errors, newest first"));
    EXPECT_TRUE(log.containsText("xzzzz"));
}

}  // namespace
