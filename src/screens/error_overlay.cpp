/*
 * Puts the kept script errors on the screen above the running game. The constructor only
 * subscribes to the sprite event; onEvent then compares the error list's version with the one last
 * shown and calls refresh when they differ. refresh decides what is to be seen, has build create
 * the Ogre objects on first need, gets coloured lines from layoutErrors (which wraps through
 * wrapText) and hands them to draw, which keeps one text area per line and reuses it. dismiss goes
 * back through refresh, so shownVersion_ and showing_ are updated in one place.
 */
#include "screens/error_overlay.h"

#include <OGRE/OgreHardwarePixelBuffer.h>
#include <OGRE/OgreMaterialManager.h>
#include <OGRE/OgrePass.h>
#include <OGRE/OgreResourceGroupManager.h>
#include <OGRE/OgreTechnique.h>
#include <OGRE/OgreTextureManager.h>
#include <OGRE/Overlay/OgreFont.h>
#include <OGRE/Overlay/OgreFontManager.h>
#include <OGRE/Overlay/OgreOverlay.h>
#include <OGRE/Overlay/OgreOverlayContainer.h>
#include <OGRE/Overlay/OgreOverlayManager.h>
#include <OGRE/Overlay/OgreTextAreaOverlayElement.h>

#include "base/app_state.h"
#include "base/log.h"
#include "base/paths.h"
#include "localization/localization.h"
#include "localization/utf8.h"
#include "platform/file_system.h"
#include "screens/screen_manager.h"
#include "script/event_manager.h"
#include "script/framework_events.h"
#include "script/script_errors.h"

