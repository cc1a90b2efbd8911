/*
 * Turns the window's events into activation, input and display changes. pumpWindowMessages hands
 * waiting events to dispatchWindowEvent, which gives mouse and keys to the current WINEventHandler
 * and deals with focus, size and closing itself. A minimise or restore after a focus change in
 * full screen is only noted in the shared WindowState, and serveWindowRequests acts on it later.
 * Input runs between startInput and stopInput, and setFullScreen wraps the mode switch in that
 * pair because the handler keeps the mode it was started in.
 */
#include "app/win_event_handler.h"

#include <OGRE/OgreRenderWindow.h>
#include <OGRE/OgreViewport.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

#include "app/author_tools.h"
#include "app/display.h"
#include "app/framework.h"
#include "app/ogre_event_listener.h"
#include "app/screen_hooks.h"
#include "base/app_state.h"
#include "base/log.h"
#include "platform/key_map.h"
#include "platform/message_box.h"
#include "platform/window.h"
#include "script/event_manager.h"
#include "script/framework_events.h"
#include "script/preferences.h"

namespace Zem {
namespace {

// Process-wide window state; minimise and restore are served at the end of a frame.
struct WindowState {
    bool sessionNotification = false;
    // Set by a focus gain that came from a click; activate() then waits for the left button's
    // release or the end of a move or resize.
    bool pendingClickActivation = false;
    // Remembers the mode across the minimise, which itself leaves full screen: when focus returns,
    // the window can no longer tell.
    bool deactivatedWhileFullScreen = false;
    bool minimiseRequested = false;
    bool restoreRequested = false;
};
WindowState& windowState() {
    static WindowState s;
    return s;
}

// After a loss of focus in full screen, input is not started here, since the window has yet to be
// restored; restoreWindow starts it once the mode is back.
void activate() {
    sendEvent(EVENT_TYPE_WINDOW_ACTIVATED);
    sendEvent(EVENT_TYPE_STAGE_ACTIVATE);
    WindowState& w = windowState();
    if (w.deactivatedWhileFullScreen) {
        w.restoreRequested = true;
        w.deactivatedWhileFullScreen = false;
    } else if (winEventHandler()) {
        winEventHandler()->startInput();
    }
}

// Input stops at once in either mode, while the minimise waits for serveWindowRequests.
void deactivate() {
    sendEvent(EVENT_TYPE_WINDOW_DEACTIVATED);
    sendEvent(EVENT_TYPE_STAGE_DEACTIVATE);
    WindowState& w = windowState();
    if (display().window && display().window->isFullScreen()) {
        w.deactivatedWhileFullScreen = true;
        w.minimiseRequested = true;
    } else {
        w.deactivatedWhileFullScreen = false;
    }
    if (winEventHandler()) winEventHandler()->stopInput();
}

// The engine's window follows the window's new size: its child window is sized to match, or, where
// it draws into the window itself, it reads the new size.
void fitRenderWindow(int width, int height) {
    // Both windows are used unchecked, so callers test them first, as settleWindowSize and the
    // Resized case do.
    Display& d = display();
    if (d.window->engineWindowIsChild()) {
        d.renderWindow->resize(static_cast<unsigned>(width), static_cast<unsigned>(height));
    } else {
        d.renderWindow->windowMovedOrResized();
    }
}

// Waits briefly until the window has taken the size (the window system resizes asynchronously),
// then has the engine's window follow. False when the window has not taken it after
// about a third of a second (nobody carried the request out).
bool settleWindowSize(int width, int height) {
    Display& d = display();
    // Without both windows there is nothing to wait for, which counts as settled.
    if (!d.renderWindow || !d.window) return true;
    // 30 tries with 10 ms of sleep after each failed one block the calling thread for some 300 ms
    // at worst.
    for (int attempt = 0; attempt < 30; ++attempt) {
        d.window->flush();
        int w = 0, h = 0;
        d.window->actualSize(w, h);
        if (w == width && h == height) {
            fitRenderWindow(w, h);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

constexpr int kIconSize = 32;

// The program's icon, drawn rather than loaded: a cream plate on an amber tile.
std::vector<uint8_t> windowIcon(int size) {
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
    // For an even size the centre lies between pixels: 15.5 for 32, so columns 15 and 16 are both
    // half a pixel away and the drawing is symmetrical.
    const float centre = (size - 1) / 2.0f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = x - centre, dy = y - centre;
            // Distance as a share of half the size: for 32 the plate ends at 0.62 * 16 = 9.92
            // pixels and its rim begins beyond 0.48 * 16 = 7.68.
            const float r = std::sqrt(dx * dx + dy * dy) / (size / 2.0f);
            uint8_t* p = &rgba[(static_cast<size_t>(y) * size + x) * 4];
            // Both distances must exceed 0.42 * 32 = 13.44, which holds for the outer three
            // columns and rows (15.5, 14.5, 13.5), so a 3 by 3 block in each corner becomes
            // transparent.
            const bool corner = std::abs(dx) > size * 0.42f && std::abs(dy) > size * 0.42f;
            if (r < 0.62f) {
                const bool rim = r > 0.48f;
                p[0] = rim ? 216 : 247, p[1] = rim ? 199 : 235, p[2] = rim ? 163 : 204, p[3] = 255;
            } else {
                p[0] = 226, p[1] = 132, p[2] = 58, p[3] = corner ? 0 : 255;
            }
        }
    }
    return rgba;
}

// Full screen is left first and the window minimised second; restoreWindow undoes the two steps in
// reverse order.
void minimiseWindow() {
    logMessage("*** Minimizing window");
    setFullScreen(false);
    if (display().window) display().window->minimize();
}

void restoreWindow() {
    logMessage("*** Restoring window");
    if (display().window) display().window->restore();
    setFullScreen(true);
    // Usually setFullScreen has already started input and this returns at once; it matters when
    // the switch returned early for want of a viewport.
    if (WINEventHandler* handler = winEventHandler()) handler->startInput();
}

}  // namespace

void dispatchWindowEvent(const Platform::WindowEvent& event) {
    using Platform::WindowEvent;
    WindowState& w = windowState();
    Display& d = display();
    switch (event.type) {
    case WindowEvent::MouseMove:
    case WindowEvent::ButtonDown:
    case WindowEvent::ButtonUp:
    case WindowEvent::KeyDown:
    case WindowEvent::KeyUp:
    case WindowEvent::TextInput:
    case WindowEvent::MouseLeave:
        // A click activation (Windows only) takes effect when the button is let go.
        if (event.type == WindowEvent::ButtonUp && event.button == 1 && w.pendingClickActivation) {
            // Has to come before handleInput, which drops events while input is inactive. After a
            // focus loss the press of the activating click was dropped that way, so the screens
            // get only its release, with no button held.
            activate();
            w.pendingClickActivation = false;
        }
        if (winEventHandler()) winEventHandler()->handleInput(event);
        break;
    case WindowEvent::MouseEnter: break;  // the first move inside does the entering
    case WindowEvent::FocusGained:
        if (event.clickActivation) {
            logFormat("WM_ACTIVATE CLICKACTIVE %d", d.window ? static_cast<int>(d.window->id()) : 0);
            w.pendingClickActivation = true;
            break;
        }
        logFormat("WM_ACTIVATE ACTIVE %d", d.window ? static_cast<int>(d.window->id()) : 0);
        activate();
        break;
    case WindowEvent::MoveSizeEnded:
        if (w.pendingClickActivation) {
            activate();
            w.pendingClickActivation = false;
        }
        break;
    case WindowEvent::SessionChange:
        if (event.sessionCode == 7) {
            logMessage("***** LOCKING WINDOW");
        } else if (event.sessionCode == 8) {
            logMessage("***** UNLOCKING WINDOW");
        } else {
            logFormat("***** SESSION LOCK %d", event.sessionCode);
        }
        break;
    case WindowEvent::FocusLost:
        logFormat("WM_ACTIVATE INACTIVE %d", d.window ? static_cast<int>(d.window->id()) : 0);
        deactivate();
        break;
    case WindowEvent::Resized:
        // The engine's window follows the window here.
        if (d.renderWindow && d.window) {
            // The size is asked of the window, not taken from the event. A zero width or height is
            // kept from the engine's window, but the listener is still told.
            int width = 0, height = 0;
            d.window->actualSize(width, height);
            if (width > 0 && height > 0) fitRenderWindow(width, height);
            if (ogreEventListener()) ogreEventListener()->windowResized(d.renderWindow);
        }
        break;
    case WindowEvent::Moved:
        if (d.renderWindow) d.renderWindow->windowMovedOrResized();
        break;
    case WindowEvent::Close:
        // With a render window and a listener, closing is left to the listener; otherwise the quit
        // flag is set directly.
        if (d.renderWindow && ogreEventListener()) {
            ogreEventListener()->windowClosed(d.renderWindow);
        } else {
            appState().quit = 1;
        }
        break;
    case WindowEvent::Quit: appState().quit = 1; break;
    }
}

// Only shifts and clamps, without scaling. With a 1920x1080 screen and a 1024x768 view the offsets
// are 448 and 156: x = 400 gives -48 and is clamped to 0, x = 1500 gives 1052 and is clamped to
// 1023. In a window the position is returned as it came, even when it is outside the view.
MousePosition translateMousePosition(int x, int y, bool fullScreen, int screenWidth, int screenHeight, int viewWidth,
                                     int viewHeight) {
    if (fullScreen) {
        x -= (screenWidth - viewWidth) / 2;
        y -= (screenHeight - viewHeight) / 2;
        x = x < 0 ? 0 : x > viewWidth - 1 ? viewWidth - 1 : x;
        y = y < 0 ? 0 : y > viewHeight - 1 ? viewHeight - 1 : y;
    }
    return {x, y};
}

// The result can be or-ed straight into buttons_. With swapped buttons the right one (3) gives 1,
// so the screens see it as the main button.
int mouseButtonBit(int button, bool swapped) {
    if (button == 1) return swapped ? 2 : 1;
    if (button == 3) return swapped ? 1 : 2;
    return 0;
}

// Looked up on every call and null without a framework, so callers test the result before use.
WINEventHandler* winEventHandler() {
    const Framework* framework = Framework::current();
    return framework ? framework->input() : nullptr;
}

// Without a window, startInput fails here and its result is ignored; the subscriptions stand, and
// a later startInput can still succeed.
WINEventHandler::WINEventHandler() {
    addEventHandler(EVENT_TYPE_WINDOW_METRICS, this);
    addEventHandler(EVENT_TYPE_FRAME_STARTED, this);
    logMessage("*** Starting Input System ***");
    startInput();
    escapeQuits_ = readPrefBool("core._escapeQuits", true) ? 1 : 0;
    spaceMarksLog_ = readPrefBool("core._spaceMarksLog", false) ? 1 : 0;
}

WINEventHandler::~WINEventHandler() {
    removeEventHandler(EVENT_TYPE_WINDOW_METRICS, this);
    removeEventHandler(EVENT_TYPE_FRAME_STARTED, this);
    // Brings the system cursor back and releases a grab still held from full screen.
    stopInput();
}

bool WINEventHandler::startInput() {
    // A second start changes nothing: the mode, the swap setting and the held buttons stay as they
    // are until stopInput has run.
    if (active_) return true;
    Platform::Window* window = display().window;
    if (!window) return false;
    fullScreen_ = window->isFullScreen() ? 1 : 0;
    buttonsSwapped_ = Platform::mouseButtonsSwapped() ? 1 : 0;
    systemCursorHidden_ = 0;
    // Releases that happen while input is off are not seen, so a bit kept from before would leave
    // a button held down.
    buttons_ = 0;
    if (fullScreen_) {
        Platform::showSystemCursor(false);
        systemCursorHidden_ = 1;
        screenShowCursor(true);
    } else {
        // In a window the change of cursor waits for the first MouseMove, as the pointer may be
        // elsewhere.
        inside_ = 0;
    }
    // Must be set before confineCursor, which returns at once while input is inactive.
    active_ = 1;
    int width = 0, height = 0;
    window->size(width, height);
    confineCursor(width, height);
    return true;
}

void WINEventHandler::stopInput() {
    if (!active_) return;
    Platform::showSystemCursor(true);
    systemCursorHidden_ = 0;
    screenShowCursor(false);
    // This is the mode at the time input was started, so a grab taken then is released even if the
    // window's mode has changed since.
    if (fullScreen_) {
        if (display().window) display().window->setGrab(false);
    } else {
        leaveTracking_ = 0;
    }
    active_ = 0;
}

// Takes effect in full screen only. Each call also moves the pointer to the middle, 960/540 for
// 1920x1080, so a window metrics event recentres it too.
void WINEventHandler::confineCursor(int width, int height) {
    if (!active_ || !fullScreen_ || !display().window) return;
    display().window->setGrab(true);
    display().window->warpMouse(width / 2, height / 2);
}

bool WINEventHandler::handleInput(const Platform::WindowEvent& event) {
    using Platform::WindowEvent;
    if (!active_) return false;
    const Display& d = display();
    switch (event.type) {
    case WindowEvent::KeyDown:
        // The tools are asked first, and a key they take never reaches the screens. The second
        // argument is true only for a fresh press, not for a repeat or a release.
        if (takeToolKey(event.virtualKey, !event.repeat)) return true;
        screenKeyPress(Platform::characterFromVirtualKey(event.virtualKey), event.virtualKey);
        return true;
    case WindowEvent::KeyUp:
        if (takeToolKey(event.virtualKey, false)) return true;
        screenKeyRelease(Platform::characterFromVirtualKey(event.virtualKey), event.virtualKey);
        return true;
    case WindowEvent::TextInput: screenTextInput(event.text); return true;
    case WindowEvent::MouseMove: {
        // The first move after entering swaps the system cursor for the game's own; inside_ keeps
        // later moves from doing it again until MouseLeave clears it.
        if (!fullScreen_ && !inside_) {
            inside_ = 1;
            if (!systemCursorHidden_) {
                Platform::showSystemCursor(false);
                systemCursorHidden_ = 1;
                screenShowCursor(true);
            }
            leaveTracking_ = 1;
        }
        // The 16-bit casts give positions left of or above the window their sign: 65535 becomes
        // -1.
        const MousePosition p =
            translateMousePosition(static_cast<int16_t>(event.x), static_cast<int16_t>(event.y), fullScreen_ != 0,
                                   d.screenWidth, d.screenHeight, d.viewWidth, d.viewHeight);
        mouseX_ = p.x;
        mouseY_ = p.y;
        screenMouseState(mouseX_, mouseY_, buttons_);
        return true;
    }
    case WindowEvent::ButtonDown:
    case WindowEvent::ButtonUp: {
        const int bit = mouseButtonBit(event.button, buttonsSwapped_ != 0);
        // Buttons other than left and right count as not handled and leave buttons_ unchanged.
        if (bit == 0) return false;
        // Holding left and then right gives 1 | 2 = 3; letting left go leaves 2.
        if (event.type == WindowEvent::ButtonDown) {
            buttons_ |= bit;
        } else {
            buttons_ &= ~bit;
        }
        traceFormat("input", "Mouse buttons %d at %d/%d", buttons_, mouseX_, mouseY_);
        // A button event is reported at the position of the last move, not at coordinates of its
        // own.
        screenMouseState(mouseX_, mouseY_, buttons_);
        return true;
    }
    case WindowEvent::MouseLeave:
        // In full screen, leaving is ignored and the game's cursor stays on. In a window the
        // system cursor returns, and the next move counts as entering again.
        if (!fullScreen_) {
            inside_ = 0;
            leaveTracking_ = 0;
            Platform::showSystemCursor(true);
            systemCursorHidden_ = 0;
            screenShowCursor(false);
        }
        return true;
    default: return false;
    }
}

bool WINEventHandler::onEvent(int32_t eventId, void* data) {
    if (eventId == EVENT_TYPE_WINDOW_METRICS && data) {
        const WindowMetricsData& metrics = eventData<EVENT_TYPE_WINDOW_METRICS>(data);
        confineCursor(static_cast<int>(metrics.width), static_cast<int>(metrics.height));
    } else if (eventId == EVENT_TYPE_FRAME_STARTED) {
        poll();
    }
    return false;
}

void WINEventHandler::poll() {
    if (!active_) return;
    const bool escapeDown = Platform::isVirtualKeyDown(Platform::virtualKeyFromCharacter(27));
    // Asked on every active frame, with Escape up as well as down, and ahead of the quit test,
    // whose short-circuit would otherwise skip the call.
    const bool escapeTaken = escapeTakenByTools(escapeDown);  // the error overlay's
    if (escapeQuits_ && escapeDown && !escapeTaken) appState().quit = 1;
    // The key's state is polled, so holding space writes one marker per frame.
    if (spaceMarksLog_ && Platform::isVirtualKeyDown(Platform::virtualKeyFromCharacter(' ')))
        logMessage("=== MARKER ===================================");
}

void setupWindow() {
    if (display().window) {
        const std::vector<uint8_t> icon = windowIcon(kIconSize);
        display().window->setIcon(icon.data(), kIconSize, kIconSize);
    }
    // Window events reach the framework through pumpWindowMessages; logon-session notifications
    // exist on Windows only.
    windowState().sessionNotification = display().window && display().window->watchSession();
    logMessage(windowState().sessionNotification ? "*** LOCK HANDLER INSTALLED" : "*** LOCK HANDLER FAILED");
}

bool checkDriver(const std::string& rendererName) {
    if (!isSoftwareRenderer(rendererName)) return true;
    logFormat("Driver warning: the renderer is %s", rendererName.c_str());
    char text[1024];
    // snprintf cuts the text at 1023 characters plus the terminator, so a long renderer name
    // cannot overrun the buffer.
    std::snprintf(text, sizeof text,
                  "There seems to be no or an outdated graphics driver installed!\n(%s)\nPlease install a current "
                  "graphics driver before running the game.\nDo you still want to continue?",
                  rendererName.c_str());
    return Platform::askYesNo(appState().title, text, true);
}

void setFullScreen(bool on) {
    Display& d = display();
    if (!d.mainViewport || !d.window) return;
    WINEventHandler* handler = winEventHandler();
    // Input has to stop before the switch and start after it: startInput reads the mode from the
    // window, and does nothing while input is still active.
    if (handler) handler->stopInput();
    logFormat("Set FullScreen : %s, (%d/%d), [%d/%d]", on ? "YES" : "NO", d.viewWidth, d.viewHeight, d.screenWidth,
              d.screenHeight);
    if (on) {
        const Letterbox box = letterbox(d.viewWidth, d.viewHeight, d.screenWidth, d.screenHeight);
        logFormat("Set Dim %f, %f, %f, %f", box.left, box.top, box.width, box.height);
        d.window->setFullScreen(true, d.screenWidth, d.screenHeight);
        if (!settleWindowSize(d.screenWidth, d.screenHeight)) {
            // Nobody carried the request out (no window manager): cover the display ourselves.
            d.window->setBorderlessFullScreen(d.screenWidth, d.screenHeight);
            settleWindowSize(d.screenWidth, d.screenHeight);
        }
        // Viewport dimensions are fractions of the window, which is why the windowed branch passes
        // 0, 0, 1, 1 for all of it.
        d.mainViewport->setDimensions(box.left, box.top, box.width, box.height);
        d.backgroundViewport->setClearEveryFrame(true);  // the bars beside the view
    } else {
        d.window->setFullScreen(false, d.viewWidth, d.viewHeight);
        settleWindowSize(d.viewWidth, d.viewHeight);
        d.mainViewport->setDimensions(0, 0, 1, 1);
        // The main viewport covers the window and clears all of it, so clearing beneath it is wasted.
        d.backgroundViewport->setClearEveryFrame(false);
    }
    appState().fullScreen = on ? 1 : 0;
    if (handler) handler->startInput();
}

void pumpWindowMessages() {
    if (display().window) display().window->pumpEvents(dispatchWindowEvent);
}

// Minimise is served before restore: when focus is lost and regained within one frame both flags
// are set, and the window must end up restored in full screen.
void serveWindowRequests() {
    WindowState& w = windowState();
    if (w.minimiseRequested) {
        minimiseWindow();
        w.minimiseRequested = false;
    }
    if (w.restoreRequested) {
        w.restoreRequested = false;
        restoreWindow();
    }
}

}  // namespace Zem
