#pragma once
// The window's input: mouse and keys turned into the screen manager's hooks in view pixels,
// activation and deactivation, the full-screen switch with letterboxing, deferred minimise and
// restore, and the per-frame Escape and space polling.
#include <cstdint>
#include <string>

#include "script/event_handler.h"

namespace Zem {
namespace Platform {
struct WindowEvent;
}

struct MousePosition {
    int x = 0;
    int y = 0;
};
// A window position in view pixels: in full screen the letterbox offset is taken off and the
// result clamped to the view.
MousePosition translateMousePosition(int x, int y, bool fullScreen, int screenWidth, int screenHeight, int viewWidth,
                                     int viewHeight);
// The bit of a mouse button (1 left, 3 right): left bit 0, right bit 1, exchanged when swapped;
// 0 for any other button.
int mouseButtonBit(int button, bool swapped);

class WINEventHandler : public IEventHandler {
public:
    // Subscribes to the window metrics and the frame start, starts input and reads core._escapeQuits and core._spaceMarksLog.
    WINEventHandler();
    ~WINEventHandler();
    WINEventHandler(const WINEventHandler&) = delete;
    WINEventHandler& operator=(const WINEventHandler&) = delete;

    bool onEvent(int32_t eventId, void* data) override;

    bool startInput();
    void stopInput();
    // A mouse or key event of the window; false when input is not active (nothing was done).
    bool handleInput(const Platform::WindowEvent& event);

    bool active() const { return active_ != 0; }
    int buttons() const { return buttons_; }
    MousePosition mouse() const { return {mouseX_, mouseY_}; }

private:
    void confineCursor(int width, int height);
    void poll();

    uint8_t escapeQuits_ = 1;
    uint8_t spaceMarksLog_ = 0;
    uint8_t active_ = 0;
    uint8_t fullScreen_ = 0;
    uint8_t buttonsSwapped_ = 0;
    uint8_t systemCursorHidden_ = 0;
    uint8_t leaveTracking_ = 0;
    uint8_t inside_ = 0;
    int32_t mouseX_ = 0;
    int32_t mouseY_ = 0;
    int32_t buttons_ = 0;
};

// The framework's input handler (none before start-up step 19, after shutdown and when input
// could not start).
WINEventHandler* winEventHandler();

// Window set-up right after the render window exists: icon, event routing, session notifications.
void setupWindow();
// False when the renderer is a software one and the player declines to continue.
bool checkDriver(const std::string& rendererName);
// The full-screen switch; nothing before the main viewport exists.
void setFullScreen(bool on);
// The window procedure: hands every waiting window event to its receiver.
void pumpWindowMessages();
// What the window procedure does with one event: activation (a click activation only once the left
// button is let go or a move loop ends), session changes, input, size, closing.
void dispatchWindowEvent(const Platform::WindowEvent& event);
// End of frame: a requested minimise or restore.
void serveWindowRequests();

}  // namespace Zem
