#pragma once
// What the SDL window of window.cpp leaves to the operating system (window_posix.cpp,
// window_win.cpp).
#include <string>

struct SDL_Window;
struct SDL_SysWMmsg;

namespace Zem::Platform {

struct WindowEvent;

// Before the first window: a lost connection to the display server ends the process at once.
void watchDisplayLoss();
// Makes the display system's client library safe for connections used on more than one thread;
// false where the start-up does not use threads for it (see Window::allowThreadedStart).
bool initDisplayThreads();

std::string nativeWindowHandle(SDL_Window* window);
bool engineDrawsInChildWindow();
// The size the window system really gave the window.
void nativeWindowSize(SDL_Window* window, int& width, int& height);

// Called once the window exists: asks SDL for the system's own messages where they are needed.
void enableNativeEvents();
// True where activation and deactivation come from the system's messages (translateNativeEvent),
// so SDL's focus events are not used.
bool activationFromNativeEvents();
// A system message of the window as a WindowEvent; false for messages that make none.
bool translateNativeEvent(SDL_Window* window, const SDL_SysWMmsg& message, WindowEvent& out);

bool watchNativeSession(SDL_Window* window);
void unwatchNativeSession(SDL_Window* window);

}  // namespace Zem::Platform