namespace Zem {
namespace {

const char* const kGroup = "ZemTools";
const char* const kFont = "ZemTools/ErrorText";
const char* const kMaterial = "ZemTools/ErrorBackground";
const char* const kOverlay = "ZemTools/ErrorOverlay";
const char* const kFontFile = "DejaVuSans.ttf";
// The system's copy, for content folders that bring no font of their own.
const char* const kSystemFontFolder = "/usr/share/fonts/truetype/dejavu";
// Above every layer (608..639), below the cursor (649).
constexpr unsigned short kZOrder = 648;
// In pixels, on each side of the text: a view 1024 wide leaves 1024 - 28 = 996 for wrapping.
constexpr float kMargin = 14;

// The constructor puts the newest overlay here; the destructor clears the pointer only if it still
// names the one going away, so an older overlay cannot wipe out a newer one.
ErrorOverlay*& current() {
    static ErrorOverlay* overlay = nullptr;
    return overlay;
}

std::string fontFolder() {
    const std::string bundled = joinPath(appState().mediaDir, "fonts");
    // Looks for the font file itself, not just the folder. The system folder is returned
    // unchecked; if the font cannot be loaded from there, the exception comes out of createFont
    // and ends in build.
    if (Platform::isFile(joinPath(bundled, kFontFile))) return bundled;
    return kSystemFontFolder;
}

// The font covers Latin-1, Latin Extended-A and the common punctuation (dashes, quotes, the euro,
// the replacement character of malformed text): both languages' texts and most paths.
Ogre::FontPtr createFont(float size) {
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    // Group and font are not removed with the overlay, so an overlay made later finds both here,
    // and its size argument then changes nothing.
    if (!groups.resourceGroupExists(kGroup)) {
        groups.createResourceGroup(kGroup, false);
        groups.addResourceLocation(fontFolder(), "FileSystem", kGroup);
        groups.initialiseResourceGroup(kGroup);
    }
    Ogre::FontManager& fonts = Ogre::FontManager::getSingleton();
    Ogre::FontPtr font = fonts.getByName(kFont, kGroup);
    if (!font) {
        font = fonts.create(kFont, kGroup);
        font->setType(Ogre::FT_TRUETYPE);
        font->setSource(kFontFile);
        font->setTrueTypeSize(size);
        // At 72 dots per inch a point is a pixel: size 16 renders glyphs for the 16-pixel
        // character height that draw sets.
        font->setTrueTypeResolution(72);
        font->addCodePointRange({32, 383});
        font->addCodePointRange({0x2010, 0x2027});
        font->addCodePointRange({0x20AC, 0x20AC});
        font->addCodePointRange({0xFFFD, 0xFFFD});
    }
    font->load();
    return font;
}

// A one-texel picture of the background colour (dark red, mostly opaque), so the material needs
// no file.
void createBackgroundMaterial() {
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    // Besides saving work, this keeps the texel texture from being created a second time under the
    // same name, which Ogre refuses with an exception.
    if (materials.resourceExists(kMaterial, kGroup)) return;
    Ogre::TexturePtr texel = Ogre::TextureManager::getSingleton().createManual(
        std::string(kMaterial) + "Texel", kGroup, Ogre::TEX_TYPE_2D, 1, 1, 0, Ogre::PF_BYTE_RGBA);
    // Bytes in the order red, green, blue, alpha; 235 of 255 is about 92 % opaque, which counts
    // only because of the alpha blending set below. The const_cast is needed because PixelBox
    // takes a plain void pointer; the blit only reads from it.
    const uint8_t colour[4] = {40, 6, 8, 235};
    const Ogre::PixelBox box(1, 1, 1, Ogre::PF_BYTE_RGBA, const_cast<uint8_t*>(colour));
    texel->getBuffer()->blitFromMemory(box);
    Ogre::MaterialPtr material = materials.create(kMaterial, kGroup);
    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    pass->setLightingEnabled(false);
    pass->createTextureUnitState(texel->getName());
    pass->setSceneBlending(Ogre::SBT_TRANSPARENT_ALPHA);
    pass->setDepthCheckEnabled(false);
    pass->setDepthWriteEnabled(false);
    material->load();
}

Utf32 utf32Of(const std::string& utf8) { return decodeUtf8(utf8).asUTF32(); }

// The start of a text, cut at a character boundary: a screen shows far less than this.
std::string shownPart(const std::string& utf8) {
    const size_t kMaxShownBytes = 8192;
    if (utf8.size() <= kMaxShownBytes) return utf8;
    // end is the first byte left out. If it is a continuation byte, the cut would split a
    // character, so it moves back to the lead byte: with a two-byte character at 8191 and 8192,
    // end becomes 8191 and the whole character is dropped.
    size_t end = kMaxShownBytes;
    while (end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) --end;
    return utf8.substr(0, end) + "...";
}

std::string friendlyText() {
    const auto translated = localization().translateUtf8("error.friendly");
    if (translated.second) return translated.first;
    return "Something went wrong in the game. It keeps running, but parts of it may not work. "
           "Press Escape or click to continue.";
}

}  // namespace

// Gathers characters into a paragraph and wraps it at each line feed, and once more at the end for
// the text after the last one. Each paragraph gives at least one line, so an empty text yields one
// empty line and "a" with a line feed yields "a" and an empty line.
std::vector<Utf32> wrapText(const Utf32& text, float maxWidth, const std::function<float(uint32_t)>& widthOf) {
    std::vector<Utf32> lines;
    Utf32 paragraph;
    auto flushParagraph = [&] {
        Utf32 line;
        float width = 0;
        // While it is false no break is made, so the first word stays beside its indentation and a
        // line takes at least one character even where maxWidth is narrower than that.
        bool lineHasText = false;  // more than the leading blanks (kept as a flag: texts can be long)
        size_t i = 0;
        // Leading blanks (the traceback's indentation) stay with the first line only.
        while (i < paragraph.size() && paragraph[i] == ' ') {
            line.push_back(' ');
            width += widthOf(' ');
            ++i;
        }
        auto breakLine = [&] {
            lines.push_back(line);
            line.clear();
            width = 0;
            lineHasText = false;
        };
        while (i < paragraph.size()) {
            size_t end = i;
            while (end < paragraph.size() && paragraph[end] != ' ') ++end;
            float wordWidth = 0;
            for (size_t k = i; k < end; ++k) wordWidth += widthOf(paragraph[k]);
            const float spaceWidth = lineHasText ? widthOf(' ') : 0;
            // With characters one unit wide and maxWidth 10, "hello world" needs 5 + 1 + 5 = 11
            // and breaks, the blank between the words being dropped; at maxWidth 11 it just fits.
            if (lineHasText && width + spaceWidth + wordWidth > maxWidth) {
                breakLine();
            } else if (lineHasText) {
                line.push_back(' ');
                width += spaceWidth;
            }
            // A word too wide for a line is split here: 25 such characters at maxWidth 10 make
            // pieces of 10, 10 and 5, and the next word may still join the last piece.
            for (size_t k = i; k < end; ++k) {
                const float w = widthOf(paragraph[k]);
                if (width + w > maxWidth && lineHasText) breakLine();
                line.push_back(paragraph[k]);
                width += w;
                lineHasText = true;
            }
            // Skipping the whole run of blanks leaves one between words and none at the end of a
            // line.
            i = end;
            while (i < paragraph.size() && paragraph[i] == ' ') ++i;
        }
        lines.push_back(line);
        paragraph.clear();
    };
    for (uint32_t c : text) {
        if (c == '\n') {
            flushParagraph();
        } else if (c == '\t') {
            // Only at the start of a paragraph do both blanks survive; between words they shrink
            // to one. Carriage returns are dropped below, so a CR LF pair makes a single break.
            paragraph.append(2, ' ');
        } else if (c != '\r') {
            paragraph.push_back(c);
        }
    }
    flushParagraph();
    return lines;
}

ErrorOverlay* ErrorOverlay::instance() { return current(); }

ErrorOverlay::ErrorOverlay(bool friendly, bool developer) : friendly_(friendly), developer_(developer) {
    current() = this;
    addEventHandler(EVENT_TYPE_SPRITE_UPDATE, this);
}

// Built with the first error to show: rendering the font's glyphs costs the start several
// milliseconds, and most runs never show an error.
void ErrorOverlay::build() {
    if (built_) return;
    // Set before the attempt, so that a failed build is logged once and not repeated with every
    // new error.
    built_ = true;
    Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
    try {
        // Font and material come before the overlay: if either throws, overlay_ stays null, which
        // refresh and draw take to mean that nothing can be drawn.
        createFont(fontSize_);
        createBackgroundMaterial();
        overlay_ = overlays.create(kOverlay);
        overlay_->setZOrder(kZOrder);
        background_ = static_cast<Ogre::OverlayContainer*>(
            overlays.createOverlayElement("Panel", std::string(kOverlay) + "/Background"));
        background_->setMetricsMode(Ogre::GMM_PIXELS);
        background_->setMaterialName(kMaterial, kGroup);
        overlay_->add2D(background_);
        overlay_->hide();
    } catch (const Ogre::Exception& e) {
        // Standard error and the log still get every error.
        logFormat("Error: The script-error overlay cannot be drawn: %s", e.getDescription().c_str());
    }
}

ErrorOverlay::~ErrorOverlay() {
    removeEventHandler(EVENT_TYPE_SPRITE_UPDATE, this);
    if (current() == this) current() = nullptr;
    // At shutdown the overlay manager may be gone already, and its overlays and elements with it;
    // the pointers kept here must then not be touched.
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    if (!overlays) return;
    // Taken down from the inside out: each element leaves its container before it is destroyed, so
    // no container is left holding a dead pointer.
    for (Ogre::TextAreaOverlayElement* text : texts_) {
        if (background_) background_->removeChild(text->getName());
        overlays->destroyOverlayElement(text);
    }
    texts_.clear();
    if (overlay_ && background_) overlay_->remove2D(background_);
    if (background_) overlays->destroyOverlayElement(background_);
    if (overlay_) overlays->destroy(overlay_);
}

bool ErrorOverlay::onEvent(int32_t eventId, void*) {
    // Reached every frame, so an unchanged list costs no more than a comparison of two numbers.
    if (eventId == -8 && scriptErrorsVersion() != shownVersion_) refresh();
    return false;
}

float ErrorOverlay::textWidth(const Ogre::Font* font, uint32_t c) const {
    // Layout also runs when the font could not be made, since refresh traces the lines; each
    // character then counts as 16 * 0.6 = 9.6 pixels.
    if (!font) return fontSize_ * 0.6f;
    if (c == ' ') return spaceWidth();
    return font->getGlyphAspectRatio(c) * fontSize_;
}

// A maxLines of 0 means no limit. Otherwise the list may run past the limit while it is gathered,
// and the excess is cut at the end.
std::vector<ErrorOverlay::Line> ErrorOverlay::layoutErrors(float width, size_t maxLines) const {
    std::vector<Line> lines;
    // Looked up once: the widths of every character of the list are asked for.
    const Ogre::FontPtr font = Ogre::FontManager::getSingleton().getByName(kFont, kGroup);
    auto add = [&](const std::string& utf8, float r, float g, float b) {
        // What does not fit on the screen is not laid out: an error text may be megabytes long.
        if (maxLines > 0 && lines.size() > maxLines) return;
        for (const Utf32& piece :
             wrapText(utf32Of(shownPart(utf8)), width, [&](uint32_t c) { return textWidth(font.get(), c); })) {
            lines.push_back({encodeUtf8(piece), r, g, b});
        }
    };
    const std::deque<ScriptError>& errors = scriptErrors();
    // refresh lets an empty list get this far only when there are repeats to report and the mode
    // is not the friendly one.
    if (errors.empty()) {
        // Only repeats of dismissed errors: one line keeps them visible.
        add("A dismissed script error keeps happening (" + std::to_string(dismissedRepeats()) + " times)." +
                (developer_ ? " F5 reloads the layers." : "") + " The details are in app.log and on standard error.",
            1.0f, 0.8f, 0.3f);
        return lines;
    }
    if (friendly_) {
        add(friendlyText(), 1, 1, 1);
        return lines;
    }
    const std::string count =
        errors.size() == 1 ? "Script error" : std::to_string(errors.size()) + " script errors, newest first";
    add(count + " - Escape or a click closes this" + (developer_ ? ", F5 reloads the layers" : ""), 1.0f, 0.85f, 0.3f);
    for (const ScriptError& error : errors) {
        lines.push_back({"", 1, 1, 1});
        std::string header = describeScriptError(error);
        // toupper is undefined for negative values, which a byte above 127 can be in a plain char;
        // hence the cast to unsigned char.
        header[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(header[0])));
        if (error.count > 1) header += " (" + std::to_string(error.count) + " times)";
        add(header, 1.0f, 0.55f, 0.5f);
        add(error.text, 0.95f, 0.95f, 0.95f);
    }
    // With room for 37 lines and 40 laid out, 36 are kept and the note becomes the 37th.
    if (lines.size() > maxLines && maxLines > 0) {
        lines.resize(maxLines - 1);
        lines.push_back({"... more in app.log and on standard error", 0.7f, 0.7f, 0.7f});
    }
    return lines;
}

