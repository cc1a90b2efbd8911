#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include <OGRE/OgreColourValue.h>
#include <OGRE/OgreRenderTarget.h>
#include <OGRE/OgreRoot.h>
#include <OGRE/OgreTextureManager.h>
#include <OGRE/Overlay/OgreBorderPanelOverlayElement.h>
#include <OGRE/Overlay/OgreFont.h>
#include <OGRE/Overlay/OgreFontManager.h>
#include <OGRE/Overlay/OgreOverlay.h>
#include <OGRE/Overlay/OgreOverlayManager.h>
#include <OGRE/Overlay/OgreTextAreaOverlayElement.h>

#include "base/resources.h"
#include "probe.h"
#include "screens/gui_elements.h"
#include "screens_fixture.h"

namespace ZemTest {
namespace {

using GuiElementsTest = ScreensTest;

Ogre::OverlayElement* element(const std::string& id) {
    return Ogre::OverlayManager::getSingleton().getOverlayElement("guictrl_" + id);
}

TEST_F(GuiElementsTest, OverlaysAndElementsShareOneCounter) {
    const int n = Zem::createLayerOverlay();
    ASSERT_NE(n, -1);
    Ogre::Overlay* overlay = Ogre::OverlayManager::getSingleton().getByName("panel_" + std::to_string(n));
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->isVisible());
    Ogre::OverlayElement* root = Ogre::OverlayManager::getSingleton().getOverlayElement("panelbg_" + std::to_string(n));
    EXPECT_EQ(root->getMetricsMode(), Ogre::GMM_RELATIVE);
    EXPECT_EQ(root->getWidth(), 1.0f);
    const std::string material = colourMaterial("white", 1, 1, 1);
    const int first = Zem::createPanel(n, material);
    const int second = Zem::createText(n, "TestFont");
    EXPECT_EQ(first, n + 1);
    EXPECT_EQ(second, n + 2);
    EXPECT_EQ(Zem::createLayerOverlay(), n + 3);
    Zem::destroyLayerOverlay(n + 3);
    Zem::destroyLayerOverlay(n);
    EXPECT_EQ(Ogre::OverlayManager::getSingleton().getByName("panel_" + std::to_string(n)), nullptr);
}

TEST_F(GuiElementsTest, ParentRuleFallsBackToTheRootForTexts) {
    Zem::Layer* layer = load("family", "M = '" + colourMaterial("white", 1, 1, 1) +
                                           "'\n"
                                           "box = gui.createPanel(M)\n"
                                           "child = gui.createPanel(M, box)\n"
                                           "label = gui.createText('TestFont', box)\n"
                                           "orphan = gui.createPanel(M, label)\n");
    const std::string root = "panelbg_" + std::to_string(layer->overlayId());
    EXPECT_EQ(element(eval(layer, "child"))->getParent()->getName(), "guictrl_" + eval(layer, "box"));
    EXPECT_EQ(element(eval(layer, "label"))->getParent()->getName(), "guictrl_" + eval(layer, "box"));
    EXPECT_EQ(element(eval(layer, "orphan"))->getParent()->getName(), root);
    EXPECT_EQ(element(eval(layer, "box"))->getParent()->getName(), root);
}

TEST_F(GuiElementsTest, WrongIdsKindsAndMaterialsRaiseErrorsAndChangeNothing) {
    Zem::Layer* layer = load("errors", "M = '" + colourMaterial("white", 1, 1, 1) +
                                           "'\n"
                                           "box = gui.createPanel(M)\n"
                                           "label = gui.createText('TestFont')\n"
                                           "gui.setPanelRect(box, 10, 20, 30, 40)\n");
    const std::string before = eval(layer, "gui.createPanel(M)");
    struct Case {
        const char* code;
        const char* message;
    };
    const Case cases[] = {
        {"gui.setPanelRect(999999, 0, 0, 1, 1)", "No GUI element with id 999999"},
        {"gui.setTextCaption(box, 'x')", "is a Panel, not a TextArea"},
        {"gui.setPanelRect(label, 0, 0, 1, 1)", "is a TextArea, not a Panel"},
        {"gui.setBorderPanelBorderSize(box, 1, 1, 1, 1)", "is a Panel, not a BorderPanel"},
        {"gui.setPanelMaterial(box, 'No/Such')", "No material named 'No/Such'"},
        {"gui.createPanel('No/Such')", "No material named 'No/Such'"},
        {"gui.createPanel(M, 999999)", "No GUI element with id 999999"},
        {"gui.deleteText(box)", "is a Panel, not a TextArea"},
        {"gui.setPanelTiling(box, 8, 1, 1)", "outside 0..7"},
        {"gui.setPanelTiling(box, 0, 0, 1)", "must not be 0"},
        {"gui.setPanelRect(box, 'left', 0, 1, 1)", "bad argument #2"},
        {"gui.attachHandler(box, gui.EVENT_TYPE_MOUSE_CLICK, 'not a function')", "bad argument #3"},
        {"gui.setGUIPanelZOrder(651)", "outside 0..650"},
        {"gui.createText('No/Font')", "Font 'No/Font' cannot be loaded"},  // drawing it would fail every frame
        {"gui.setTextFont(label, 'No/Font', 12)", "Font 'No/Font' cannot be loaded"},
    };
    for (const Case& c : cases) {
        const std::string error = run(layer, c.code);
        EXPECT_NE(error.find(c.message), std::string::npos) << c.code << " gave: " << error;
    }
    // Nothing moved, and failed creations took no number.
    Ogre::OverlayElement* box = element(eval(layer, "box"));
    EXPECT_EQ(box->getLeft(), 10.0f);
    EXPECT_EQ(box->getWidth(), 30.0f);
    EXPECT_EQ(box->getMaterialName(), colourMaterial("white", 1, 1, 1));
    EXPECT_EQ(eval(layer, "gui.createPanel(M)"), std::to_string(std::stoi(before) + 1));
}

// A font that cannot be loaded leaves nothing registered: asking again fails for the same reason
// (not on a half-made texture of the first try), and no font or texture stays behind per name.
TEST_F(GuiElementsTest, AFontThatCannotBeLoadedLeavesNothingBehind) {
    Zem::Layer* layer = load("fonts", "");
    const std::string first = run(layer, "gui.createText('No/Font')");
    EXPECT_NE(first.find("Font 'No/Font' cannot be loaded"), std::string::npos) << first;
    EXPECT_EQ(run(layer, "gui.createText('No/Font')"), first);
    EXPECT_FALSE(Ogre::FontManager::getSingleton().getByName("No/Font", Ogre::RGN_AUTODETECT));
    EXPECT_FALSE(Ogre::TextureManager::getSingleton().getByName("No/FontTexture", Ogre::RGN_AUTODETECT));
}

TEST_F(GuiElementsTest, AlignmentFollowsTheSignOfTheValue) {
    Zem::Layer* layer = load("align", "label = gui.createText('TestFont')\nbox = gui.createPanel('')\n");
    auto* label = static_cast<Ogre::TextAreaOverlayElement*>(element(eval(layer, "label")));
    Ogre::OverlayElement* box = element(eval(layer, "box"));
    struct Case {
        int value;
        Ogre::TextAreaOverlayElement::Alignment text;
        Ogre::GuiHorizontalAlignment h;
        Ogre::GuiVerticalAlignment v;
    };
    const Case cases[] = {
        {-5, Ogre::TextAreaOverlayElement::Left, Ogre::GHA_LEFT, Ogre::GVA_TOP},
        {0, Ogre::TextAreaOverlayElement::Center, Ogre::GHA_CENTER, Ogre::GVA_CENTER},
        {3, Ogre::TextAreaOverlayElement::Right, Ogre::GHA_RIGHT, Ogre::GVA_BOTTOM},
    };
    for (const Case& c : cases) {
        const std::string v = std::to_string(c.value);
        ASSERT_EQ(run(layer, "gui.setTextAlignment(label, " + v + ")"), "");
        ASSERT_EQ(run(layer, "gui.setPanelRectAlignment(box, " + v + ", " + v + ")"), "");
        EXPECT_EQ(label->getAlignment(), c.text) << c.value;
        EXPECT_EQ(box->getHorizontalAlignment(), c.h) << c.value;
        EXPECT_EQ(box->getVerticalAlignment(), c.v) << c.value;
    }
}

TEST(GuiColours, NumbersBecomeArgbBytes) {
    EXPECT_EQ(Zem::colourFromNumber(4278255360.0), 0xFF00FF00u);  // 0xFF00FF00
    EXPECT_EQ(Zem::colourFromNumber(-1.0), 0xFFFFFFFFu);          // low 32 bits of -1
    EXPECT_EQ(Zem::colourFromNumber(8573222656.0), 0xFF00FF00u);  // bits above 32 are dropped
    EXPECT_EQ(Zem::colourFromNumber(1e30), 0u);                   // outside the 64-bit range
    const Ogre::ColourValue colour = Zem::colourFromArgb(0x80FF4000u);
    EXPECT_FLOAT_EQ(colour.a, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(colour.r, 1.0f);
    EXPECT_FLOAT_EQ(colour.g, 64.0f / 255.0f);
    EXPECT_FLOAT_EQ(colour.b, 0.0f);
}

TEST_F(GuiElementsTest, TextPropertiesReachTheTextElement) {
    Zem::Layer* layer = load("texty",
                             "label = gui.createText('TestFont')\n"
                             "gui.setTextColor(label, 0xFF00FF00)\n"
                             "gui.setTextCaption(label, 'Gr\\195\\188\\195\\159e')\n");  // "Grüße" in UTF-8
    auto* label = static_cast<Ogre::TextAreaOverlayElement*>(element(eval(layer, "label")));
    EXPECT_EQ(label->getMetricsMode(), Ogre::GMM_PIXELS);
    EXPECT_EQ(label->getCharHeight(), 20.0f);
    EXPECT_EQ(label->getColour(), Ogre::ColourValue(0, 1, 0, 1));
    EXPECT_EQ(label->getCaption().size(), 5u);
    EXPECT_EQ(label->getCaption().asUTF8(),
              "Gr\xC3\xBC\xC3\x9F"
              "e");
    EXPECT_EQ(eval(layer, "select(1, gui.getTextFont(label)) .. ' ' .. select(2, gui.getTextFont(label))"),
              "TestFont 20");
    ASSERT_EQ(run(layer, "gui.setTextFont(label, 'TestFont', 31)"), "");
    EXPECT_EQ(label->getCharHeight(), 31.0f);
    ASSERT_EQ(run(layer, "gui.setTextRect(label, 0, 0, 0.5, 0.5, false)"), "");  // height back from the font size
    EXPECT_FLOAT_EQ(label->getCharHeight(), 20.0f / kViewHeight);
    ASSERT_EQ(run(layer, "gui.setTextGradient(label, 0xFFFF0000, 0xFF0000FF)"), "");
    EXPECT_EQ(label->getColourTop(), Ogre::ColourValue(1, 0, 0, 1));
    EXPECT_EQ(label->getColourBottom(), Ogre::ColourValue(0, 0, 1, 1));
}

TEST_F(GuiElementsTest, CaptionSizeHintComesFromTheParent) {
    Zem::Layer* layer = load("hint",
                             "box = gui.createPanel('')\n"
                             "gui.setPanelRect(box, 0, 0, 400, 100)\n"
                             "inside = gui.createText('TestFont', box)\n"
                             "onRoot = gui.createText('TestFont')\n");
    renderFrame();
    EXPECT_EQ(eval(layer, "table.concat({gui.getTextCaptionSizeHint(inside)}, ' ')"), "380 100 0 0");
    EXPECT_EQ(eval(layer, "table.concat({gui.getTextCaptionSizeHint(onRoot)}, ' ')"), "800 600 0 0");
}

// Nothing is drawn between the calls: hit tests and hints read the tree as the script left it.
TEST_F(GuiElementsTest, HitTestsAndSizeHintsSeeElementsBeforeTheyAreDrawn) {
    Zem::Layer* layer = load("fresh", "M = '" + colourMaterial("white", 1, 1, 1) +
                                          "'\n"
                                          "button = gui.createPanel(M)\n"
                                          "gui.setPanelRect(button, 100, 50, 200, 100)\n"
                                          "hitInChunk = gui.getButtonAt(150, 80)\n"
                                          "box = gui.createPanel('')\n"
                                          "gui.setPanelRect(box, 200, 150, 400, 100)\n"
                                          "label = gui.createText('TestFont', box)\n"
                                          "hint = table.concat({gui.getTextCaptionSizeHint(label)}, ' ')\n");
    EXPECT_EQ(eval(layer, "hitInChunk == button"), "true");
    EXPECT_EQ(eval(layer, "hint"), "380 100 0.25 0.25");
    ASSERT_EQ(run(layer, "gui.setPanelRect(button, 400, 450, 200, 100) gui.setPanelRect(box, 400, 300, 400, 100)"), "");
    EXPECT_EQ(eval(layer, "gui.getButtonAt(150, 80)"), "-1");
    EXPECT_EQ(eval(layer, "gui.getButtonAt(450, 500) == button"), "true");
    EXPECT_EQ(eval(layer, "table.concat({gui.getTextCaptionSizeHint(label)}, ' ')"), "380 100 0.5 0.5");
}

TEST_F(GuiElementsTest, CaptionsLongerThanAScreenShowsAreCutWithAWarning) {
    Zem::Layer* layer = load("long", "t = gui.createText('TestFont')\n");
    const std::string limit = std::to_string(Zem::kMaxCaptionCharacters);
    struct Case {
        std::string text;  // a Lua expression
        size_t characters;
        bool cut;
    };
    const Case cases[] = {
        {"string.rep('\\195\\169', " + limit + ")", Zem::kMaxCaptionCharacters, false},  // two bytes each
        {"string.rep('\\195\\169', " + limit + ") .. 'x'", Zem::kMaxCaptionCharacters, true},
        {"string.rep('a', 4 * 1024 * 1024)", Zem::kMaxCaptionCharacters, true},
        {"string.rep('\\128', 1024 * 1024)", Zem::kMaxCaptionCharacters, true},  // malformed: one per byte
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        log.clear();
        ASSERT_EQ(run(layer, "gui.setTextCaption(t, " + c.text + ")"), "");
        const Ogre::DisplayString caption = element(eval(layer, "t"))->getCaption();
        EXPECT_EQ(Ogre::UTFString::utf32string(caption.asUTF32()).size(), c.characters);
        EXPECT_EQ(log.containsText("Warning: caption of GUI element"), c.cut);
    }
}

// Unloading the group of a font a text uses must leave a program that draws: the font reloads in
// the next frame instead of failing inside the render.
TEST_F(GuiElementsTest, UnloadingTheGroupOfAFontInUseLeavesTextsThatDraw) {
    Zem::Layer* layer = load("unload", "t = gui.createText('TestFont') gui.setTextCaption(t, 'hello')");
    Zem::unloadResourceGroup(Ogre::RGN_DEFAULT);
    EXPECT_NO_THROW(renderFrame());
    EXPECT_TRUE(Ogre::FontManager::getSingleton().getByName("TestFont")->isLoaded());
    EXPECT_EQ(run(layer, "gui.setTextCaption(gui.createText('TestFont'), 'again')"), "");
    EXPECT_NO_THROW(renderFrame());
}

// Width of a word as formatText measures it with the test font at 20 px.
float measured(const std::string& word) {
    Ogre::FontPtr font = Ogre::FontManager::getSingleton().getByName("TestFont");
    float width = 0;
    for (char c : word) width += font->getGlyphAspectRatio(static_cast<Ogre::Font::CodePoint>(c)) * 20;
    return width;
}

TEST_F(GuiElementsTest, FormatTextWrapsByMeasuredWidth) {
    Zem::Layer* layer = load("wrap", "t = gui.createText('TestFont')\ngui.setTextSpaceWidth(t, 10)\n");
    const auto num = [](float value) { return std::to_string(value); };
    const float first = measured("first"), second = measured("second"), enormous = measured("enormous");
    struct Case {
        std::string text;
        std::string maxWidth;
        std::string expected;
    };
    const Case cases[] = {
        {"one two  three   ", "100000", "one two  three"},  // wide enough: unchanged but the trailing spaces
        {"  lead", "100000", "  lead"},                     // leading spaces stay when the word fits
        {"one two three", "0", "\\none\\ntwo\\nthree"},     // nothing fits: a break before every word
        {"a\\r\\nb", "100000", "a\\n\\nb"},                 // CR and LF each break the line
        {"first second", num(first + 10 + second - 0.5f), "first\\nsecond"},
        {"first second", num(first + 10 + second + 0.5f), "first second"},
        {"first   second", num(first + 10 + second + 0.5f), "first\\nsecond"},  // the run of spaces counts
        {"enormous", num(enormous - 0.5f), "\\nenormous"},                      // a first word wider than the line
    };
    for (const Case& c : cases) {
        const std::string expected = eval(layer, "'" + c.expected + "'");
        EXPECT_EQ(eval(layer, "gui.formatText(t, '" + c.text + "', " + c.maxWidth + ")"), expected)
            << c.text << " / " << c.maxWidth;
    }
    EXPECT_FALSE(log.containsText("***** strings mismatch"));
}

// The test font has no glyph for the space (no TrueType font of the engine has): its own space is
// as wide as a 0, as the engine draws it.
TEST_F(GuiElementsTest, SpacesAreMeasuredWithTheFontsOwnSpaceWhenTheSpaceWidthIsZero) {
    Zem::Layer* layer = load("spaces", "t = gui.createText('TestFont')\ngui.setTextSpaceWidth(t, 0)\n");
    Ogre::FontPtr font = Ogre::FontManager::getSingleton().getByName("TestFont");
    const float a = font->getGlyphAspectRatio('a') * 20;
    const float space = static_cast<float>(static_cast<int>(font->getGlyphAspectRatio('0') * 20));  // whole pixels
    ASSERT_GT(space, 0.0f);
    ASSERT_LT(space, 20.0f);
    // "a a" fits exactly when maxWidth exceeds a + space + a.
    const std::string fits = std::to_string(2 * a + space + 0.01f);
    const std::string tooNarrow = std::to_string(2 * a + space - 0.01f);
    EXPECT_EQ(eval(layer, "gui.formatText(t, 'a a', " + fits + ")"), "a a");
    EXPECT_EQ(eval(layer, "gui.formatText(t, 'a a', " + tooNarrow + ")"), "a\na");
}

// A text's rectangle is set again every frame by moving labels: the space width set once must
// survive that, before and after the element was first drawn, in either unit.
TEST_F(GuiElementsTest, SettingTheRectKeepsTheSpaceWidth) {
    Zem::Layer* layer = load("spacekeep",
                             "t = gui.createText('TestFont')\n"
                             "gui.setTextRect(t, 10, 10, 200, 30)\n"
                             "gui.setTextSpaceWidth(t, 7)\n"
                             "gui.setTextRect(t, 12, 10, 200, 30)\n");
    auto* label = static_cast<Ogre::TextAreaOverlayElement*>(element(eval(layer, "t")));
    EXPECT_FLOAT_EQ(label->getSpaceWidth(), 7.0f);
    renderFrame();
    ASSERT_EQ(run(layer, "gui.setTextRect(t, 14, 10, 200, 30)"), "");
    EXPECT_FLOAT_EQ(label->getSpaceWidth(), 7.0f);
    EXPECT_EQ(eval(layer, "gui.formatText(t, 'a b', 100000)"), "a b");
    // Switching to relative units carries the same width over in the new unit.
    ASSERT_EQ(run(layer, "gui.setTextRect(t, 0, 0, 0.5, 0.1, false)"), "");
    EXPECT_NEAR(label->getSpaceWidth(), 7.0f / kViewHeight, 1e-4f);
    ASSERT_EQ(run(layer, "gui.setTextRect(t, 10, 10, 200, 30)"), "");
    EXPECT_NEAR(label->getSpaceWidth(), 7.0f, 0.01f);
}

// The bundled menus' font, from its definition in content/media (the TrueType file is found in the
// system's font folder, as the build copies it from there).
Ogre::FontPtr bundledFont(const std::string& name) {
    Ogre::FontManager& fonts = Ogre::FontManager::getSingleton();
    if (!fonts.getByName(name)) {
        Ogre::DataStreamPtr definition = Ogre::Root::openFileStream(ZEM_SOURCE_DIR "/content/media/gui/gui.fontdef");
        fonts.parseScript(definition, Ogre::RGN_DEFAULT);
    }
    Ogre::FontPtr font = fonts.getByName(name);
    if (font) font->load();
    return font;
}

// Where each glyph's ink starts along a row band of the window, left to right: the first lit
// column of each run of lit columns.
std::vector<int> inkStarts(int top, int bottom) {
    Ogre::RenderTarget* window = Ogre::Root::getSingleton().getRenderTarget("screens test");
    std::vector<uint8_t> bytes(static_cast<size_t>(ZemTest::kViewWidth) * ZemTest::kViewHeight * 4);
    window->copyContentsToMemory(
        Ogre::Box(0, 0, ZemTest::kViewWidth, ZemTest::kViewHeight),
        Ogre::PixelBox(ZemTest::kViewWidth, ZemTest::kViewHeight, 1, Ogre::PF_BYTE_RGBA, bytes.data()));
    std::vector<int> starts;
    bool inInk = false;
    for (int x = 0; x < ZemTest::kViewWidth; ++x) {
        bool lit = false;
        for (int y = top; y < bottom && !lit; ++y)
            lit = bytes[(static_cast<size_t>(y) * ZemTest::kViewWidth + x) * 4] > 96;
        if (lit && !inInk) starts.push_back(x);
        inInk = lit;
    }
    return starts;
}

// Spaces drawn as wide as formatText measures them: the font has its own space glyph, and setting
// the rectangle (done every frame by moving labels) keeps it, instead of drawing spaces as nothing.
TEST_F(GuiElementsTest, SpacesAreDrawnAsWideAsFormatTextMeasuresThem) {
    const Ogre::FontPtr font = bundledFont("Gui/Text");
    ASSERT_TRUE(font);
    const float size = font->getTrueTypeSize();
    const float zero = font->getGlyphAspectRatio('0') * size;
    // The font's own space (it has no glyph for it: the engine draws a space as wide as a 0), not
    // nothing and not the whole character height formatText took for a missing glyph.
    const float space = zero;
    Zem::Layer* layer = load("drawnspaces",
                             "t = gui.createText('Gui/Text')\n"
                             "gui.setTextCaption(t, '0 0 0 0 0 0')\n");
    struct Case {
        const char* what;
        const char* code;
        float space;  // expected width of a drawn space
    };
    for (const Case& c :
         {Case{"rect set", "gui.setTextRect(t, 40, 100, 700, 40)", space},
          Case{"rect set again", "gui.setTextRect(t, 40, 100, 700, 40)", space},
          Case{"chosen width", "gui.setTextSpaceWidth(t, 12) gui.setTextRect(t, 40, 100, 700, 40)", 12},
          Case{"width 0 again", "gui.setTextSpaceWidth(t, 0) gui.setTextRect(t, 40, 100, 700, 40)", space}}) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(run(layer, c.code), "");
        renderFrame();
        const std::vector<int> starts = inkStarts(100, 140);
        ASSERT_EQ(starts.size(), 6u);
        // From the first zero's ink to the last one's: five zeros and five spaces.
        const float drawn = static_cast<float>(starts.back() - starts.front());
        EXPECT_NEAR(drawn, 5 * (zero + c.space), 2.0f);
        // formatText wraps exactly where the drawn text ends.
        const std::string wide = std::to_string(drawn + zero + 2.0f);
        const std::string narrow = std::to_string(drawn + zero - 2.0f);
        EXPECT_EQ(eval(layer, "gui.formatText(t, '0 0 0 0 0 0', " + wide + ")"), "0 0 0 0 0 0");
        EXPECT_EQ(eval(layer, "gui.formatText(t, '0 0 0 0 0 0', " + narrow + ")"), "0 0 0 0 0\n0");
    }
}

TEST_F(GuiElementsTest, TheNameSortingLastIsInFrontInTheHitTest) {
    // Ids k and k + 1 where k + 1 has one digit more ("guictrl_99" sorts after "guictrl_100").
    Zem::Layer* layer = load("stack", "M = '" + colourMaterial("white", 1, 1, 1) + "'\n");
    ASSERT_EQ(run(layer,
                  "repeat last = gui.createPanel(M)\n"
                  "  local found = string.match(tostring(last), '^9+$')\n"
                  "  if not found then gui.deletePanel(last) end\n"
                  "until found\n"
                  "nextOne = gui.createPanel(M)\n"
                  "gui.setPanelRect(last, 0, 0, 100, 100)\n"
                  "gui.setPanelRect(nextOne, 50, 50, 100, 100)\n"),
              "");
    renderFrame();
    EXPECT_EQ(eval(layer, "gui.getButtonAt(75, 75) == last"), "true");
    EXPECT_EQ(eval(layer, "gui.getButtonAt(125, 125) == nextOne"), "true");
    EXPECT_EQ(eval(layer, "gui.getButtonAt(700, 500, 3)"), "-1");  // the root panel yields no id
}

TEST_F(GuiElementsTest, EachBorderPieceGetsItsOwnTextureCoordinates) {
    const std::string material = colourMaterial("white", 1, 1, 1);
    Zem::Layer* layer = load("frame", "box = gui.createBorderPanel('" + material + "', '" + material +
                                          "')\n"
                                          "gui.setBorderPanelBorderSize(box, 1, 2, 3, 4)\n");
    auto* box = static_cast<Ogre::BorderPanelOverlayElement*>(element(eval(layer, "box")));
    EXPECT_EQ(box->getLeftBorderSize(), 1.0f);
    EXPECT_EQ(box->getRightBorderSize(), 2.0f);
    EXPECT_EQ(box->getTopBorderSize(), 3.0f);
    EXPECT_EQ(box->getBottomBorderSize(), 4.0f);
    using Box = Ogre::BorderPanelOverlayElement;
    struct Case {
        const char* piece;
        Ogre::String (*read)(const Box&);
    };
    const Case cases[] = {
        {"Left", [](const Box& b) { return b.getLeftBorderUVString(); }},
        {"Right", [](const Box& b) { return b.getRightBorderUVString(); }},
        {"Top", [](const Box& b) { return b.getTopBorderUVString(); }},
        {"Bottom", [](const Box& b) { return b.getBottomBorderUVString(); }},
        {"TopLeft", [](const Box& b) { return b.getTopLeftBorderUVString(); }},
        {"TopRight", [](const Box& b) { return b.getTopRightBorderUVString(); }},
        {"BottomLeft", [](const Box& b) { return b.getBottomLeftBorderUVString(); }},
        {"BottomRight", [](const Box& b) { return b.getBottomRightBorderUVString(); }},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string n = std::to_string(i + 1);
        ASSERT_EQ(run(layer,
                      "gui.setBorderPanelBorder" + std::string(cases[i].piece) + "UVCoords(box, 0." + n + ", 0, 1, 1)"),
                  "");
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Ogre::String uv = cases[i].read(*box);
        EXPECT_EQ(uv.substr(0, 3), "0." + std::to_string(i + 1)) << cases[i].piece << ": " << uv;
    }
    ASSERT_EQ(run(layer, "gui.setBorderPanelTransparent(box)"), "");  // the flag defaults to true
    EXPECT_TRUE(box->isTransparent());
    ASSERT_EQ(run(layer, "gui.setBorderPanelTransparent(box, 0)"), "");  // a number is no flag
    EXPECT_TRUE(box->isTransparent());
    ASSERT_EQ(run(layer, "gui.setBorderPanelTransparent(box, false)"), "");
    EXPECT_FALSE(box->isTransparent());
}

TEST(GuiNames, ElementIdsComeOnlyFromElementNames) {
    EXPECT_EQ(Zem::elementIdFromName("guictrl_12"), 12);
    EXPECT_EQ(Zem::elementIdFromName("guictrl_"), -1);
    EXPECT_EQ(Zem::elementIdFromName("guictrl_1x"), -1);
    EXPECT_EQ(Zem::elementIdFromName("panelbg_3"), -1);
    EXPECT_EQ(Zem::elementIdFromName("MouseCursor"), -1);
}

// Elements made in one go are numbered once, before the next frame or hit test, into the order
// numbering after each one gave: siblings by name ("guictrl_10" before "guictrl_9"), children after
// their parent, whatever order they were made in.
TEST_F(GuiElementsTest, ElementsMadeTogetherGetTheDrawingOrderOfOneByOneNumbering) {
    Zem::Layer* layer = load("batch", "M = '" + colourMaterial("white", 1, 1, 1) +
                                          "'\n"
                                          "box = gui.createPanel(M)\n"
                                          "gui.setPanelRect(box, 500, 500, 10, 10, true)\n");
    const int n = layer->overlayId();
    renderFrame();  // hit tests derive positions from the size of a drawn frame
    ASSERT_EQ(run(layer,
                  "ids = {}\n"
                  "for i = 1, 14 do\n"
                  "    local id = gui.createPanel(M, i % 3 == 0 and box or nil)\n"
                  "    if i % 3 ~= 0 then gui.setPanelRect(id, 10, 10, 50, 50, true) end\n"
                  "    ids[#ids + 1] = id\n"
                  "end\n"),
              "");
    // Before any frame numbered them, the topmost at a point the root's new children all cover is
    // the one last by name.
    std::vector<std::string> covering;
    for (int i = 1; i <= 14; ++i) {
        if (i % 3 != 0) covering.push_back("guictrl_" + eval(layer, "ids[" + std::to_string(i) + "]"));
    }
    const std::string topmost = *std::max_element(covering.begin(), covering.end());
    Ogre::OverlayElement* hit = Zem::layerElementAt(n, 20.0f / kViewWidth, 20.0f / kViewHeight);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->getName(), topmost);

    // After a frame every element has the z-order that numbering the whole overlay gives.
    ASSERT_EQ(run(layer, "for i = 1, 5 do last = gui.createPanel(M, i % 2 == 0 and box or nil) end"), "");
    frame();
    renderFrame();
    Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
    std::map<std::string, Ogre::ushort> drawn;
    for (int id = n + 1, last = std::stoi(eval(layer, "last")); id <= last; ++id) {
        const std::string name = "guictrl_" + std::to_string(id);
        if (overlays.hasOverlayElement(name)) drawn[name] = overlays.getOverlayElement(name)->getZOrder();
    }
    ASSERT_EQ(drawn.size(), 20u);
    Ogre::Overlay* overlay = Zem::layerOverlay(n);
    overlay->setZOrder(overlay->getZOrder());
    for (const auto& [name, z] : drawn) EXPECT_EQ(z, overlays.getOverlayElement(name)->getZOrder()) << name;
}

}  // namespace
}  // namespace ZemTest
