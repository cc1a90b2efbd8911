#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#include <unistd.h>
#endif

#include "platform/key_map.h"
#include "platform/window.h"
#include "platform/window_native.h"

namespace Zem::Platform {
namespace {
void (*displayLost)() = nullptr;
#if defined(SDL_VIDEO_DRIVER_X11)
pid_t watchingProcess = 0;
// The display server went away (on any connection: ours, the engine's, a message box's). Xlib would
// call exit(), whose handlers destroy the window over the dead connection, where SDL waits for an
// event that never comes, at full CPU, for ever. Nothing can be shown any more: the program's
// handler saves what it can and ends the process; without one it ends here.
// A message box runs in a child process forked from ours, which inherits this handler: there the
// program's handler would wait for locks a thread of ours held at the fork, so the child just ends.
int onDisplayLost(Display*) {
    if (getpid() != watchingProcess) _exit(1);
    static const char text[] = "Fatal: the connection to the display was lost\n";
    (void)!::write(STDERR_FILENO, text, sizeof text - 1);
    if (displayLost) displayLost();
    _exit(1);
}
#endif
}  // namespace

void watchDisplayLoss() {
#if defined(SDL_VIDEO_DRIVER_X11)
    watchingProcess = getpid();
    XSetIOErrorHandler(onDisplayLost);
#endif
}

bool initDisplayThreads() {
#if defined(SDL_VIDEO_DRIVER_X11)
    return XInitThreads() != 0;
#else
    return false;
#endif
}

void setDisplayLostHandler(void (*handler)()) {
    displayLost = handler;
    watchDisplayLoss();
}

std::string nativeWindowHandle(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info)) return {};
#if defined(SDL_VIDEO_DRIVER_X11)
    if (info.subsystem == SDL_SYSWM_X11) return std::to_string(static_cast<unsigned long>(info.info.x11.window));
#endif
    return {};
}

// The engine draws into a child window, which the mouse and key events pass through.
bool engineDrawsInChildWindow() { return true; }

void nativeWindowSize(SDL_Window* window, int& width, int& height) {
    SDL_GetWindowSize(window, &width, &height);
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes)) {
            width = attributes.width;
            height = attributes.height;
        }
    }
#endif
}

// SDL's events say all there is: no click activation, move loops or session notifications here.
void enableNativeEvents() {}
bool activationFromNativeEvents() { return false; }
bool translateNativeEvent(SDL_Window*, const SDL_SysWMmsg&, WindowEvent&) { return false; }
bool watchNativeSession(SDL_Window*) { return false; }
void unwatchNativeSession(SDL_Window*) {}

bool mouseButtonsSwapped() { return false; }

bool isVirtualKeyDown(int virtualKey) {
    const int32_t keycode = keycodeFromVirtualKey(virtualKey);
    if (keycode == 0) return false;
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    const SDL_Scancode scancode = SDL_GetScancodeFromKey(keycode);
    return state && scancode > 0 && scancode < count && state[scancode] != 0;
}

}  // namespace Zem::Platform