void ErrorOverlay::refresh() {
    // Stored before anything else, so that the early return below also counts as shown and onEvent
    // does not call again next frame.
    shownVersion_ = scriptErrorsVersion();
    const bool anything = !scriptErrors().empty() || (dismissedRepeats() > 0 && !friendly_);
    if (!anything) {
        showing_ = false;
        if (overlay_) overlay_->hide();
        return;
    }
    build();
    ScreenManager* screens = ScreenManager::instance();
    // draw picks its width by the same rule; the two must agree, or the lines would be wrapped for
    // another width than the panel has.
    const float width = screens && screens->width() > 0 ? static_cast<float>(screens->width()) : 1024.0f;
    const float height = screens && screens->height() > 0 ? static_cast<float>(screens->height()) : 768.0f;
    // A view 768 high gives (768 - 28) / 20 = 37 lines.
    const auto maxLines = static_cast<size_t>((height - 2 * kMargin) / lineHeight_);
    const std::vector<Line> lines = layoutErrors(width - 2 * kMargin, maxLines);
    // The full list hides the game; a strip of repeats or the friendly note covers only its lines.
    const bool full = !scriptErrors().empty() && !friendly_;
    // A strip of two lines is 28 + 40 = 68 pixels high.
    const float backgroundHeight = full ? height : 2 * kMargin + lineHeight_ * static_cast<float>(lines.size());
    // An overlay that cannot be drawn must not take Escape and clicks from the game.
    showing_ = !scriptErrors().empty() && overlay_;
    std::string caption;
    for (const Line& line : lines) {
        if (!caption.empty()) caption += " | ";
        caption += line.utf8;
        // Tested after the line is added, so the last line goes in whole and the trace may run
        // somewhat past 300 bytes.
        if (caption.size() > 300) break;
    }
    traceFormat("overlay", "Error overlay: %s", caption.c_str());
    draw(lines, backgroundHeight);
}

