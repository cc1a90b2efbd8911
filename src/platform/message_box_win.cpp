/*
 * Shows the message boxes with MessageBoxW, widening caption and text from UTF-8 on the way.
 */
#include <windows.h>

#include "platform/message_box_native.h"
#include "platform/utf16_win.h"

namespace Zem::Platform {

// A process without a visible window station (a service, a scheduled task) has nobody to ask.
bool hasDisplay() {
    HWINSTA station = GetProcessWindowStation();
    USEROBJECTFLAGS flags{};
    // If the station or its flags cannot be read, a display is assumed, so a failed query does not
    // suppress the boxes.
    if (!station || !GetUserObjectInformationW(station, UOI_FLAGS, &flags, sizeof flags, nullptr)) return true;
    return (flags.dwFlags & WSF_VISIBLE) != 0;
}

bool showNativeErrorBox(const std::string& caption, const std::string& text) {
    return MessageBoxW(nullptr, widen(text).c_str(), widen(caption).c_str(),
                       MB_OK | MB_ICONERROR | MB_SETFOREGROUND | MB_TOPMOST) != 0;
}

int askNativeYesNo(const std::string& caption, const std::string& text, bool defaultYes) {
    // The default button is the one Enter presses: with defaultYes false, that is the second, No.
    const UINT style =
        MB_YESNO | MB_ICONERROR | MB_SETFOREGROUND | MB_TOPMOST | (defaultYes ? MB_DEFBUTTON1 : MB_DEFBUTTON2);
    const int answer = MessageBoxW(nullptr, widen(text).c_str(), widen(caption).c_str(), style);
    // MessageBoxW returns 0 only on failure; a No arrives as IDNO.
    if (answer == 0) return -1;
    return answer == IDYES ? 1 : 0;
}

}  // namespace Zem::Platform
