/*
 * Tests how the screen manager places layers in slots, queues loads and deletions, routes input
 * and runs dialogs. Layers are filled with short scripts that note what they receive, while event
 * recorders note what goes over the bus, and both write to one trace, so the order between them
 * can be checked. Queued requests take effect at a frame end, so tests call frame() before looking
 * at the result, whereas the calls ending in Now act at once. Screens 0 to 5 are the ordinary
 * ones, and -2 and -1 lie above them with rules of their own.
 */
#include <gtest/gtest.h>

#include "probe.h"
#include "screens_fixture.h"
#include "script/event_manager.h"
#include "script/framework_events.h"

namespace ZemTest {
namespace {

using Strings = std::vector<std::string>;
using Zem::ScreenManager;

// A layer script that notes the input it gets as "<name> click <buttons>" / "<name> key <vk>".
std::string inputNoter(const std::string& name) {
    // The name is a Lua local at the top of the chunk, so script text appended to this string can
    // use it as well. The final line break keeps the appended text on a line of its own.
    return "local name = '" + name +
           "'\n"
           "gui.attachHandler(-1, gui.EVENT_TYPE_MOUSE_CLICK, function(id, x, y, b) probe.note(name .. ' click ' .. b) "
           "end)\n"
           "gui.attachHandler(-1, gui.EVENT_TYPE_KEY_PRESS, function(id, c, vk) probe.note(name .. ' key ' .. vk) "
           "end)\n";
}

TEST(ScreenSlots, IndexRuleAndItsInverse) {
    struct Case {
        int screen, layer, slot;
    };
    // Ordinary screens use screen * 4 + layer, so 5, 3 gives 23. Screens -2 and -1 follow at 24
    // and 28, which puts them above the ordinary ones in slot order.
    const Case cases[] = {{0, 0, 0},   {0, 3, 3},   {1, 0, 4},   {5, 3, 23},
                          {-2, 0, 24}, {-2, 3, 27}, {-1, 0, 28}, {-1, 3, 31}};
    for (const Case& c : cases) {
        EXPECT_EQ(ScreenManager::slotIndex(c.screen, c.layer), c.slot) << c.screen << "," << c.layer;
        EXPECT_EQ(ScreenManager::screenOfSlot(c.slot), c.screen);
        EXPECT_EQ(ScreenManager::layerOfSlot(c.slot), c.layer);
    }
    // The layer needs its own range check: without it 0, 4 would come out as slot 4, which belongs
    // to screen 1.
    const Case invalid[] = {{6, 0, -1}, {-3, 0, -1}, {0, 4, -1}, {0, -1, -1}};
    for (const Case& c : invalid) EXPECT_EQ(ScreenManager::slotIndex(c.screen, c.layer), -1);
}

using ScreenManagerTest = ScreensTest;

// The old layer's delete event must come between the two scripts' notes, so the two layers never
// share the slot while the new script runs.
TEST_F(ScreenManagerTest, LoadIntoOccupiedSlotDeletesTheOldLayerBeforeTheNewScriptRuns) {
    EventRecorder recorder({-100});
    load("first", "probe.note('first runs')", 2, 1);
    load("second", "probe.note('second runs')", 2, 1);
    EXPECT_EQ(trace(), (Strings{"first runs", "event -100 2 1", "second runs"}));
    EXPECT_EQ(screens->layerAt(2, 1)->scriptPath(), "./scripts/second.lua");
}

TEST_F(ScreenManagerTest, InvalidPairsAreIgnored) {
    writeScript("any", "probe.note('ran')");
    EXPECT_FALSE(screens->loadLayerNow("any", 6, 0));
    EXPECT_FALSE(screens->loadLayerNow("any", 0, 4));
    screens->loadLayer("any", -3, 0);
    screens->deleteLayer(9, 9);
    screens->deleteScreen(-5);
    frame();
    EXPECT_TRUE(trace().empty());
    // A layer number out of range deletes nothing, least of all the whole screen.
    load("kept", "", 2, 0);
    screens->deleteLayer(2, -1);
    screens->deleteLayer(2, 4);
    frame();
    EXPECT_NE(screens->layerAt(2, 0), nullptr);
    // Queries for pairs out of range answer false.
    EXPECT_FALSE(screens->isVisible(7, 0));
    EXPECT_FALSE(screens->isScreenEnabled(6));
}

TEST_F(ScreenManagerTest, DelayedLoadWaitsTheGivenNumberOfFrameEnds) {
    writeScript("later", "probe.note('later runs')");
    // With a delay of 2 the first two frame ends only count down and log it, and the third one
    // loads.
    screens->loadLayer("later", 1, 0, 2);
    frame();
    frame();
    EXPECT_EQ(log.count("===== Delaying later"), 2u);
    EXPECT_FALSE(log.contains("===== Loading later"));
    EXPECT_TRUE(trace().empty());
    frame();
    EXPECT_TRUE(log.contains("===== Loading later"));
    EXPECT_EQ(trace(), Strings{"later runs"});
    EXPECT_NE(screens->layerAt(1, 0), nullptr);
}

TEST_F(ScreenManagerTest, AFailingScriptDoesNotStayAndIsNotRetried) {
    // The note before the error shows that the script ran up to that point. A retry in the second
    // frame would note it twice.
    writeScript("broken", "probe.note('broken runs')\nerror('boom')");
    screens->loadLayer("broken", 0, 0);
    frame();
    frame();
    EXPECT_EQ(screens->layerAt(0, 0), nullptr);
    EXPECT_EQ(log.count("===== Loading broken"), 1u);
    EXPECT_EQ(trace(), Strings{"broken runs"});
    EXPECT_TRUE(log.contains("Error: Layer broken not loaded into screen 0, layer 0"));
    // A script that does not exist is a failed load like any other: logged, sent, an empty slot.
    int failedLoads = 0;
    // The counter comes in through the user pointer given at registration, so the lambda needs no
    // capture.
    auto countLoad = [](int32_t, void*, void* count) {
        ++*static_cast<int*>(count);
        return false;
    };
    Zem::addEventCallback(Zem::EVENT_TYPE_LOAD_FAILED, countLoad, &failedLoads);
    EXPECT_FALSE(screens->loadLayerNow("missing", 2, 1));
    EXPECT_EQ(screens->layerAt(2, 1), nullptr);
    EXPECT_EQ(failedLoads, 1);
    EXPECT_TRUE(log.containsText("cannot open ")) << log.lines().back();
    EXPECT_TRUE(log.contains("Error: Layer missing not loaded into screen 2, layer 1"));
}

// A failing script never leaves a window without a way on: a dialog that does not load ends as
// cancelled (its caller gets its screens back), a window left without any layer goes back to the
// start screen (once: when that fails too, only the window's close button is left).
TEST_F(ScreenManagerTest, AFailedLoadLeavesAWayBack) {
    writeScript("start", "probe.note('start runs')");
    writeScript("broken", "error('boom')");
    screens->setFallbackLayer("start", 0, 0);
    load("menu", "", 0, 0);
    EventRecorder recorder({-202});
    screens->startDialog("broken");
    frame();
    // A dialog that fails to load ends with result 0 and an empty text, hence the space at the end
    // of the expected line.
    EXPECT_EQ(trace(), Strings{"event -202 0 "});
    // Starting the dialog had disabled the ordinary screens. The cancelled end restores them, and
    // the menu layer is still in place.
    EXPECT_TRUE(screens->isScreenEnabled(0));
    EXPECT_NE(screens->layerAt(0, 0), nullptr);
    trace().clear();

    screens->loadLayer("broken", 0, 0);  // in place of the menu: nothing is left
    frame();
    EXPECT_TRUE(log.contains("No layer is left: back to start"));
    // The way back is itself a queued load, so the start script runs one frame end after the
    // failure was noticed.
    frame();
    EXPECT_EQ(trace(), Strings{"start runs"});
    ASSERT_NE(screens->layerAt(0, 0), nullptr);

    // A layer beside others may fail without the start screen coming back.
    screens->loadLayer("broken", 1, 0);
    // The start layer is still on screen 0, so this failure leaves a usable window and the count
    // of returns stays at one.
    frame();
    frame();
    EXPECT_EQ(log.count("No layer is left: back to start"), 1u);

    // The start screen that fails is not tried again and again.
    writeScript("start", "error('start fails too')");
    screens->loadLayer("start", 0, 0);
    frame();
    frame();
    EXPECT_EQ(screens->layerAt(0, 0), nullptr);
    EXPECT_TRUE(log.contains("No layer is left and the start screen failed"));
    // One load was the return to the start screen above, the other is the failing one here. A
    // further attempt would make it three.
    EXPECT_EQ(log.count("===== Loading start"), 2u);
}

// A layer on screen -1 is enough to take the input. No dialog was started, so nothing has disabled
// screen 0 here.
TEST_F(ScreenManagerTest, TheDialogScreenTakesAllInput) {
    load("menu", inputNoter("menu"), 0, 0);
    load("dialog", inputNoter("dialog"), -1, 0);
    screens->onMouseState(10, 10, 1);
    screens->onKeyPress(65, 65);
    EXPECT_EQ(trace(), (Strings{"dialog click 1", "dialog key 65"}));
}

// Typed text is input like the keys (key-enabled layers of disabled screens get it too, an open
// dialog takes it all), and it arrives as the UTF-8 it was.
TEST_F(ScreenManagerTest, TypedTextGoesToTheInputScreenAsUtf8) {
    const std::string noter =
        "gui.attachHandler(-1, gui.EVENT_TYPE_TEXT_INPUT, function(id, text) probe.note(name .. ' text ' .. text) "
        "end)\n";
    // The added handler uses the local name that inputNoter defines at the top of the same chunk.
    load("menu", inputNoter("menu") + noter, 0, 0);
    load("keys", inputNoter("keys") + noter + "gui.enableKeys(true)", 4, 0);
    screens->enableScreen(4, false);
    screens->onTextInput("R\xC3\xA9");
    screens->onTextInput("");  // nothing typed, nothing sent
    load("dialog", inputNoter("dialog") + noter, -1, 0);
    screens->onTextInput("\xE2\x82\xAC");
    // The key-enabled layer of the disabled screen 4 hears the text before the input screen. Once
    // the dialog layer exists, neither of them hears anything. The bytes of multi-byte characters
    // must arrive unchanged.
    EXPECT_EQ(trace(), (Strings{"keys text R\xC3\xA9", "menu text R\xC3\xA9", "dialog text \xE2\x82\xAC"}));
}

TEST_F(ScreenManagerTest, InputGoesToTheTopmostEnabledScreenWithALayer) {
    load("bottom", inputNoter("bottom"), 0, 0);
    load("top", inputNoter("top"), 3, 2);
    screens->onMouseState(5, 5, 1);
    EXPECT_EQ(trace(), Strings{"top click 1"});
    trace().clear();
    // With screen 3 disabled, input falls to the next lower enabled screen that has a layer,
    // passing over the empty ones between. The pointer has not moved, so only the button change is
    // sent.
    screens->enableScreen(3, false);
    screens->onMouseState(5, 5, 0);
    EXPECT_EQ(trace(), Strings{"bottom click 0"});
}

TEST_F(ScreenManagerTest, KeyEnabledLayersOfDisabledScreensStillGetKeysButNoClicks) {
    load("bottom", inputNoter("bottom"), 0, 0);
    load("keys", inputNoter("keys") + "gui.enableKeys(true)", 4, 0);
    screens->enableScreen(4, false);
    screens->onKeyPress(32, 32);
    screens->onMouseState(1, 1, 2);
    // Keys go to the key-enabled layer first and then to the input screen as well. The click goes
    // to the input screen alone.
    EXPECT_EQ(trace(), (Strings{"keys key 32", "bottom key 32", "bottom click 2"}));
}

TEST_F(ScreenManagerTest, EnablingAnEnabledScreenSendsNothing) {
    EventRecorder recorder({-103, -104});
    screens->enableScreen(2, true);
    EXPECT_TRUE(trace().empty());
    screens->enableScreen(2, false);
    screens->enableScreen(2, false);
    // Screen 2 was disabled just before, so it is enabled first and sends -103. The other ordinary
    // screens follow in rising order with -104.
    screens->enableScreenExclusive(2);
    EXPECT_EQ(trace(), (Strings{"event -104 2", "event -103 2", "event -104 0", "event -104 1", "event -104 3",
                                "event -104 4", "event -104 5"}));
    // Exclusive enabling leaves the two overlay screens as they are.
    EXPECT_TRUE(screens->isScreenEnabled(-1));
    EXPECT_TRUE(screens->isScreenEnabled(-2));
    EXPECT_FALSE(screens->isScreenEnabled(0));
}

TEST_F(ScreenManagerTest, SavedStatesHaveRisingHandlesAndApplyOnce) {
    load("a", "", 0, 0);
    load("b", "", 1, 0);
    EXPECT_EQ(screens->saveState(), 0);
    EXPECT_EQ(screens->saveState(), 1);
    screens->showLayer(0, 0, false);
    screens->enableScreen(1, false);
    EventRecorder recorder({-101, -102, -103, -104});
    // Only differences from the saved state are applied and sent: one layer shown and one screen
    // enabled. The repeated call and the unknown handle 7 send nothing.
    screens->restoreState(0);
    screens->restoreState(0);
    screens->restoreState(7);
    EXPECT_EQ(trace(), (Strings{"event -101 0 0", "event -103 1"}));
    EXPECT_TRUE(screens->isVisible(0, 0));
}

TEST_F(ScreenManagerTest, HighestUsedScreenIgnoresTheOverlayScreens) {
    // -1 here means that no ordinary screen has a layer, not the dialog screen of the same number.
    EXPECT_EQ(screens->highestUsedScreen(), -1);
    load("dialog", "", -1, 0);
    load("top", "", -2, 3);
    EXPECT_EQ(screens->highestUsedScreen(), -1);
    load("three", "", 3, 3);
    load("one", "", 1, 0);
    EXPECT_EQ(screens->highestUsedScreen(), 3);
}

TEST_F(ScreenManagerTest, ShowScreenExclusiveOfTheDialogScreenHidesTheOrdinaryOnes) {
    load("a", "", 0, 0);
    load("b", "", 2, 1);
    load("top", "", -2, 0);
    load("dialog", "", -1, 0);
    screens->showLayer(-1, 0, false);
    // Shows the hidden dialog layer again and hides the layers on ordinary screens, but leaves
    // screen -2 alone.
    screens->showScreenExclusive(-1);
    EXPECT_FALSE(screens->isVisible(0, 0));
    EXPECT_FALSE(screens->isVisible(2, 1));
    EXPECT_TRUE(screens->isVisible(-2, 0));
    EXPECT_TRUE(screens->isVisible(-1, 0));
    // Switching both shows and enables: the layer of screen 2 comes back, and the other ordinary
    // screens are disabled.
    screens->switchToScreen(2);
    EXPECT_TRUE(screens->isVisible(2, 1));
    EXPECT_FALSE(screens->isScreenEnabled(0));
    EXPECT_TRUE(screens->isScreenEnabled(2));
}

TEST_F(ScreenManagerTest, DialogEventsComeInTheirOrderAndTheDialogGoesAtTheFrameEnd) {
    load("menu", "", 0, 0);
    writeScript("dialog", "probe.note('dialog runs')");
    EventRecorder recorder({-200, -201, -202, -101, -102, -103, -104, -100});
    // The ordinary screens are disabled at once and the start event follows. The dialog's own
    // layer is a queued load and appears only at the frame end.
    screens->startDialog("dialog");
    EXPECT_EQ(trace(), (Strings{"event -104 0", "event -104 1", "event -104 2", "event -104 3", "event -104 4",
                                "event -104 5", "event -200"}));
    EXPECT_EQ(screens->layerAt(-1, 0), nullptr);
    frame();
    ASSERT_NE(screens->layerAt(-1, 0), nullptr);
    trace().clear();

    screens->endDialog(3, "done");
    // The saved state knew no dialog layer, so restoring it hides that layer too.
    EXPECT_EQ(trace(), (Strings{"event -201", "event -102 -1 0", "event -103 0", "event -103 1", "event -103 2",
                                "event -103 3", "event -103 4", "event -103 5", "event -202 3 done"}));
    EXPECT_NE(screens->layerAt(-1, 0), nullptr);
    // The dialog layer outlives endDialog until the frame end, so a script that ends its own
    // dialog is not destroyed while it is running.
    frame();
    EXPECT_EQ(screens->layerAt(-1, 0), nullptr);
    EXPECT_EQ(trace().back(), "event -100 -1 0");
}

TEST_F(ScreenManagerTest, MouseStateSendsMoveBeforeClickAndOnlyChanges) {
    load("watch",
         "gui.attachHandler(-1, gui.EVENT_TYPE_MOUSE_MOVE, function(id, x, y) probe.note('move ' .. x .. ' ' .. y) "
         "end)\n"
         "gui.attachHandler(-1, gui.EVENT_TYPE_MOUSE_CLICK, function(id, x, y, b, p)\n"
         "  probe.note('click ' .. x .. ' ' .. y .. ' ' .. b .. ' ' .. p) end)\n");
    // The first state changes position and buttons, so it sends both, the move first. Repeating it
    // sends nothing, the release sends only a click with previous state 1, and the last call only
    // a move.
    screens->onMouseState(10, 20, 1);
    screens->onMouseState(10, 20, 1);
    screens->onMouseState(10, 20, 0);
    screens->onMouseState(11, 20, 0);
    EXPECT_EQ(trace(), (Strings{"move 10 20", "click 10 20 1 0", "click 10 20 0 1", "move 11 20"}));
    const ScreenManager::MouseState mouse = screens->getMousePos();
    EXPECT_EQ(mouse.x, 11);
    EXPECT_EQ(mouse.y, 20);
    EXPECT_EQ(mouse.buttons, 0);
}

TEST_F(ScreenManagerTest, FrameEventsCarryTimeAndDeltaAndMemoryIsReportedEveryThirtySeconds) {
    load("clock",
         "gui.attachHandler(-1, gui.EVENT_TYPE_FRAME_ENTER, function(id, t, d) probe.note(string.format('enter %.2f "
         "%.2f', t, d)) end)\n"
         "gui.attachHandler(-1, gui.EVENT_TYPE_FRAME_EXIT, function(id, t, d) probe.note(string.format('exit %.2f "
         "%.2f', t, d)) end)\n");
    now = 2.0f;
    screens->onFrameStart();
    screens->onFrameEnd();
    now = 2.5f;
    screens->onFrameStart();
    // The delta counts from the previous frame start: 20.0 - 2.5 = 17.5. Only 18 seconds have
    // passed since the first memory report at 2.0, so none is due.
    now = 20.0f;
    screens->onFrameStart();
    // 30.5 seconds after the first report the second one is due. It logs the time in whole
    // seconds, as 32.
    now = 32.5f;
    screens->onFrameStart();
    EXPECT_EQ(trace(), (Strings{"enter 2.00 0.00", "exit 2.00 0.00", "enter 2.50 0.50", "enter 20.00 17.50",
                                "enter 32.50 12.50"}));
    size_t reports = 0;
    // rfind with position 0 can match only at the start of the line, so this counts lines with
    // that prefix.
    for (const std::string& line : log.lines()) reports += line.rfind("MEMORY USAGE ", 0) == 0 ? 1 : 0;
    EXPECT_EQ(reports, 2u);
    EXPECT_TRUE(log.containsText("MEMORY USAGE 2 "));
    EXPECT_TRUE(log.containsText("MEMORY USAGE 32 "));
}

// A frame end handles loads before deletions. A script that asks to leave while it is being loaded
// is therefore gone by the end of the same frame.
TEST_F(ScreenManagerTest, DeletionsRequestedByNewLayersTakeEffectInTheSameFrame) {
    writeScript("short", "probe.note('short runs')\ngui.exitLayer()");
    screens->loadLayer("short", 2, 2);
    frame();
    EXPECT_EQ(trace(), Strings{"short runs"});
    EXPECT_EQ(screens->layerAt(2, 2), nullptr);
}

TEST_F(ScreenManagerTest, DestructionDeletesEveryLayerInSlotOrder) {
    load("a", "gui.attachHandler(-1, gui.EVENT_TYPE_LAYER_DELETE, function() probe.note('a sees a deletion') end)", 1,
         0);
    load("b", "", 0, 2);
    load("c", "", -1, 0);
    EventRecorder recorder({-100});
    // The layers were loaded in the order 1, 0 and 0, 2 and -1, 0, but are deleted by slot: 2, 4
    // and 28.
    screens.reset();
    // The manager has left the bus first, so no layer hears of the deletions.
    EXPECT_EQ(trace(), (Strings{"event -100 0 2", "event -100 1 0", "event -100 -1 0"}));
    // The instance pointer is cleared on destruction, so a later manager can take its place.
    EXPECT_EQ(ScreenManager::instance(), nullptr);
}

}  // namespace
}  // namespace ZemTest
