#include "platform/file_system.h"

#include <shlobj.h>
#include <windows.h>

#include "platform/utf16_win.h"

namespace Zem::Platform {
namespace {

// A known folder, created when missing; empty when the system has none.
std::string knownFolder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    std::string result;
    if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_CREATE, nullptr, &path)) && path) result = utf8Path(path);
    CoTaskMemFree(path);
    return result;
}

DWORD attributesOf(const std::string& path) { return GetFileAttributesW(widePath(path).c_str()); }

// Seconds since 1970 of a FILETIME (100 ns since 1601).
std::time_t unixTime(const FILETIME& time) {
    const uint64_t ticks = (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    constexpr uint64_t kTicksPerSecond = 10000000ULL;
    constexpr uint64_t kSecondsFrom1601To1970 = 11644473600ULL;
    return static_cast<std::time_t>(static_cast<int64_t>(ticks / kTicksPerSecond) -
                                    static_cast<int64_t>(kSecondsFrom1601To1970));
}

}  // namespace

std::string localAppDataFolder() { return knownFolder(FOLDERID_LocalAppData); }
std::string documentsFolder() { return knownFolder(FOLDERID_Documents); }

std::string currentDirectory() {
    const DWORD length = GetCurrentDirectoryW(0, nullptr);
    if (length == 0) return ".";
    std::wstring buffer(length, L'\0');
    const DWORD written = GetCurrentDirectoryW(length, buffer.data());
    if (written == 0 || written >= length) return ".";
    buffer.resize(written);
    return utf8Path(buffer.c_str());
}

bool isFolder(const std::string& path) {
    const DWORD attributes = attributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool isFile(const std::string& path) {
    const DWORD attributes = attributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool createFolders(const std::string& path) {
    if (path.empty()) return false;
    // Each prefix ending before a separator, then the whole path; a drive ("C:") or the server and
    // share of a network path ("//server/share") is not created but must exist.
    size_t start = 1;
    if (path.size() > 2 && (path[0] == '/' || path[0] == '\\') && (path[1] == '/' || path[1] == '\\')) {
        const size_t server = path.find_first_of("/\\", 2);
        const size_t share = server == std::string::npos ? server : path.find_first_of("/\\", server + 1);
        if (share == std::string::npos) return isFolder(path);
        start = share + 1;
    }
    for (size_t pos = start; pos <= path.size(); ++pos) {
        if (pos != path.size() && path[pos] != '/' && path[pos] != '\\') continue;
        const std::string part = path.substr(0, pos);
        if (part.back() == ':' || part.back() == '/' || part.back() == '\\') continue;
        if (!CreateDirectoryW(widePath(part).c_str(), nullptr) && !isFolder(part)) return false;
    }
    return isFolder(path);
}

bool deleteFile(const std::string& path) { return DeleteFileW(widePath(path).c_str()) != 0; }

FileStatus fileStatus(const std::string& path) {
    FileStatus status;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(widePath(path).c_str(), GetFileExInfoStandard, &data)) return status;
    status.exists = true;
    status.isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    status.isLink = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    status.isRegularFile = !status.isFolder && (data.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) == 0;
    status.size = static_cast<int64_t>((static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
    status.modified = unixTime(data.ftLastWriteTime);
    return status;
}

bool isRegularFile(const std::string& path) { return fileStatus(path).isRegularFile; }

std::FILE* openFile(const std::string& path, const char* mode) {
    return _wfopen(widePath(path).c_str(), widen(mode).c_str());
}

std::filesystem::path nativePath(const std::string& path) { return std::filesystem::path(widePath(path)); }

bool enumerateFolder(const std::string& path, const std::function<void(const FolderEntry&)>& visit) {
    const std::string pattern = (path.empty() ? std::string(".") : path) + "/*";
    WIN32_FIND_DATAW entry{};
    const HANDLE find = FindFirstFileW(widePath(pattern).c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) return false;
    do {
        visit(FolderEntry{narrow(entry.cFileName), (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    return true;
}

}  // namespace Zem::Platform
