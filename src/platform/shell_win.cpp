#include <objbase.h>
#include <shellapi.h>
#include <windows.h>

#include <cstdint>

#include "platform/shell_native.h"
#include "platform/utf16_win.h"

namespace Zem::Platform {

bool openWithDefaultHandler(const std::string& url, std::string& error) {
    // Some handlers are reached through COM; the shell asks for it to be initialised on the thread.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    const HINSTANCE result = ShellExecuteW(nullptr, L"open", widen(url).c_str(), nullptr, nullptr, SW_SHOW);
    if (SUCCEEDED(com)) CoUninitialize();
    // Values above 32 mean success; the others are error codes.
    const intptr_t code = reinterpret_cast<intptr_t>(result);
    if (code > 32) return true;
    error = "Error: Failed to open URL " + url + " (shell error " + std::to_string(code) + ")";
    return false;
}

}  // namespace Zem::Platform