void ErrorOverlay::draw(const std::vector<Line>& lines, float backgroundHeight) {
    if (!overlay_ || !background_) return;
    ScreenManager* screens = ScreenManager::instance();
    const float width = screens && screens->width() > 0 ? static_cast<float>(screens->width()) : 1024.0f;
    background_->setPosition(0, 0);
    background_->setDimensions(width, backgroundHeight);
    Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
    // Text areas are added but not removed before the destructor, so the list's size always gives
    // an unused name.
    while (texts_.size() < lines.size()) {
        auto* text = static_cast<Ogre::TextAreaOverlayElement*>(
            overlays.createOverlayElement("TextArea", std::string(kOverlay) + "/Line" + std::to_string(texts_.size())));
        // The mode comes first because the character height and space width that follow are read
        // in its units.
        text->setMetricsMode(Ogre::GMM_PIXELS);
        text->setFontName(kFont, kGroup);
        text->setCharHeight(fontSize_);
        text->setSpaceWidth(spaceWidth());
        background_->addChild(text);
        texts_.push_back(text);
    }
    for (size_t i = 0; i < texts_.size(); ++i) {
        Ogre::TextAreaOverlayElement* text = texts_[i];
        // Left over from a longer list: hidden, and kept for the next one.
        if (i >= lines.size()) {
            text->hide();
            continue;
        }
        text->setPosition(kMargin, kMargin + lineHeight_ * static_cast<float>(i));
        text->setDimensions(width - 2 * kMargin, lineHeight_);
        text->setColour(Ogre::ColourValue(lines[i].r, lines[i].g, lines[i].b));
        text->setCaption(decodeUtf8(lines[i].utf8));
        text->show();
    }
    overlay_->show();
}

void ErrorOverlay::dismiss() {
    if (!showing_) return;
    logMessage("Script errors dismissed");
    dismissScriptErrors();
    // Has to follow the dismissal, since it reads the error list afresh to choose between hiding
    // and drawing.
    refresh();
}

}  // namespace Zem
