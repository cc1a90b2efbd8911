// Moves the keyboard focus of the test display away from every window (to the root window), as
// switching to another program would. Kept apart: Xlib's macros clash with other headers.
#include <X11/Xlib.h>

namespace ZemTest {

bool focusRootWindow() {
    ::Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    XSetInputFocus(display, DefaultRootWindow(display), RevertToNone, CurrentTime);
    XSync(display, False);
    XCloseDisplay(display);
    return true;
}

}  // namespace ZemTest
