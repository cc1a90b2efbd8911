#pragma once
// The one game window (SDL2) and its event pump. The engine renders into the native window this
// hands out; everything the player does arrives as WindowEvent records.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Zem::Platform {

struct WindowEvent {
    enum Type {
        MouseMove,
        ButtonDown,
        ButtonUp,
        KeyDown,
        KeyUp,
        TextInput,  // typed text, UTF-8 in text
        MouseEnter,
        MouseLeave,
        FocusGained,
        FocusLost,
        Close,  // the window's close button
        Quit,   // the system asks the program to end (SIGINT, SIGTERM, session end)
        Resized,
        Moved,
        MoveSizeEnded,  // the player let go of the window's frame after moving or sizing it (Windows)
        SessionChange,  // the logon session changed (locked, unlocked...; Windows), see sessionCode
    };
    Type type = MouseMove;
    int x = 0, y = 0;              // mouse position in window pixels
    int button = 0;                // 1 left, 2 middle, 3 right
    int virtualKey = 0;            // keys: the Windows virtual key (key_map.h)
    bool repeat = false;           // keys: an auto-repeated press
    std::string text;              // TextInput: the typed characters
    int width = 0, height = 0;     // Resized
    bool clickActivation = false;  // FocusGained: the window was activated by a click into it (Windows)
    int sessionCode = 0;           // SessionChange: 7 locked, 8 unlocked, other codes as the system gives them
};

class Window {
public:
    // Null (with the reason in error) when the video system or the window cannot be had.
    static std::unique_ptr<Window> create(const std::string& title, int width, int height, std::string& error);
    // True when the engine's display set-up may run on another thread while startVideo() runs on
    // this one; called before any other display call (it sets the display library up for threads).
    static bool allowThreadedStart();
    // Starts the video system ahead of create(), which then uses it; a failure here is left for
    // create() to report.
    static void startVideo();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The window's icon from 32-bit RGBA pixels, rows top to bottom.
    void setIcon(const uint8_t* rgba, int width, int height);

    // The native window id the engine renders into, and the name of the engine's window parameter
    // it goes in: a child of this window ("parentWindowHandle", X11) or this window itself
    // ("externalWindowHandle", Windows, whose child windows would take the mouse messages).
    std::string nativeHandle() const;
    const char* engineHandleParameter() const;
    // True when the engine draws into a child window, which must be sized with this one; false
    // when it draws into this window and only needs to be told of a new size.
    bool engineWindowIsChild() const;
    unsigned id() const;

    // Full screen at width x height (the desktop mode when that mode cannot be set), or windowed at
    // width x height. Full screen is carried out by the window manager and may take a moment.
    void setFullScreen(bool on, int width, int height);
    // Full screen without a window manager: a borderless window covering the display.
    void setBorderlessFullScreen(int width, int height);
    // Hands pending requests to the display system and takes in its answers (events stay queued).
    void flush();
    bool isFullScreen() const;
    void minimize();
    void restore();
    void raise();
    void size(int& width, int& height) const;
    // The size the window system really gave the window (size() is what was last asked for).
    void actualSize(int& width, int& height) const;
    void position(int& x, int& y) const;
    void setGrab(bool on);
    // Asks the system to report logon-session changes as SessionChange events; false where it
    // cannot (only Windows can). Ends when the window is destroyed.
    bool watchSession();
    void warpMouse(int x, int y);

    // Hands every waiting event of this window to the handler; returns at once when none waits.
    void pumpEvents(const std::function<void(const WindowEvent&)>& handler);

private:
    struct Impl;
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// Called when the connection to the display is lost (the X server ended, or dropped this client);
// the system's display library ends the process with status 1 if it returns. Windows has no such
// connection: there it does nothing.
void setDisplayLostHandler(void (*handler)());

// Whether the system swaps the left and right mouse buttons (a setting of Windows; never here).
bool mouseButtonsSwapped();

void showSystemCursor(bool on);
bool isSystemCursorShown();
// Whether the key of the virtual key is held at this moment (here as of the last pump; on Windows
// the asynchronous key state).
bool isVirtualKeyDown(int virtualKey);

}  // namespace Zem::Platform
