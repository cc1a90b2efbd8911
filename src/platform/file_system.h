#pragma once
// The operating system's file system and well-known folders. Paths are UTF-8 with "/" (on Windows
// they are converted to UTF-16 for every system call, and "\" in what the system returns becomes "/").
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>

namespace Zem::Platform {

// The per-user local application data: $XDG_DATA_HOME, else ~/.local/share; on Windows the
// LocalAppData known folder. Empty when it cannot be determined.
std::string localAppDataFolder();
// Where the log and crash reports go: $XDG_STATE_HOME, else ~/.local/state; on Windows the
// Documents known folder. Empty when it cannot be determined.
std::string documentsFolder();

std::string currentDirectory();  // "." when it cannot be read
bool isFolder(const std::string& path);
bool isFile(const std::string& path);
// A plain file, which can be read to its end without waiting: not a folder, a pipe, a socket or a
// device (/dev/zero). Windows: a handle whose GetFileType is FILE_TYPE_DISK and that is no folder.
bool isRegularFile(const std::string& path);
bool createFolders(const std::string& path);  // like mkdir -p; true when the folder exists afterwards
bool deleteFile(const std::string& path);

struct FileStatus {
    bool exists = false;
    bool isFolder = false;
    bool isRegularFile = false;  // neither a folder nor a device (links are followed)
    bool isLink = false;         // the entry itself is a symbolic link (or a reparse point)
    int64_t size = 0;
    std::time_t modified = 0;
};
FileStatus fileStatus(const std::string& path);

// fopen with a UTF-8 path; null when it cannot be opened.
std::FILE* openFile(const std::string& path, const char* mode);
// The path as the standard streams take it (std::ifstream in(nativePath(path))).
std::filesystem::path nativePath(const std::string& path);

struct FolderEntry {
    std::string name;
    bool isFolder;
};
// Calls visit for every entry ("." and ".." included) in the order the system returns them.
// False when the folder cannot be opened.
bool enumerateFolder(const std::string& path, const std::function<void(const FolderEntry&)>& visit);

}  // namespace Zem::Platform
