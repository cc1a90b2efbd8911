#pragma once
// The system's own message boxes behind message_box.h (message_box_posix.cpp, message_box_win.cpp).
#include <string>

namespace Zem::Platform {

// Whether there is a screen a box could be shown on.
bool hasDisplay();
// False when the box could not be shown.
bool showNativeErrorBox(const std::string& caption, const std::string& text);
// 1 for Yes, 0 for No, -1 when the box could not be shown.
int askNativeYesNo(const std::string& caption, const std::string& text, bool defaultYes);

}  // namespace Zem::Platform
