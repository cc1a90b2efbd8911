#include "screens/gui_elements.h"

#include <OGRE/OgreMaterialManager.h>
#include <OGRE/OgreTextureManager.h>
#include <OGRE/Overlay/OgreBorderPanelOverlayElement.h>
#include <OGRE/Overlay/OgreFont.h>
#include <OGRE/Overlay/OgreFontManager.h>
#include <OGRE/Overlay/OgreOverlay.h>
#include <OGRE/Overlay/OgreOverlayContainer.h>
#include <OGRE/Overlay/OgreOverlayManager.h>
#include <OGRE/Overlay/OgrePanelOverlayElement.h>
#include <OGRE/Overlay/OgreTextAreaOverlayElement.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

#include "base/log.h"
#include "localization/utf8.h"
#include "screens/screen_metrics.h"

namespace Zem {
namespace {

const char* const kPanel = "Panel";
const char* const kBorderPanel = "BorderPanel";
const char* const kText = "TextArea";
const char* const kElementPrefix = "guictrl_";

int& counter() {
    static int next = 0;
    return next;
}
// Elements each layer overlay created, so that the ones a script leaves behind go with the layer.
std::map<int, std::set<int>>& elementsOf() {
    static std::map<int, std::set<int>> owners;
    return owners;
}

// Layers with elements made since their overlay was last numbered (see createElement).
std::set<int>& unnumberedLayers() {
    static std::set<int> layers;
    return layers;
}

// The space widths scripts chose (setTextSpaceWidth), by text id, in the element's units; 0 or
// none: the font's own space.
std::map<int, float>& chosenSpaceWidths() {
    static std::map<int, float> widths;
    return widths;
}

std::string elementName(int id) { return kElementPrefix + std::to_string(id); }
std::string overlayName(int n) { return "panel_" + std::to_string(n); }
std::string rootName(int n) { return "panelbg_" + std::to_string(n); }

Ogre::OverlayManager& overlays() { return Ogre::OverlayManager::getSingleton(); }

Ogre::OverlayElement* anyElement(int id) {
    const std::string name = elementName(id);
    if (!overlays().hasOverlayElement(name)) throw GuiError("No GUI element with id " + std::to_string(id));
    return overlays().getOverlayElement(name);
}

// The element as the kind the operation works on; a border panel is also a panel.
template <typename T>
T* element(int id, const char* kind) {
    Ogre::OverlayElement* found = anyElement(id);
    T* typed = dynamic_cast<T*>(found);
    if (!typed) {
        throw GuiError("GUI element " + std::to_string(id) + " is a " + found->getTypeName() + ", not a " + kind);
    }
    return typed;
}
Ogre::PanelOverlayElement* panel(int id) { return element<Ogre::PanelOverlayElement>(id, kPanel); }
Ogre::BorderPanelOverlayElement* borderPanel(int id) {
    return element<Ogre::BorderPanelOverlayElement>(id, kBorderPanel);
}
Ogre::TextAreaOverlayElement* text(int id) { return element<Ogre::TextAreaOverlayElement>(id, kText); }

void requireMaterial(const std::string& material) {
    if (material.empty()) return;
    if (!Ogre::MaterialManager::getSingleton().getByName(material, Ogre::RGN_AUTODETECT)) {
        throw GuiError("No material named '" + material + "'");
    }
}

// A failed load leaves the font's glyph texture ("<font>Texture") registered, and a font made
// here for an unknown name: both are dropped, so that asking again fails for the same reason and
// no broken font or texture stays behind for each name tried.
void forgetFailedFont(const Ogre::FontPtr& font, bool createdHere) {
    Ogre::TextureManager& textures = Ogre::TextureManager::getSingleton();
    const Ogre::ResourcePtr leftover = textures.getResourceByName(font->getName() + "Texture", font->getGroup());
    if (leftover && !leftover->isLoaded()) textures.remove(leftover);
    if (createdHere) Ogre::FontManager::getSingleton().remove(font);
}

// The font of that name, created when there is none, and loaded: a text whose font cannot be
// loaded would fail every frame it is drawn, so that is an error for the script instead.
Ogre::FontPtr ensureFont(const std::string& font) {
    auto result = Ogre::FontManager::getSingleton().createOrRetrieve(font, Ogre::RGN_DEFAULT);
    Ogre::FontPtr found = Ogre::static_pointer_cast<Ogre::Font>(result.first);
    std::string reason;
    try {
        found->load();
    } catch (const Ogre::Exception& e) {
        reason = ": " + e.getDescription();
    }
    if (!found->isLoaded()) {
        forgetFailedFont(found, result.second);
        throw GuiError("Font '" + font + "' cannot be loaded" + reason);
    }
    return found;
}

Ogre::OverlayContainer* parentFor(int n, int parent) {
    if (parent != -1) {
        if (auto* container = dynamic_cast<Ogre::OverlayContainer*>(anyElement(parent))) return container;
    }
    const std::string root = rootName(n);
    if (!overlays().hasOverlayElement(root)) throw GuiError("No layer overlay " + std::to_string(n));
    return static_cast<Ogre::OverlayContainer*>(overlays().getOverlayElement(root));
}

int takeNumber() { return counter()++; }

// The overlay system derives absolute positions (and turns pixel positions into relative ones) only
// while it draws; hit tests and size hints between two frames must see what scripts set since.
// That takes the viewport size of a drawn frame: before the first one there is nothing to update.
void updateDerivedPositions(Ogre::OverlayElement* element) {
    if (overlays().getViewportWidth() <= 0 || overlays().getViewportHeight() <= 0) return;
    while (element->getParent()) element = element->getParent();
    // Updating rebuilds geometry too (a text may load its font): a failure leaves the positions of
    // the last frame, and the next render reports it again.
    try {
        element->_update();
    } catch (const Ogre::Exception& e) {
        logFormat("Error: Zem::updateDerivedPositions: %s", e.getDescription().c_str());
    }
}

// Takes the element out of its parent and its overlay before it is destroyed. Removed from its
// parent only, a panel would still name the overlay and count as one of its top-level elements:
// its destructor would then renumber the whole overlay, once for every element destroyed.
void detach(Ogre::OverlayElement* element) {
    if (Ogre::OverlayContainer* parent = element->getParent()) parent->removeChild(element->getName());
    element->_notifyParent(nullptr, nullptr);
}

template <typename T>
T* createElement(int n, const char* type, int parent, int& id) {
    Ogre::OverlayContainer* container = parentFor(n, parent);
    id = takeNumber();
    auto* created = static_cast<T*>(overlays().createOverlayElement(type, elementName(id)));
    container->addChild(created);
    // A new child takes its parent's z-order + 1, the same as its siblings; numbering the overlay
    // again orders siblings by name for drawing and for the hit test. That walks the whole overlay,
    // so it waits until the next frame or hit test: a layer that builds many elements at once is
    // numbered once, not once per element.
    unnumberedLayers().insert(n);
    elementsOf()[n].insert(id);
    return created;
}

void destroyElement(int id, const char* kind) {
    Ogre::OverlayElement* found = anyElement(id);
    if (found->getTypeName() != kind) {
        throw GuiError("GUI element " + std::to_string(id) + " is a " + found->getTypeName() + ", not a " + kind);
    }
    detach(found);
    overlays().destroyOverlayElement(found);
    for (auto& entry : elementsOf()) entry.second.erase(id);
    chosenSpaceWidths().erase(id);
}

void setRect(Ogre::OverlayElement* target, float left, float top, float width, float height, bool pixels) {
    target->setMetricsMode(pixels ? Ogre::GMM_PIXELS : Ogre::GMM_RELATIVE);
    target->setPosition(left, top);
    target->setDimensions(width, height);
}

void setRectAlignment(Ogre::OverlayElement* target, int h, int v) {
    target->setHorizontalAlignment(h < 0 ? Ogre::GHA_LEFT : h == 0 ? Ogre::GHA_CENTER : Ogre::GHA_RIGHT);
    target->setVerticalAlignment(v < 0 ? Ogre::GVA_TOP : v == 0 ? Ogre::GVA_CENTER : Ogre::GVA_BOTTOM);
}

void setTiling(Ogre::PanelOverlayElement* target, int textureLayer, float x, float y) {
    if (textureLayer < 0 || textureLayer > 7) {
        throw GuiError("Texture layer " + std::to_string(textureLayer) + " is outside 0..7");
    }
    if (x == 0 || y == 0) throw GuiError("Tiling repeat counts must not be 0");
    target->setTiling(x, y, static_cast<Ogre::ushort>(textureLayer));
}

void setFill(Ogre::OverlayElement* target, const std::string& material) {
    requireMaterial(material);
    target->setMaterialName(material);
}

// A font's space as a width per character height. The engine's TrueType fonts never hold a glyph
// for it (FreeType renders no bitmap for a space, and the engine leaves such code points out, with
// "did not find charcode 32"); the engine then draws a space as wide as the digit 0, so that is
// the font's own space.
float spaceAspect(const Ogre::FontPtr& font) {
    if (!font) return 1.0f;
    const Ogre::Font::UVRect& glyph = font->getGlyphTexCoords(' ');
    const bool hasSpace = glyph.width() != 0 || glyph.height() != 0;
    return font->getGlyphAspectRatio(hasSpace ? ' ' : '0');
}

// The engine draws a space with the element's space width, which it derives itself only when it
// was never set (a width set to 0 draws spaces as nothing): always give it the width formatText
// measures, the script's choice or else the font's own space at this height.
void applySpaceWidth(int id, Ogre::TextAreaOverlayElement* target) {
    const auto chosen = chosenSpaceWidths().find(id);
    if (chosen != chosenSpaceWidths().end() && chosen->second != 0) {
        target->setSpaceWidth(chosen->second);
        return;
    }
    target->setSpaceWidth(spaceAspect(target->getFont()) * target->getCharHeight());
}

void setFont(int id, Ogre::TextAreaOverlayElement* target, const std::string& font, float height) {
    ensureFont(font);
    target->setFontName(font);
    target->setCharHeight(height);
    applySpaceWidth(id, target);
}

float fontSize(Ogre::TextAreaOverlayElement* target) {
    const Ogre::FontPtr& font = target->getFont();
    return font ? font->getTrueTypeSize() : target->getCharHeight();
}

std::string fontNameOf(const Ogre::TextAreaOverlayElement* target) {
    const Ogre::FontPtr& font = target->getFont();
    return font ? font->getName() : std::string();
}

}  // namespace

int elementIdFromName(const std::string& name) {
    const size_t prefix = std::char_traits<char>::length(kElementPrefix);
    if (name.compare(0, prefix, kElementPrefix) != 0 || name.size() == prefix) return -1;
    char* end = nullptr;
    const long value = std::strtol(name.c_str() + prefix, &end, 10);
    if (*end != '\0' || value < 0 || value > INT32_MAX) return -1;
    return static_cast<int>(value);
}

int createLayerOverlay() {
    const int n = takeNumber();
    try {
        Ogre::Overlay* overlay = overlays().create(overlayName(n));
        auto* root = static_cast<Ogre::OverlayContainer*>(overlays().createOverlayElement(kPanel, rootName(n)));
        root->setMetricsMode(Ogre::GMM_RELATIVE);
        root->setPosition(0, 0);
        root->setDimensions(1, 1);
        overlay->add2D(root);
        overlay->show();
    } catch (const Ogre::Exception& e) {
        logFormat("Error: Zem::createLayerOverlay: %s", e.getDescription().c_str());
        if (overlays().hasOverlayElement(rootName(n))) overlays().destroyOverlayElement(rootName(n));
        if (overlays().getByName(overlayName(n))) overlays().destroy(overlayName(n));
        return -1;
    }
    return n;
}

void destroyLayerOverlay(int n) {
    if (n == -1) return;
    auto owned = elementsOf().find(n);
    if (owned != elementsOf().end()) {
        // Newest first: children were made after their parents.
        for (auto id = owned->second.rbegin(); id != owned->second.rend(); ++id) {
            const std::string name = elementName(*id);
            chosenSpaceWidths().erase(*id);
            if (!overlays().hasOverlayElement(name)) continue;
            Ogre::OverlayElement* leftover = overlays().getOverlayElement(name);
            detach(leftover);
            overlays().destroyOverlayElement(leftover);
        }
        elementsOf().erase(owned);
    }
    if (overlays().hasOverlayElement(rootName(n))) overlays().destroyOverlayElement(rootName(n));
    if (overlays().getByName(overlayName(n))) overlays().destroy(overlayName(n));
    unnumberedLayers().erase(n);
}

void numberNewElements() {
    for (int n : unnumberedLayers()) {
        if (Ogre::Overlay* overlay = layerOverlay(n)) overlay->setZOrder(overlay->getZOrder());
    }
    unnumberedLayers().clear();
}

namespace {
// The engine's own search (the topmost visible element whose region holds the point, looking into
// a container only where it holds the point itself), except that an element its parent clips away
// entirely holds no point: the engine gives it the empty region (0, 0, 0, 0) and counts that as
// holding the point (0, 0), so a click there hit such an element (in a window shrunk below the view
// every element is one).
Ogre::OverlayElement* elementAt(Ogre::OverlayElement* element, float x, float y) {
    if (!element->isVisible()) return nullptr;
    Ogre::RealRect region;
    element->_getClippingRegion(region);
    if (region.width() <= 0 || region.height() <= 0 || !element->contains(x, y)) return nullptr;
    if (!element->isContainer()) return element;
    auto* container = static_cast<Ogre::OverlayContainer*>(element);
    if (!container->isChildrenProcessEvents()) return element;
    Ogre::OverlayElement* found = element;
    int z = -1;
    for (const auto& entry : container->getChildren()) {
        Ogre::OverlayElement* child = entry.second;
        if (!child->isEnabled() || static_cast<int>(child->getZOrder()) <= z) continue;
        if (Ogre::OverlayElement* hit = elementAt(child, x, y)) {
            z = static_cast<int>(child->getZOrder());
            found = hit;
        }
    }
    return found;
}
}  // namespace

Ogre::Overlay* layerOverlay(int n) { return n == -1 ? nullptr : overlays().getByName(overlayName(n)); }

Ogre::OverlayElement* layerElementAt(int n, float x, float y) {
    Ogre::Overlay* overlay = layerOverlay(n);
    if (!overlay) return nullptr;
    numberNewElements();
    if (Ogre::OverlayContainer* root = overlay->getChild(rootName(n))) updateDerivedPositions(root);
    Ogre::OverlayContainer* root = overlay->getChild(rootName(n));
    return root ? elementAt(root, x, y) : nullptr;
}

Ogre::OverlayElement* layerElementAtPixel(int n, int x, int y) {
    // In the units the engine places the elements in: parts of the viewport they are drawn on,
    // which is smaller than the view in a window shrunk below it.
    const float width = overlays().getViewportWidth(), height = overlays().getViewportHeight();
    if (width <= 0 || height <= 0) return nullptr;
    return layerElementAt(n, static_cast<float>(x) / width, static_cast<float>(y) / height);
}

void setLayerOverlayZOrder(int n, int z) {
    if (Ogre::Overlay* overlay = layerOverlay(n)) {
        if (z < 0 || z > 650) throw GuiError("Z-order " + std::to_string(z) + " is outside 0..650");
        overlay->setZOrder(static_cast<Ogre::ushort>(z));
    }
}
void scrollLayerOverlay(int n, float x, float y) {
    if (Ogre::Overlay* overlay = layerOverlay(n)) overlay->setScroll(x, y);
}
void scaleLayerOverlay(int n, float x, float y) {
    if (Ogre::Overlay* overlay = layerOverlay(n)) overlay->setScale(x, y);
}
void rotateLayerOverlay(int n, float radians) {
    if (Ogre::Overlay* overlay = layerOverlay(n)) overlay->setRotate(Ogre::Radian(radians));
}
void showLayerOverlay(int n, bool on) {
    if (Ogre::Overlay* overlay = layerOverlay(n)) on ? overlay->show() : overlay->hide();
}

int createPanel(int n, const std::string& material, int parent) {
    requireMaterial(material);
    int id = -1;
    auto* created = createElement<Ogre::PanelOverlayElement>(n, kPanel, parent, id);
    created->setMaterialName(material);
    created->show();
    return id;
}

int createBorderPanel(int n, const std::string& material, const std::string& borderMaterial, int parent) {
    requireMaterial(material);
    requireMaterial(borderMaterial);
    int id = -1;
    auto* created = createElement<Ogre::BorderPanelOverlayElement>(n, kBorderPanel, parent, id);
    created->setMaterialName(material);
    created->setBorderMaterialName(borderMaterial);
    created->show();
    return id;
}

int createText(int n, const std::string& font, int parent) {
    Ogre::FontPtr fontResource = ensureFont(font);
    int id = -1;
    auto* created = createElement<Ogre::TextAreaOverlayElement>(n, kText, parent, id);
    created->setMetricsMode(Ogre::GMM_PIXELS);
    created->setColour(Ogre::ColourValue::White);
    created->setFontName(font);
    created->setCharHeight(fontResource->getTrueTypeSize());
    applySpaceWidth(id, created);
    return id;
}

void deletePanel(int id) { destroyElement(id, kPanel); }
void deleteText(int id) { destroyElement(id, kText); }
void deleteBorderPanel(int id) { destroyElement(id, kBorderPanel); }

void setPanelRect(int id, float left, float top, float width, float height, bool pixels) {
    setRect(panel(id), left, top, width, height, pixels);
}
void setBorderPanelRect(int id, float left, float top, float width, float height, bool pixels) {
    setRect(borderPanel(id), left, top, width, height, pixels);
}
void setTextRect(int id, float left, float top, float width, float height, bool pixels) {
    Ogre::TextAreaOverlayElement* target = text(id);
    const int windowHeight = viewMetrics().windowHeight;
    const float unit = static_cast<float>(windowHeight > 0 ? windowHeight : 1);
    // A space width the script chose is kept, in the units of the new mode.
    const bool wasPixels = target->getMetricsMode() != Ogre::GMM_RELATIVE;
    if (auto chosen = chosenSpaceWidths().find(id); chosen != chosenSpaceWidths().end()) {
        if (wasPixels && !pixels) chosen->second /= unit;
        if (!wasPixels && pixels) chosen->second *= unit;
    }
    setRect(target, left, top, width, height, pixels);
    const float size = fontSize(target);
    target->setCharHeight(pixels ? size : size / unit);
    applySpaceWidth(id, target);
}

void setPanelRectAlignment(int id, int h, int v) { setRectAlignment(panel(id), h, v); }
void setBorderPanelRectAlignment(int id, int h, int v) { setRectAlignment(borderPanel(id), h, v); }
void setTextRectAlignment(int id, int h, int v) { setRectAlignment(text(id), h, v); }

void setPanelMaterial(int id, const std::string& material) { setFill(panel(id), material); }
void setBorderPanelMaterial(int id, const std::string& material) { setFill(borderPanel(id), material); }
void setBorderPanelBorderMaterial(int id, const std::string& material) {
    Ogre::BorderPanelOverlayElement* target = borderPanel(id);
    requireMaterial(material);
    target->setBorderMaterialName(material);
}
void setPanelTransparent(int id, bool on) { panel(id)->setTransparent(on); }
void setBorderPanelTransparent(int id, bool on) { borderPanel(id)->setTransparent(on); }
void setPanelTiling(int id, int textureLayer, float x, float y) { setTiling(panel(id), textureLayer, x, y); }
void setBorderPanelTiling(int id, int textureLayer, float x, float y) {
    setTiling(borderPanel(id), textureLayer, x, y);
}
void setPanelUVCoords(int id, float uLeft, float vTop, float uRight, float vBottom) {
    panel(id)->setUV(uLeft, vTop, uRight, vBottom);
}
void setBorderPanelUVCoords(int id, float uLeft, float vTop, float uRight, float vBottom) {
    borderPanel(id)->setUV(uLeft, vTop, uRight, vBottom);
}
void setBorderPanelBorderSize(int id, float left, float right, float top, float bottom) {
    borderPanel(id)->setBorderSize(left, right, top, bottom);
}
void setBorderPanelBorderUVCoords(int id, BorderPiece piece, float u1, float v1, float u2, float v2) {
    Ogre::BorderPanelOverlayElement* target = borderPanel(id);
    switch (piece) {
    case BorderPiece::Left: target->setLeftBorderUV(u1, v1, u2, v2); break;
    case BorderPiece::Right: target->setRightBorderUV(u1, v1, u2, v2); break;
    case BorderPiece::Top: target->setTopBorderUV(u1, v1, u2, v2); break;
    case BorderPiece::Bottom: target->setBottomBorderUV(u1, v1, u2, v2); break;
    case BorderPiece::TopLeft: target->setTopLeftBorderUV(u1, v1, u2, v2); break;
    case BorderPiece::TopRight: target->setTopRightBorderUV(u1, v1, u2, v2); break;
    case BorderPiece::BottomLeft: target->setBottomLeftBorderUV(u1, v1, u2, v2); break;
    case BorderPiece::BottomRight: target->setBottomRightBorderUV(u1, v1, u2, v2); break;
    }
}

void setTextAlignment(int id, int value) {
    text(id)->setAlignment(value < 0    ? Ogre::TextAreaOverlayElement::Left
                           : value == 0 ? Ogre::TextAreaOverlayElement::Center
                                        : Ogre::TextAreaOverlayElement::Right);
}
void setTextColor(int id, uint32_t argb) { text(id)->setColour(colourFromArgb(argb)); }
void setTextGradient(int id, uint32_t topArgb, uint32_t bottomArgb) {
    Ogre::TextAreaOverlayElement* target = text(id);
    target->setColourTop(colourFromArgb(topArgb));
    target->setColourBottom(colourFromArgb(bottomArgb));
}
void setTextCaption(int id, const std::string& utf8) {
    Ogre::TextAreaOverlayElement* target = text(id);
    // The overlay keeps a few hundred bytes of geometry per character: a caption longer than any
    // screen shows would only exhaust memory. Cut before the first byte that starts a character past
    // the limit; a continuation byte without its lead byte is malformed and counts as one.
    size_t characters = 0;
    size_t cut = 0;
    int following = 0;  // continuation bytes the last lead byte announced
    for (; cut < utf8.size(); ++cut) {
        const auto byte = static_cast<unsigned char>(utf8[cut]);
        if ((byte & 0xC0) == 0x80 && following > 0) {
            --following;
            continue;
        }
        if (characters == kMaxCaptionCharacters) break;
        ++characters;
        following = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
    }
    if (cut < utf8.size()) {
        logFormat("Warning: caption of GUI element %d cut to %zu of its %zu bytes (at most %zu characters)", id, cut,
                  utf8.size(), kMaxCaptionCharacters);
        target->setCaption(decodeUtf8(utf8.substr(0, cut)));
        return;
    }
    target->setCaption(decodeUtf8(utf8));
}
void setTextFont(int id, const std::string& font, float height) { setFont(id, text(id), font, height); }
TextFont getTextFont(int id) {
    Ogre::TextAreaOverlayElement* target = text(id);
    return {fontNameOf(target), target->getCharHeight()};
}
void setTextSpaceWidth(int id, float width) {
    Ogre::TextAreaOverlayElement* target = text(id);
    chosenSpaceWidths()[id] = width;
    applySpaceWidth(id, target);
}

CaptionSizeHint getTextCaptionSizeHint(int id) {
    Ogre::TextAreaOverlayElement* target = text(id);
    const ViewMetrics view = viewMetrics();
    Ogre::OverlayContainer* parent = target->getParent();
    if (!parent) {
        return {static_cast<float>(view.viewWidth), static_cast<float>(view.viewHeight), -1, -1};
    }
    updateDerivedPositions(parent);
    CaptionSizeHint hint;
    const float width = parent->getWidth();
    const float height = parent->getHeight();
    hint.width = width > 1 ? width * 0.95f : static_cast<float>(view.viewWidth);
    hint.height = height > 1 ? height : static_cast<float>(view.viewHeight);
    hint.left = parent->_getDerivedLeft();
    hint.top = parent->_getDerivedTop();
    return hint;
}

std::string formatText(int id, const std::string& utf8, float maxWidth) {
    Ogre::TextAreaOverlayElement* target = text(id);

    const Ogre::DisplayString decoded = decodeUtf8(utf8);
    const std::string there = decoded.asUTF8();
    const Ogre::DisplayString back = decodeUtf8(there);
    const std::string thereAgain = back.asUTF8();
    const Ogre::DisplayString backAgain = decodeUtf8(thereAgain);
    if (there != thereAgain) logMessage("***** strings mismatch");
    if (back != backAgain) logMessage("***** strings mismatch");

    const Ogre::FontPtr font = target->getFont();
    const float charHeight = target->getCharHeight();
    // What the element draws a space with (see applySpaceWidth), in pixels as the engine keeps it.
    const float spaceWidth = target->getSpaceWidth();
    auto measure = [&](const Ogre::UTFString::utf32string& part) {
        float width = 0;
        for (Ogre::UTFString::unicode_char c : part) {
            if (c == ' ' && spaceWidth != 0) {
                width += spaceWidth;
            } else {
                width += (font ? font->getGlyphAspectRatio(c) : 1.0f) * charHeight;
            }
        }
        return width;
    };

    const Ogre::UTFString::utf32string source = decoded.asUTF32();
    Ogre::UTFString::utf32string result;
    float lineWidth = 0;
    size_t separatorStart = 0;
    size_t i = 0;
    const size_t size = source.size();
    auto isBreak = [](Ogre::UTFString::unicode_char c) { return c == '\r' || c == '\n'; };
    while (i < size) {
        size_t a = i;
        while (a < size && source[a] == ' ') ++a;
        const auto separator = source.substr(separatorStart, a - separatorStart);
        i = a;
        while (i < size && source[i] != ' ' && !isBreak(source[i])) ++i;
        const auto word = source.substr(a, i - a);
        separatorStart = i;
        if (!word.empty()) {
            const float s = measure(separator);
            const float w = measure(word);
            if (maxWidth > lineWidth + s + w) {
                result += separator;
                result += word;
                lineWidth += s + w;
            } else {
                result += U'\n';
                result += word;
                lineWidth = w;
            }
        }
        while (i < size && isBreak(source[i])) {
            result += U'\n';
            lineWidth = 0;
            ++i;
            separatorStart = i;
        }
    }
    return encodeUtf8(result);
}

uint32_t colourFromNumber(double value) {
    // The signed 64-bit range is [-2^63, 2^63); NaN falls outside as well.
    if (!(value >= -9223372036854775808.0 && value < 9223372036854775808.0)) return 0;
    return static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(value)));
}

Ogre::ColourValue colourFromArgb(uint32_t argb) {
    return Ogre::ColourValue(static_cast<float>((argb >> 16) & 0xFF) / 255.0f,
                             static_cast<float>((argb >> 8) & 0xFF) / 255.0f, static_cast<float>(argb & 0xFF) / 255.0f,
                             static_cast<float>((argb >> 24) & 0xFF) / 255.0f);
}

}  // namespace Zem
