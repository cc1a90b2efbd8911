/*
 * Sorts three kinds of window message into WindowEvent types. Unless it returns true, out is left
 * untouched; clickActivation is set but not cleared here, so out should come in fresh.
 */
#include "platform/window_messages_win.h"

#include <windows.h>
#include <wtsapi32.h>

#include "platform/window.h"

namespace Zem::Platform {

bool translateWindowsMessage(unsigned message, uintptr_t wParam, WindowEvent& out) {
    switch (message) {
    case WM_ACTIVATE:
        // The high word carries the minimized state, so comparing the whole of wParam would miss
        // cases.
        switch (LOWORD(wParam)) {
        case WA_INACTIVE: out.type = WindowEvent::FocusLost; return true;
        case WA_CLICKACTIVE:
            out.type = WindowEvent::FocusGained;
            out.clickActivation = true;
            return true;
        default: out.type = WindowEvent::FocusGained; return true;
        }
    case WM_EXITSIZEMOVE: out.type = WindowEvent::MoveSizeEnded; return true;
    case WM_WTSSESSION_CHANGE:
        out.type = WindowEvent::SessionChange;
        out.sessionCode = static_cast<int>(wParam);
        return true;
    default: return false;
    }
}

}  // namespace Zem::Platform
