#include "platform/atomic_file.h"

#include <windows.h>

#include <atomic>

#include "platform/atomic_file_names.h"
#include "platform/utf16_win.h"

namespace Zem::Platform {
namespace {

// Letters and digits for the temporary file's suffix, different for every call and process.
std::string randomSuffix() {
    static std::atomic<uint64_t> calls{0};
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    uint64_t x = static_cast<uint64_t>(counter.QuadPart) ^ (static_cast<uint64_t>(GetCurrentProcessId()) << 32) ^
                 (++calls * 0x9E3779B97F4A7C15ULL);
    // A final mix (splitmix64) so that neighbouring counters give unrelated suffixes.
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    x ^= x >> 31;
    static const char kDigits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix;
    for (size_t i = 0; i < kTemporaryRandomChars; ++i, x /= 36) suffix += kDigits[x % 36];
    return suffix;
}

bool writeAll(HANDLE file, const char* data, size_t size) {
    while (size > 0) {
        const DWORD chunk = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!WriteFile(file, data, chunk, &written, nullptr) || written == 0) return false;
        data += written;
        size -= written;
    }
    return true;
}

}  // namespace

bool replaceFile(const std::string& path, const char* data, size_t size) {
    if (path.empty() || path.back() == '/' || path.back() == '\\') return false;
    const size_t slash = path.find_last_of("/\\");
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);

    // The same names as elsewhere, so a stale one is recognised; CREATE_NEW never opens another's.
    std::wstring temporary;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 16 && file == INVALID_HANDLE_VALUE; ++attempt) {
        temporary =
            widePath(folder + "." + name.substr(0, kMaxTemporaryTargetChars) + "." + randomSuffix() + kTemporaryEnd);
        file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) return false;
    }
    if (file == INVALID_HANDLE_VALUE) return false;

    bool ok = writeAll(file, data, size) && FlushFileBuffers(file);
    ok = CloseHandle(file) && ok;
    // Write-through: the rename is on the disk when the call returns, like the data before it.
    if (ok)
        ok = MoveFileExW(temporary.c_str(), widePath(path).c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    if (!ok) DeleteFileW(temporary.c_str());
    return ok;
}

}  // namespace Zem::Platform
