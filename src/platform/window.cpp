/*
 * Wraps an SDL window and turns SDL's event queue into WindowEvent records. create() uses the
 * video start made by startVideo() or makes its own, and Impl gives it back at the end, so starts
 * and stops stay paired. Full screen exists in two forms, one that SDL manages and a borderless
 * window that only a flag remembers; isFullScreen() covers both. pumpEvents() empties the queue,
 * translating each event for the handler or dropping it.
 */
#include "platform/window.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include "platform/key_map.h"
#include "platform/window_native.h"

namespace Zem::Platform {

// Owns the window and one start of the video subsystem, so it may only be created after that start
// has succeeded.
struct Window::Impl {
    SDL_Window* window = nullptr;
    bool borderless = false;      // full screen as a borderless window
    bool sessionWatched = false;  // watchSession succeeded
    ~Impl() {
        if (window) {
            // The session watch is tied to the window and has to end while the window still
            // exists.
            if (sessionWatched) unwatchNativeSession(window);
            SDL_DestroyWindow(window);
        }
        // Runs even when window is null, because the video start has to be given back after a
        // failed window creation too.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

namespace {
bool videoStarted = false;  // by startVideo(), for the next create()
}  // namespace

bool Window::allowThreadedStart() { return initDisplayThreads(); }

void Window::startVideo() {
    // Repeated calls before create() start the subsystem once. After a failure the flag stays
    // false, so create() tries again and reports the error.
    if (!videoStarted) videoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because destroying impl_ needs the complete Impl, which the header only declares.
Window::~Window() = default;

std::unique_ptr<Window> Window::create(const std::string& title, int width, int height, std::string& error) {
    // One start of the video system per window: the window's end stops it again.
    if (videoStarted) {
        // The start now belongs to the window being created; a later create() must make its own,
        // or the subsystem would be stopped more often than started.
        videoStarted = false;
    } else if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        // No Impl exists yet, so a failed start is not followed by a stop.
        error = SDL_GetError();
        return nullptr;
    }
    watchDisplayLoss();
    auto impl = std::make_unique<Impl>();
    // No SDL_WINDOW_OPENGL: the engine creates its own GL context on the native window.
    impl->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                    SDL_WINDOW_SHOWN);
    if (!impl->window) {
        // The message is copied before impl is destroyed on return, as its clean-up calls SDL
        // again.
        error = SDL_GetError();
        return nullptr;
    }
    enableNativeEvents();
    return std::unique_ptr<Window>(new Window(std::move(impl)));
}

std::string Window::nativeHandle() const { return nativeWindowHandle(impl_->window); }
const char* Window::engineHandleParameter() const {
    return engineDrawsInChildWindow() ? "parentWindowHandle" : "externalWindowHandle";
}
bool Window::engineWindowIsChild() const { return engineDrawsInChildWindow(); }

void Window::setIcon(const uint8_t* rgba, int width, int height) {
    // The surface borrows the caller's pixels, 4 bytes each, so a row of a 32-pixel icon is 128
    // bytes. SDL does not write to them here, which makes the const_cast acceptable.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), width, height, 32, width * 4,
                                                           SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    SDL_SetWindowIcon(impl_->window, icon);
    // SDL keeps its own copy of the icon, so the surface can go; the caller's pixels are not freed
    // with it.
    SDL_FreeSurface(icon);
}

unsigned Window::id() const { return SDL_GetWindowID(impl_->window); }

void Window::setFullScreen(bool on, int width, int height) {
    SDL_Window* w = impl_->window;
    if (on) {
        SDL_DisplayMode mode{};
        SDL_DisplayMode wanted{};
        wanted.w = width;
        wanted.h = height;
        const int display = SDL_GetWindowDisplayIndex(w);
        // SDL may offer a larger mode than the one asked for, so only an exact match is used: if
        // 1000x700 finds 1024x768, the desktop mode below is taken. A display index below 0 means
        // the query failed, and the first display is used.
        if (SDL_GetClosestDisplayMode(display < 0 ? 0 : display, &wanted, &mode) && mode.w == width &&
            mode.h == height && SDL_SetWindowDisplayMode(w, &mode) == 0 &&
            SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN) == 0)
            return;
        SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        // Full screen is left first, so that the size and position below apply to the ordinary
        // window.
        SDL_SetWindowFullscreen(w, 0);
        // The border is given back only if setBorderlessFullScreen() took it away.
        if (impl_->borderless) {
            SDL_SetWindowBordered(w, SDL_TRUE);
            impl_->borderless = false;
        }
        SDL_SetWindowSize(w, width, height);
        SDL_SetWindowPosition(w, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
}

void Window::setBorderlessFullScreen(int width, int height) {
    SDL_Window* w = impl_->window;
    // Ends any full screen of SDL's own, under which the window could not be placed and sized
    // freely.
    SDL_SetWindowFullscreen(w, 0);
    SDL_SetWindowBordered(w, SDL_FALSE);
    SDL_SetWindowPosition(w, 0, 0);
    SDL_SetWindowSize(w, width, height);
    impl_->borderless = true;
}

void Window::flush() { SDL_PumpEvents(); }

bool Window::isFullScreen() const {
    // SDL sets no full-screen flag for the borderless form, hence the separate flag.
    return impl_->borderless ||
           (SDL_GetWindowFlags(impl_->window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void Window::minimize() { SDL_MinimizeWindow(impl_->window); }
void Window::restore() { SDL_RestoreWindow(impl_->window); }
void Window::raise() { SDL_RaiseWindow(impl_->window); }
void Window::size(int& width, int& height) const { SDL_GetWindowSize(impl_->window, &width, &height); }
void Window::actualSize(int& width, int& height) const { nativeWindowSize(impl_->window, width, height); }

void Window::position(int& x, int& y) const { SDL_GetWindowPosition(impl_->window, &x, &y); }
void Window::setGrab(bool on) { SDL_SetWindowGrab(impl_->window, on ? SDL_TRUE : SDL_FALSE); }
void Window::warpMouse(int x, int y) { SDL_WarpMouseInWindow(impl_->window, x, y); }

bool Window::watchSession() {
    // Asks the system only until it succeeds; a failed attempt can be repeated by calling again.
    if (!impl_->sessionWatched) impl_->sessionWatched = watchNativeSession(impl_->window);
    return impl_->sessionWatched;
}

// Inside the switch, "break" leads to the handler and "continue" drops the event and fetches the
// next. The handler must not destroy this window, because the loop goes on using it.
void Window::pumpEvents(const std::function<void(const WindowEvent&)>& handler) {
    const Uint32 myId = id();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // A fresh record for each event, so fields that its type does not set keep their defaults.
        WindowEvent out;
        switch (e.type) {
        case SDL_MOUSEMOTION:
            if (e.motion.windowID != myId) continue;
            out.type = WindowEvent::MouseMove;
            out.x = e.motion.x;
            out.y = e.motion.y;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.windowID != myId) continue;
            out.type = e.type == SDL_MOUSEBUTTONDOWN ? WindowEvent::ButtonDown : WindowEvent::ButtonUp;
            out.x = e.button.x;
            out.y = e.button.y;
            // Anything but left and right is reported as 2.
            out.button = e.button.button == SDL_BUTTON_LEFT ? 1 : e.button.button == SDL_BUTTON_RIGHT ? 3 : 2;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.windowID != myId) continue;
            out.type = e.type == SDL_KEYDOWN ? WindowEvent::KeyDown : WindowEvent::KeyUp;
            // The keycode follows the keyboard layout, unlike a scancode, which names the key's
            // place.
            out.virtualKey = virtualKeyFromKeycode(e.key.keysym.sym);
            out.repeat = e.key.repeat != 0;
            break;
        case SDL_TEXTINPUT:
            if (e.text.windowID != myId) continue;
            out.type = WindowEvent::TextInput;
            out.text = e.text.text;
            break;
        // Carries no window id, so there is nothing to compare with myId.
        case SDL_QUIT: out.type = WindowEvent::Quit; break;
        case SDL_SYSWMEVENT:
            if (!e.syswm.msg || !translateNativeEvent(impl_->window, *e.syswm.msg, out)) continue;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.windowID != myId) continue;
            switch (e.window.event) {
            case SDL_WINDOWEVENT_ENTER: out.type = WindowEvent::MouseEnter; break;
            case SDL_WINDOWEVENT_LEAVE: out.type = WindowEvent::MouseLeave; break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                // Where activation is taken from native events, SDL's focus events are dropped, so
                // that one change is not reported twice. The same holds for the loss of focus.
                if (activationFromNativeEvents()) continue;
                out.type = WindowEvent::FocusGained;
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                if (activationFromNativeEvents()) continue;
                out.type = WindowEvent::FocusLost;
                break;
            case SDL_WINDOWEVENT_CLOSE: out.type = WindowEvent::Close; break;
            case SDL_WINDOWEVENT_MOVED: out.type = WindowEvent::Moved; break;
            // SDL sends this for every change of size, by the player or by the program;
            // SDL_WINDOWEVENT_RESIZED would miss the program's own and is ignored.
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                out.type = WindowEvent::Resized;
                out.width = e.window.data1;
                out.height = e.window.data2;
                break;
            default: continue;
            }
            break;
        default: continue;
        }
        handler(out);
    }
}

void showSystemCursor(bool on) { SDL_ShowCursor(on ? SDL_ENABLE : SDL_DISABLE); }
// SDL_QUERY returns the current state without changing it.
bool isSystemCursorShown() { return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; }

}  // namespace Zem::Platform
