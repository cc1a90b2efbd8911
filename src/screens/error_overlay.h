#pragma once
// The script-error overlay: drawn above every layer (below only the cursor), it lists the kept
// script errors newest first with their place, text and traceback, wrapped to the view. Escape or
// a click dismisses it; the game runs on underneath. For players (the friendly mode) it shows a
// short message instead, the details staying in the log and on standard error.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "localization/utf8.h"
#include "script/event_handler.h"

namespace Ogre {
class Font;
class Overlay;
class OverlayContainer;
class TextAreaOverlayElement;
}  // namespace Ogre

namespace Zem {

using Utf32 = CodePoints;

// Breaks the text into lines no wider than maxWidth: at line feeds, then between words, and
// inside a word that alone is too wide. Tabs become two blanks; leading blanks are kept.
std::vector<Utf32> wrapText(const Utf32& text, float maxWidth, const std::function<float(uint32_t)>& widthOf);

class ErrorOverlay : public IEventHandler {
public:
    // Subscribes to the sprite step of every frame (-8), which runs after the frame handlers and
    // before drawing, to pick up new errors.
    ErrorOverlay(bool friendly, bool developer);
    ~ErrorOverlay();
    ErrorOverlay(const ErrorOverlay&) = delete;
    ErrorOverlay& operator=(const ErrorOverlay&) = delete;

    bool onEvent(int32_t eventId, void* data) override;

    // Shows what the error list holds now (hides the overlay when it is empty); the overlay is
    // built when there is first something to show.
    void refresh();
    bool showing() const { return showing_; }
    // Escape or a click: the errors are dismissed and the overlay hidden.
    void dismiss();
    bool friendly() const { return friendly_; }

    static ErrorOverlay* instance();

private:
    struct Line {
        std::string utf8;
        float r, g, b;
    };
    void build();
    std::vector<Line> layoutErrors(float width, size_t maxLines) const;
    void draw(const std::vector<Line>& lines, float backgroundHeight);
    float textWidth(const Ogre::Font* font, uint32_t c) const;
    // Set on every line, so the wrapping measures blanks as the text areas draw them.
    float spaceWidth() const { return fontSize_ * 0.32f; }

    bool friendly_;
    bool developer_;
    bool showing_ = false;
    bool built_ = false;
    uint64_t shownVersion_ = 0;
    Ogre::Overlay* overlay_ = nullptr;
    Ogre::OverlayContainer* background_ = nullptr;
    std::vector<Ogre::TextAreaOverlayElement*> texts_;
    float fontSize_ = 16;
    float lineHeight_ = 20;
};

}  // namespace Zem
