/*
 * Runs small Lua scripts as layers and checks what the layer does with handlers, visibility,
 * backgrounds, overlay elements and its own removal. Most tests load a script, drive the screen
 * manager by hand with frames, mouse states or direct calls, then compare the shared trace, where
 * scripts and event recorders write in order of occurrence. Others look at the Ogre overlays and
 * scene nodes a layer has made, or evaluate Lua expressions in its state. The background texture
 * coordinates are plain arithmetic and are tested without the fixture.
 */
#include <gtest/gtest.h>

#include "probe.h"
#include "screens/gui_elements.h"
#include "screens/screen_metrics.h"
#include "screens_fixture.h"
#include "script/event_manager.h"

#include <OGRE/OgreRectangle2D.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreSceneNode.h>
#include <OGRE/Overlay/OgreOverlay.h>
#include <OGRE/Overlay/OgreOverlayManager.h>

namespace ZemTest {
namespace {

using Strings = std::vector<std::string>;
using LayerTest = ScreensTest;

// Dispatch goes by element id, not by order of attachment: 7 is attached first, yet -1 is called
// first. The walk begins at -1, so the entry for -5 can be attached but is not reached.
TEST_F(LayerTest, FrameHandlersRunInElementOrderWithTimeAndDelta) {
    load("frames",
         "gui.attachHandler(7, gui.EVENT_TYPE_FRAME_ENTER, function(id, t, d) probe.note(id .. ' ' .. t .. ' ' .. d) "
         "end)\n"
         "gui.attachHandler(-1, gui.EVENT_TYPE_FRAME_ENTER, function(id, t, d) probe.note(id .. ' ' .. t .. ' ' .. d) "
         "end)\n"
         "gui.attachHandler(-5, gui.EVENT_TYPE_FRAME_ENTER, function(id) probe.note('below -1 is never visited') "
         "end)\n");
    // 4.0, 4.5 and their difference 0.5 are exact in binary floating point, so the text Lua makes
    // of them can be compared literally. The first frame has no predecessor and therefore a delta
    // of 0.
    now = 4.0f;
    screens->onFrameStart();
    now = 4.5f;
    screens->onFrameStart();
    EXPECT_EQ(trace(), (Strings{"-1 4 0", "7 4 0", "-1 4.5 0.5", "7 4.5 0.5"}));
}

// Handlers may change the handler table while it is being walked. This covers the three cases: an
// entry removing itself, removing one whose turn is still to come, and adding one behind the
// current position.
TEST_F(LayerTest, AHandlerThatDetachesItselfIsNotCalledAgainAndLeavesNoEntry) {
    Zem::Layer* layer =
        load("once",
             "gui.attachHandler(-1, gui.EVENT_TYPE_FRAME_ENTER, function(id)\n"
             "  probe.note('first'); gui.detachHandler(-1, gui.EVENT_TYPE_FRAME_ENTER)\n"
             "  gui.detachHandler(3, gui.EVENT_TYPE_FRAME_ENTER) end)\n"
             "gui.attachHandler(3, gui.EVENT_TYPE_FRAME_ENTER, function() probe.note('detached before its turn') end)\n"
             "gui.attachHandler(4, gui.EVENT_TYPE_FRAME_ENTER, function()\n"
             "  probe.note('fourth')\n"
             "  gui.attachHandler(9, gui.EVENT_TYPE_FRAME_ENTER, function() probe.note('added in this dispatch') end)\n"
             "end)\n");
    frame();
    // Element -1 removes itself and 3, so the walk goes on to 4. That one adds 9, which lies ahead
    // of the current position and is still reached in the same dispatch.
    EXPECT_EQ(trace(), (Strings{"first", "fourth", "added in this dispatch"}));
    EXPECT_FALSE(layer->hasHandler(-1, -1));
    EXPECT_EQ(layer->handlerEntries(), 2u);  // {-1, 4} and {-1, 9}; the detached ones are gone
    trace().clear();
    // In the second frame element 4 attaches 9 again. This replaces the entry instead of adding
    // another, so its note still appears once.
    frame();
    EXPECT_EQ(trace(), (Strings{"fourth", "added in this dispatch"}));
}

// A click goes first to the element under the pointer and then to the layer's -1 handler. Both get
// view coordinates, not positions relative to the panel: 150, 80 is passed on as it is, though the
// panel starts at 100, 50.
TEST_F(LayerTest, ElementClickThenLayerWideClickAndOnlyLayerWideOnEmptySpace) {
    const std::string material = colourMaterial("red", 1, 0, 0);
    load("buttons", "button = gui.createPanel('" + material +
                        "')\n"
                        "gui.setPanelRect(button, 100, 50, 200, 100)\n"
                        "gui.attachHandler(button, gui.EVENT_TYPE_MOUSE_CLICK, function(id, x, y, b, p)\n"
                        "  probe.note('button ' .. (id == button and 'own id' or id) .. ' ' .. x .. ' ' .. y .. ' ' .. "
                        "b .. ' ' .. p) end)\n"
                        "gui.attachHandler(-1, gui.EVENT_TYPE_MOUSE_CLICK, function(id, x, y) probe.note('layer ' .. "
                        "id .. ' ' .. x .. ' ' .. y) end)\n");
    renderFrame();
    // The panel covers x 100 to 300 and y 50 to 150, so the press at 150, 80 hits it. The release
    // at 500, 400 misses it and reaches the layer-wide handler alone. The last two values noted
    // for the button are the new and the previous button state, 1 and 0.
    screens->onMouseState(150, 80, 1);
    screens->onMouseState(500, 400, 0);
    EXPECT_EQ(trace(), (Strings{"button own id 150 80 1 0", "layer -1 150 80", "layer -1 500 400"}));
}

// Only what is drawn under the pointer takes a click: not an element its parent clips away
// entirely (the engine gives it an empty region at 0, 0, which it counts as holding that point, as
// all of a window shrunk below the view does), nor anything at a point beside or below the view.
TEST_F(LayerTest, APointerOnNothingDrawnHitsNoElement) {
    const std::string material = colourMaterial("green", 0, 1, 0);
    // The child sits at 300, 300 inside a box of 50 x 50 pixels, so none of it is drawn. The box
    // is transparent and must still be found by the hit test.
    Zem::Layer* layer = load("clipped", "box = gui.createPanel('" + material +
                                            "')\n"
                                            "gui.setPanelRect(box, 0, 0, 50, 50)\n"
                                            "gui.setPanelTransparent(box, true)\n"
                                            "away = gui.createPanel('" +
                                            material +
                                            "', box)\n"
                                            "gui.setPanelRect(away, 300, 300, 40, 40)\n");
    renderFrame();
    const std::string box = eval(layer, "box"), away = eval(layer, "away");
    EXPECT_EQ(eval(layer, "gui.getButtonAt(0, 0)"), box);
    // 310, 310 lies within the child's own rectangle, 300 to 340, but outside the parent that
    // clips it.
    EXPECT_EQ(eval(layer, "gui.getButtonAt(310, 310)"), "-1");
    EXPECT_EQ(eval(layer, "gui.getButtonAt(20, 20)"), box);
    ASSERT_EQ(run(layer, "gui.setPanelRect(box, 400, 400, 50, 50)"), "");
    EXPECT_EQ(eval(layer, "gui.getButtonAt(0, 0)"), "-1");  // only the clipped-away child was "there"
    EXPECT_EQ(eval(layer, "gui.getButtonAt(410, 410)"), box);
    // The box now reaches far beyond the view. 700, 500 is inside both, while 900, 500 is inside
    // the box only and must give -1.
    ASSERT_EQ(run(layer, "gui.setPanelRect(box, 0, 0, 2000, 2000)"), "");
    EXPECT_EQ(eval(layer, "gui.getButtonAt(700, 500)"), box);
    EXPECT_EQ(eval(layer, "gui.getButtonAt(900, 500)"), "-1");  // beside the 800 x 600 view
    EXPECT_EQ(eval(layer, "gui.getButtonAt(-1, 10)"), "-1");
    EXPECT_NE(away, box);
}

// An event and element pair holds a single function, so attaching again replaces the earlier one
// and does not queue a second call.
TEST_F(LayerTest, AttachingTwiceKeepsTheSecondFunction) {
    load("twice",
         "gui.attachHandler(-1, gui.EVENT_TYPE_FRAME_EXIT, function() probe.note('first') end)\n"
         "gui.attachHandler(-1, gui.EVENT_TYPE_FRAME_EXIT, function() probe.note('second') end)\n");
    frame();
    EXPECT_EQ(trace(), Strings{"second"});
}

TEST_F(LayerTest, VisibilityStartsTrueAndOnlyChangesSendEvents) {
    Zem::Layer* layer = load("seen", "", 1, 2);
    // Created after the load, so the trace holds only events caused by the calls below.
    EventRecorder recorder({-101, -102});
    EXPECT_TRUE(layer->isVisible());
    EXPECT_TRUE(Zem::layerOverlay(layer->overlayId())->isVisible());
    // Setting the state the layer already has sends nothing. Of the four calls in this test two
    // change something, which gives one hide event (-102) and then one show event (-101).
    layer->setVisible(true);
    EXPECT_TRUE(trace().empty());
    layer->setVisible(false);
    layer->setVisible(false);
    EXPECT_FALSE(Zem::layerOverlay(layer->overlayId())->isVisible());
    layer->setVisible(true);
    EXPECT_EQ(trace(), (Strings{"event -102 1 2", "event -101 1 2"}));
}

TEST_F(LayerTest, AnErrorInTheMainChunkLeavesTheSlotEmpty) {
    writeScript("bad", "gui.createPanel(")  // a syntax error
        ;
    // A chunk with a syntax error does not run at all. The load reports false and the slot stays
    // null, but the attempt has already been logged.
    EXPECT_FALSE(screens->loadLayerNow("bad", 0, 1));
    EXPECT_EQ(screens->layerAt(0, 1), nullptr);
    EXPECT_TRUE(log.contains("** Loading script ./scripts/bad.lua"));
}

// A request to exit only marks the layer. It keeps receiving events for the rest of the frame,
// including the frame end, and is deleted after that dispatch, so no handler runs in a layer that
// is already gone.
TEST_F(LayerTest, ExitLayerFromAHandlerTakesEffectAtTheFrameEndAfterAllHandlers) {
    load("leaving",
         "gui.attachHandler(-1, gui.EVENT_TYPE_FRAME_ENTER, function() probe.note('leaving asks'); gui.exitLayer() "
         "end)\n"
         "gui.attachHandler(5, gui.EVENT_TYPE_FRAME_ENTER, function() probe.note('leaving still runs') end)\n"
         "gui.attachHandler(-1, gui.EVENT_TYPE_FRAME_EXIT, function() probe.note('leaving sees the frame end') end)\n",
         2, 0);
    load("staying", "gui.attachHandler(-1, gui.EVENT_TYPE_FRAME_ENTER, function() probe.note('staying runs') end)\n", 1,
         0);
    screens->onFrameStart();
    // Screen 2 is served before screen 1, and the handler for element 5 still runs after the
    // request to exit.
    EXPECT_EQ(trace(), (Strings{"leaving asks", "leaving still runs", "staying runs"}));
    EXPECT_NE(screens->layerAt(2, 0), nullptr);
    screens->onFrameEnd();
    EXPECT_EQ(trace().back(), "leaving sees the frame end");
    EXPECT_EQ(screens->layerAt(2, 0), nullptr);
    EXPECT_NE(screens->layerAt(1, 0), nullptr);
}

// Each handler's error is caught and logged with its traceback, so a failing -1 handler does not
// stop the walk before element 2.
TEST_F(LayerTest, HandlerErrorsAreLoggedAndTheOtherHandlersStillRun) {
    load("faulty",
         "gui.attachHandler(-1, gui.EVENT_TYPE_FRAME_ENTER, function() error('handler failed') end)\n"
         "gui.attachHandler(2, gui.EVENT_TYPE_FRAME_ENTER, function() probe.note('next one runs') end)\n");
    frame();
    EXPECT_EQ(trace(), Strings{"next one runs"});
    EXPECT_TRUE(log.containsText("Error calling function"));
    EXPECT_TRUE(log.containsText("handler failed"));
    EXPECT_TRUE(log.containsText("stack traceback"));
}

TEST_F(LayerTest, OtherIdsArriveThroughTheBusWithTheirFilterArguments) {
    load("listener",
         "gui.attachHandler(-1, gui.EVENT_TYPE_END_DIALOG, function(id, result, text) probe.note(id .. ' ' .. result "
         ".. ' ' .. text) end)\n"
         "gui.attachHandler(-1, gui.EVENT_TYPE_HIDE_DIALOG, function(id, extra) probe.note('hide ' .. tostring(extra)) "
         "end)\n"
         "gui.attachHandler(-1, 4242, function() probe.note('no filter, never delivered') end)\n",
         3, 0);
    screens->enableScreen(3, false);  // bus deliveries ignore the enable state
    screens->showLayer(3, 0, false);  // and the visibility
    // The hide event carries no extra value, so the script gets nil and needs tostring, because
    // joining nil to a string is an error in Lua. The end event follows with result and text.
    screens->endDialog(7, "chosen");
    // Attaching to an id without a filter is accepted, but there is nothing to turn its data into
    // Lua arguments, so the event does not reach the script.
    Zem::sendEvent(4242, nullptr);
    EXPECT_EQ(trace(), (Strings{"hide nil", "-1 7 chosen"}));
}

TEST_F(LayerTest, DestructionUnsubscribesFromTheBus) {
    load("listener", "gui.attachHandler(-1, gui.EVENT_TYPE_END_DIALOG, function() probe.note('heard') end)\n");
    ASSERT_EQ(Zem::eventManager()->handlerCount(-202), 1u);
    // Takes a slot index, not a screen and layer pair: slot 0 is layer 0 of screen 0.
    screens->deleteLayerNow(0);
    EXPECT_EQ(Zem::eventManager()->handlerCount(-202), 0u);
    // Ending a dialog sends its events even when none was started, so a remaining subscription
    // would show up in the trace.
    screens->endDialog(0, "");
    EXPECT_TRUE(trace().empty());
}

// Deleting a panel detaches its children and does not delete them. The layer must therefore
// destroy each element it made, not just those still attached to its overlay.
TEST_F(LayerTest, ElementsLeftBehindAreDestroyedWithTheLayer) {
    const std::string material = colourMaterial("green", 0, 1, 0);
    Zem::Layer* layer = load("leftovers", "outer = gui.createPanel('" + material +
                                              "')\n"
                                              "inner = gui.createPanel('" +
                                              material +
                                              "', outer)\n"
                                              "label = gui.createText('TestFont', inner)\n"
                                              "gui.deletePanel(outer)\n");
    // The ids are read now because the layer and its Lua state are gone after the deletion, while
    // the element names are built from these ids.
    const int inner = std::stoi(eval(layer, "inner"));
    const int label = std::stoi(eval(layer, "label"));
    const int overlay = layer->overlayId();
    Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
    EXPECT_TRUE(overlays.hasOverlayElement("guictrl_" + std::to_string(inner)));  // detached, still there
    screens->deleteLayerNow(0);
    EXPECT_FALSE(overlays.hasOverlayElement("guictrl_" + std::to_string(inner)));
    EXPECT_FALSE(overlays.hasOverlayElement("guictrl_" + std::to_string(label)));
    EXPECT_FALSE(overlays.hasOverlayElement("panelbg_" + std::to_string(overlay)));
    EXPECT_EQ(overlays.getByName("panel_" + std::to_string(overlay)), nullptr);
}

TEST_F(LayerTest, OverlayZOrderFollowsTheSlot) {
    Zem::Layer* top = load("top", "", -1, 3);
    Zem::Layer* bottom = load("bottom", "", 0, 0);
    // The order is 608 plus the slot index. Layer 3 of screen -1 is slot 31 and gets 639, the
    // highest layer value and still below the mouse cursor's 649.
    EXPECT_EQ(Zem::layerOverlay(top->overlayId())->getZOrder(), 608 + 31);
    EXPECT_EQ(Zem::layerOverlay(bottom->overlayId())->getZOrder(), 608);
}

TEST(BackgroundUVs, CropCentresOneTexelPerPixelAndStretchOtherwise) {
    // Sizes are in texels, and -1 stands for the texture's own size. In the first row the margins
    // are (1024 - 800) / 2 = 112 and (1024 - 600) / 2 = 212, and the far edges 1024 - 112 = 912
    // and 1024 - 212 = 812.
    struct Case {
        int width, height;
        bool crop;
        Zem::BackgroundUVs expected;
    };
    // A 1024 x 1024 texture on an 800 x 600 view.
    const Case cases[] = {
        {-1, -1, true, {112.0f / 1024, 212.0f / 1024, 912.0f / 1024, 812.0f / 1024}},
        {400, 300, true, {0, 0, 400.0f / 1024, 300.0f / 1024}},  // smaller than the view: no margins
        {1000, 700, true, {100.0f / 1024, 50.0f / 1024, 900.0f / 1024, 650.0f / 1024}},
        {-1, -1, false, {0, 0, 1, 1}},
        {1024, 1024, false, {0, 0, 1, 1}},
        {512, 256, false, {0, 0, 0.5f, 0.25f}},
        // The extremes a script can pass: no margin arithmetic overflows.
        {-2147483647 - 1, 100, true, {0, 0, -2147483648.0f / 1024, 100.0f / 1024}},
        {2147483647, 600, true, {1073741423.0f / 1024, 0, 1073742224.0f / 1024, 600.0f / 1024}},
    };
    for (const Case& c : cases) {
        const Zem::BackgroundUVs uv = Zem::backgroundUVs(c.width, c.height, 1024, 1024, 800, 600, c.crop);
        // Compared with a tolerance of a few float steps. For the largest width neighbouring
        // floats lie 64 or more apart, so single texels cannot be told apart there.
        EXPECT_FLOAT_EQ(uv.u0, c.expected.u0) << c.width << "x" << c.height << " crop " << c.crop;
        EXPECT_FLOAT_EQ(uv.v0, c.expected.v0) << c.width << "x" << c.height << " crop " << c.crop;
        EXPECT_FLOAT_EQ(uv.u1, c.expected.u1) << c.width << "x" << c.height << " crop " << c.crop;
        EXPECT_FLOAT_EQ(uv.v1, c.expected.v1) << c.width << "x" << c.height << " crop " << c.crop;
    }
}

TEST_F(LayerTest, BackgroundIsANodeInTheBackgroundQueueThatFollowsVisibility) {
    const std::string material = textureMaterial("picture", 1024, 1024);
    Zem::Layer* layer = load("backdrop", "M = '" + material + "'", 0, 2);
    ASSERT_EQ(run(layer, "gui.setBackground(M, -1, -1, 1)"), "");  // a number is no flag: crop stays true
    Ogre::SceneNode* node = layer->background();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getName(), "./scripts/backdrop.lua/Background");
    auto* rect = static_cast<Ogre::Rectangle2D*>(node->getAttachedObject(0));
    EXPECT_EQ(rect->getRenderQueueGroup(), Ogre::RENDER_QUEUE_BACKGROUND);
    layer->setVisible(false);
    EXPECT_FALSE(rect->isVisible());
    // Replacing must also take the old node out of the scene, which the child count shows: a
    // leftover would make it three.
    ASSERT_EQ(run(layer, "gui.setBackground(M)"), "");                          // replaces the first
    EXPECT_EQ(Zem::mainSceneManager()->getRootSceneNode()->numChildren(), 2u);  // camera node + background
    // An unknown material is an error for the script, and the earlier background is gone by then,
    // so the layer ends up with none.
    EXPECT_NE(run(layer, "gui.setBackground('No/Such/Material')"), "");
    EXPECT_EQ(layer->background(), nullptr);
}

}  // namespace
}  // namespace ZemTest
