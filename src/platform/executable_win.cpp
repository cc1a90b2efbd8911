#include <windows.h>

#include <vector>

#include "platform/executable.h"
#include "platform/utf16_win.h"

namespace Zem::Platform {

std::string executablePath() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return {};
        // A result that fills the buffer may have been cut: try again with more room.
        if (length < buffer.size()) return utf8Path(buffer.data());
        if (buffer.size() >= 32768) return {};
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace Zem::Platform
