#pragma once
// GUI elements of the layers, on the engine's 2D overlays. One process-wide counter numbers layer
// overlays ("panel_" n with root panel "panelbg_" n) and elements ("guictrl_" id) alike; numbers are
// never reused. Operations on elements take the id a script holds and raise GuiError when the id
// names no element, the element is of the wrong kind or a material does not exist; a failed
// operation leaves every element as it was.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace Ogre {
class ColourValue;
class Overlay;
class OverlayElement;
}  // namespace Ogre

namespace Zem {

class GuiError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Layer overlays.
int createLayerOverlay();  // -1 when the overlay or its root cannot be made (the number is used up)
// Destroys the elements created on the overlay that still exist, then "panelbg_" n, then "panel_" n.
void destroyLayerOverlay(int n);
// Gives the elements made since the last numbering their place in the drawing order (siblings by
// name). The screens call it every frame once the frame handlers have run, before the frame is
// drawn, and a hit test calls it first; numbering walks a whole overlay, so it is not done per
// element.
void numberNewElements();
Ogre::Overlay* layerOverlay(int n);  // null when there is none
// The element of overlay n under the point (relative units), with positions as scripts last set them.
Ogre::OverlayElement* layerElementAt(int n, float x, float y);
// The same for a point in view pixels.
Ogre::OverlayElement* layerElementAtPixel(int n, int x, int y);
void setLayerOverlayZOrder(int n, int z);
void scrollLayerOverlay(int n, float x, float y);
void scaleLayerOverlay(int n, float x, float y);
void rotateLayerOverlay(int n, float radians);
void showLayerOverlay(int n, bool on);

// Creation on the overlay n; parent -1 (or a text) means the overlay's root panel.
int createPanel(int n, const std::string& material, int parent = -1);
int createBorderPanel(int n, const std::string& material, const std::string& borderMaterial, int parent = -1);
int createText(int n, const std::string& font, int parent = -1);
void deletePanel(int id);
void deleteText(int id);
void deleteBorderPanel(int id);

// Rectangles and alignment (negative: left/top, 0: centre, positive: right/bottom).
void setPanelRect(int id, float left, float top, float width, float height, bool pixels = true);
void setBorderPanelRect(int id, float left, float top, float width, float height, bool pixels = true);
void setTextRect(int id, float left, float top, float width, float height, bool pixels = true);
void setPanelRectAlignment(int id, int h, int v);
void setBorderPanelRectAlignment(int id, int h, int v);
void setTextRectAlignment(int id, int h, int v);

// Panels and border panels.
void setPanelMaterial(int id, const std::string& material);
void setBorderPanelMaterial(int id, const std::string& material);
void setBorderPanelBorderMaterial(int id, const std::string& material);
void setPanelTransparent(int id, bool on);
void setBorderPanelTransparent(int id, bool on);
void setPanelTiling(int id, int textureLayer, float x, float y);
void setBorderPanelTiling(int id, int textureLayer, float x, float y);
void setPanelUVCoords(int id, float uLeft, float vTop, float uRight, float vBottom);
void setBorderPanelUVCoords(int id, float uLeft, float vTop, float uRight, float vBottom);
void setBorderPanelBorderSize(int id, float left, float right, float top, float bottom);
enum class BorderPiece { Left, Right, Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };
void setBorderPanelBorderUVCoords(int id, BorderPiece piece, float uLeft, float vTop, float uRight, float vBottom);

// Texts.
void setTextAlignment(int id, int value);
void setTextColor(int id, uint32_t argb);
void setTextGradient(int id, uint32_t topArgb, uint32_t bottomArgb);
// Longer captions are cut to their first kMaxCaptionCharacters characters, with a logged warning.
constexpr size_t kMaxCaptionCharacters = 16384;
void setTextCaption(int id, const std::string& utf8);
void setTextFont(int id, const std::string& font, float height);
struct TextFont {
    std::string name;
    float height = 0;
};
TextFont getTextFont(int id);
void setTextSpaceWidth(int id, float width);
struct CaptionSizeHint {
    float width = 0, height = 0, left = 0, top = 0;
};
CaptionSizeHint getTextCaptionSizeHint(int id);
// Word-wraps the UTF-8 text for the element's font, character height and space width.
std::string formatText(int id, const std::string& utf8, float maxWidth);

// 0xAARRGGBB from a script number: the low 32 bits of its signed 64-bit value, 0 when out of range.
uint32_t colourFromNumber(double value);
Ogre::ColourValue colourFromArgb(uint32_t argb);

// The element number in an overlay element name "guictrl_" n, or -1.
int elementIdFromName(const std::string& name);

}  // namespace Zem
