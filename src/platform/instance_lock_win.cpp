#include "platform/instance_lock.h"

#include <windows.h>

#include <cstdlib>
#include <string>

#include "platform/utf16_win.h"

namespace Zem::Platform {

InstanceLock::~InstanceLock() { release(); }

long InstanceLock::acquire(const std::string& path) {
    release();
    const std::wstring wide = widePath(path);
    // Shared for reading (another copy reads the id) and deleting (release), never for writing: a
    // second copy's open fails while this one is alive, and the system closes the file when it ends.
    HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        if (GetLastError() != ERROR_SHARING_VIOLATION) return -2;
        HANDLE other = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        long pid = -1;
        if (other != INVALID_HANDLE_VALUE) {
            char text[32] = {};
            DWORD read = 0;
            if (ReadFile(other, text, sizeof text - 1, &read, nullptr) && read > 0) {
                const long value = std::strtol(text, nullptr, 10);
                if (value > 0) pid = value;
            }
            CloseHandle(other);
        }
        return pid;
    }
    // A file left by a copy that is gone holds its id: this copy's replaces it.
    const std::string pid = std::to_string(static_cast<unsigned long>(GetCurrentProcessId())) + "\n";
    DWORD written = 0;
    SetFilePointer(file, 0, nullptr, FILE_BEGIN);
    SetEndOfFile(file);
    (void)WriteFile(file, pid.data(), static_cast<DWORD>(pid.size()), &written, nullptr);
    handle_ = reinterpret_cast<std::intptr_t>(file);
    path_ = path;
    return 0;
}

void InstanceLock::release() {
    if (handle_ == -1) return;
    // Deleted while still open (it is shared for deleting), so no other copy takes a file about to go.
    DeleteFileW(widePath(path_).c_str());
    CloseHandle(reinterpret_cast<HANDLE>(handle_));
    handle_ = -1;
}

}  // namespace Zem::Platform
