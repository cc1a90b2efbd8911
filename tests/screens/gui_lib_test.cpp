/*
 * Runs Lua chunks against the gui table of a loaded layer and checks the outcome both from Lua and
 * in the C++ screen manager. load() puts a layer at a screen and layer index, run() gives the
 * error text, which is empty on success, and eval() gives an expression's value as a string.
 * Dialog starts and layer exits are queued, so those tests call frame() before they look at the
 * result.
 */
#include <gtest/gtest.h>

#include <OGRE/Overlay/OgreOverlay.h>

#include "probe.h"
#include "screens/gui_elements.h"
#include "screens_fixture.h"

namespace ZemTest {
namespace {

using Strings = std::vector<std::string>;
using GuiLibTest = ScreensTest;

TEST_F(GuiLibTest, TheTableHoldsTheFieldsAndAllFunctions) {
    Zem::Layer* layer = load("fields", "", 2, 1);
    EXPECT_EQ(eval(layer, "gui.screenIndex .. ' ' .. gui.layerIndex"), "2 1");
    EXPECT_EQ(eval(layer, "gui.screenWidth .. 'x' .. gui.screenHeight"), "800x600");
    EXPECT_EQ(
        eval(layer,
             "gui.EVENT_TYPE_MOUSE_CLICK .. ' ' .. gui.EVENT_TYPE_SCREEN_DISABLE .. ' ' .. gui.EVENT_TYPE_END_DIALOG"),
        "-4 -104 -202");
    // Only values of type function are counted, so constants and index fields don't matter, but
    // adding or removing a gui function changes this number.
    EXPECT_EQ(eval(layer,
                   "(function() local n = 0 for _, v in pairs(gui) do if type(v) == 'function' then n = n + 1 end end "
                   "return n end)()"),
              "71");
}

TEST_F(GuiLibTest, OwnScreenAndLayerAreTheDefaults) {
    Zem::Layer* layer = load("own", "", 2, 1);
    load("other", "", 2, 0);
    // Hidden by explicit indices first, so that the bare showLayer() below has to find this same
    // layer and take true as its flag.
    ASSERT_EQ(run(layer, "gui.showLayer(2, 1, false)"), "");
    EXPECT_EQ(eval(layer, "gui.isVisible()"), "false");
    ASSERT_EQ(run(layer, "gui.showLayer()"), "");
    EXPECT_EQ(eval(layer, "gui.isVisible()"), "true");
    EXPECT_EQ(eval(layer, "gui.isVisible(2, 0)"), "true");
    // nil keeps the place of the screen index, so a flag can follow it. The check reads layer 0,
    // which is not the caller's, to show that the whole screen was hidden.
    ASSERT_EQ(run(layer, "gui.showScreen(nil, false)"), "");
    EXPECT_FALSE(screens->isVisible(2, 0));
    ASSERT_EQ(run(layer, "gui.enableScreen(nil, false)"), "");
    EXPECT_EQ(eval(layer, "gui.isScreenEnabled()"), "false");
    // Besides enabling the caller's screen, the switch must also undo the hiding above.
    ASSERT_EQ(run(layer, "gui.switchToScreen()"), "");
    EXPECT_TRUE(screens->isScreenEnabled(2));
    EXPECT_FALSE(screens->isScreenEnabled(0));
    EXPECT_TRUE(screens->isVisible(2, 0));
}

TEST_F(GuiLibTest, FlagsOnlyCountAsBooleansWhileTruthyArgumentsCountAnyValue) {
    Zem::Layer* layer = load("flags", "");
    // Disabled beforehand, so that falling back to the default true shows as a change.
    screens->enableScreen(2, false);
    ASSERT_EQ(run(layer, "gui.enableScreen(2, 0)"), "");  // a number is no flag: the default true
    EXPECT_TRUE(screens->isScreenEnabled(2));
    ASSERT_EQ(run(layer, "gui.enableScreen(2, false)"), "");
    EXPECT_FALSE(screens->isScreenEnabled(2));
    ASSERT_EQ(run(layer, "gui.enableKeys(true)"), "");
    EXPECT_TRUE(layer->keysEnabled());
    // A missing argument is nil and therefore turns keys off, the opposite of enableScreen, where
    // it would mean true.
    ASSERT_EQ(run(layer, "gui.enableKeys()"), "");
    EXPECT_FALSE(layer->keysEnabled());
    ASSERT_EQ(run(layer, "gui.setGUIPanelVisible(0)"), "");  // truthy
    EXPECT_TRUE(Zem::layerOverlay(layer->overlayId())->isVisible());
    ASSERT_EQ(run(layer, "gui.setGUIPanelVisible(nil)"), "");
    EXPECT_FALSE(Zem::layerOverlay(layer->overlayId())->isVisible());
    EXPECT_TRUE(layer->isVisible());  // the overlay alone: no flag change
}

TEST_F(GuiLibTest, ArgumentErrorsAreLuaErrors) {
    Zem::Layer* layer = load("args", "");
    const char* calls[] = {
        "gui.loadLayer('x')",      "gui.loadLayer('x', 'a', 0)", "gui.deleteLayer(1)",  "gui.startDialog()",
        "gui.endDialog('x', 'y')", "gui.restoreState()",         "gui.getButtonAt(1)",  "gui.setFullScreen()",
        "gui.attachHandler(1, 2)", "gui.detachHandler(1)",       "gui.setTextColor(1)", "gui.createPanel()",
    };
    for (const char* call : calls) EXPECT_NE(run(layer, call).find("bad argument"), std::string::npos) << call;
}

TEST_F(GuiLibTest, NonFiniteNumbersAreRefused) {
    const std::string material = ZemTest::colourMaterial("finite", 1, 0, 0);
    Zem::Layer* layer =
        load("finite", "nan, inf = 0/0, 1/0 p = gui.createPanel('" + material + "') t = gui.createText('TestFont')");
    // 1e39 is finite as a Lua double but beyond the largest float, about 3.4e38, so a check made
    // before narrowing would let it through. p is a plain panel and 'f' no loaded font, so the
    // border and font calls also show that numbers are checked before the element's kind or the
    // font.
    const char* calls[] = {
        "gui.setPanelRect(p, nan, 0, 10, 10)",
        "gui.setPanelRect(p, 0, 0, inf, 10)",
        "gui.setTextRect(t, 0, -inf, 10, 10)",
        "gui.setBorderPanelRect(p, 0, 0, 10, 1e39)",
        "gui.setGUIPanelScroll(nan, 0)",
        "gui.setGUIPanelScale(1, inf)",
        "gui.setGUIPanelRotate(nan)",
        "gui.setPanelUVCoords(p, 0, 0, nan, 1)",
        "gui.setPanelTiling(p, 0, inf, 1)",
        "gui.setTextFont(t, 'f', nan)",
        "gui.formatText(t, 'x', inf)",
        "gui.setTextSpaceWidth(t, nan)",
        "gui.setBorderPanelBorderSize(p, 0, nan, 0, 0)",
    };
    for (const char* call : calls)
        EXPECT_NE(run(layer, call).find("(finite number expected, got "), std::string::npos) << call;
}

TEST_F(GuiLibTest, ScriptsDriveStatesDialogsAndTheMouse) {
    Zem::Layer* layer = load("driver", "", 0, 0);
    EXPECT_EQ(eval(layer, "gui.saveState() .. ' ' .. gui.saveState()"), "0 1");
    screens->onMouseState(12, 34, 2);
    EXPECT_EQ(eval(layer, "table.concat({gui.getMousePos()}, ' ')"), "12 34 2");
    EXPECT_EQ(eval(layer, "gui.highestUsedScreen()"), "0");
    // The dialog layer asks for its own removal from its frame handler. It still exists after the
    // first frame() and is gone after the second.
    writeScript("dialog", "gui.attachHandler(-1, gui.EVENT_TYPE_FRAME_ENTER, function() gui.exitLayer() end)");
    ASSERT_EQ(run(layer, "gui.startDialog('dialog')"), "");
    frame();
    ASSERT_NE(screens->layerAt(-1, 0), nullptr);
    // A dialog that removes itself instead of ending leaves the screens disabled and sends nothing.
    EventRecorder recorder({-201, -202});
    frame();
    EXPECT_EQ(screens->layerAt(-1, 0), nullptr);
    EXPECT_FALSE(screens->isScreenEnabled(0));
    EXPECT_TRUE(trace().empty());
}

// gui.setFullScreen reaches the window through the switch its screen manager was handed; without
// one it does nothing.
std::vector<bool> fullScreenCalls;
// The vector outlives a single test, so a test has to clear it before counting calls.
void recordFullScreen(bool on) { fullScreenCalls.push_back(on); }

TEST_F(GuiLibTest, SetFullScreenCallsTheSwitchTheScreensWereHanded) {
    Zem::Layer* layer = load("switch", "");
    fullScreenCalls.clear();
    // No switch is set yet, so this call must succeed without a record; the list below therefore
    // has two entries, not three.
    ASSERT_EQ(run(layer, "gui.setFullScreen(1)"), "");
    screens->useFullScreenSwitch(recordFullScreen);
    // 0 is truthy in Lua, so getting false from it shows that the argument is read as a number.
    ASSERT_EQ(run(layer, "gui.setFullScreen(1) gui.setFullScreen(0)"), "");
    EXPECT_EQ(fullScreenCalls, (std::vector<bool>{true, false}));
    screens->useFullScreenSwitch(nullptr);
}

TEST_F(GuiLibTest, ExitScreenQueuesTheWholeOwnScreen) {
    Zem::Layer* layer = load("a", "", 4, 0);
    load("b", "", 4, 3);
    load("c", "", 3, 0);
    ASSERT_EQ(run(layer, "gui.exitScreen()"), "");
    // The layer survives the call itself, because the running script belongs to the screen being
    // removed and the removal waits for the next frame.
    EXPECT_NE(screens->layerAt(4, 3), nullptr);
    frame();
    EXPECT_EQ(screens->layerAt(4, 0), nullptr);
    EXPECT_EQ(screens->layerAt(4, 3), nullptr);
    EXPECT_NE(screens->layerAt(3, 0), nullptr);
}

}  // namespace
}  // namespace ZemTest
