#pragma once
// The Windows messages of the game window that SDL does not turn into events of its own.
#include <cstdint>

namespace Zem::Platform {

struct WindowEvent;

// WM_ACTIVATE (activation, by click or otherwise, and deactivation), WM_EXITSIZEMOVE and
// WM_WTSSESSION_CHANGE as a WindowEvent; false for every other message.
bool translateWindowsMessage(unsigned message, uintptr_t wParam, WindowEvent& out);

}  // namespace Zem::Platform
