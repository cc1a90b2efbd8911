// The input state window.h gives, from the system itself rather than from SDL's events.
#include <windows.h>

#include "platform/window.h"

namespace Zem::Platform {

bool mouseButtonsSwapped() { return GetSystemMetrics(SM_SWAPBUTTON) != 0; }

bool isVirtualKeyDown(int virtualKey) {
    return virtualKey > 0 && virtualKey <= 0xFF && (GetAsyncKeyState(virtualKey) & 0x8000) != 0;
}

}  // namespace Zem::Platform
