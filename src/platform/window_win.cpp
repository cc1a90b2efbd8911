#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <windows.h>
#include <wtsapi32.h>

#include "platform/window.h"
#include "platform/window_messages_win.h"
#include "platform/window_native.h"

namespace Zem::Platform {
namespace {

HWND windowHandle(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WINDOWS) return nullptr;
    return info.info.win.window;
}

}  // namespace

// A window whose desktop goes away gets WM_QUIT or WM_ENDSESSION: nothing to watch here.
void watchDisplayLoss() {}
// Windows has no connection to a display server that could be lost.
void setDisplayLostHandler(void (*)()) {}
// Not tried on Windows: the start-up stays on one thread there.
bool initDisplayThreads() { return false; }

std::string nativeWindowHandle(SDL_Window* window) {
    const HWND handle = windowHandle(window);
    return handle ? std::to_string(reinterpret_cast<uintptr_t>(handle)) : std::string();
}

// A child window of the engine's own would receive the mouse and key messages in SDL's place.
bool engineDrawsInChildWindow() { return false; }

void nativeWindowSize(SDL_Window* window, int& width, int& height) { SDL_GetWindowSize(window, &width, &height); }

// SDL hands on every message of the window, in order with its own events; WM_ACTIVATE tells
// a click activation apart, which SDL's focus events do not.
void enableNativeEvents() { SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE); }
bool activationFromNativeEvents() { return true; }

bool translateNativeEvent(SDL_Window* window, const SDL_SysWMmsg& message, WindowEvent& out) {
    if (message.subsystem != SDL_SYSWM_WINDOWS || message.msg.win.hwnd != windowHandle(window)) return false;
    return translateWindowsMessage(message.msg.win.msg, static_cast<uintptr_t>(message.msg.win.wParam), out);
}

bool watchNativeSession(SDL_Window* window) {
    const HWND handle = windowHandle(window);
    return handle && WTSRegisterSessionNotification(handle, NOTIFY_FOR_THIS_SESSION);
}

void unwatchNativeSession(SDL_Window* window) {
    if (const HWND handle = windowHandle(window)) WTSUnRegisterSessionNotification(handle);
}

}  // namespace Zem::Platform
