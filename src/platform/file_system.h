#pragma once
// The operating system's file system and well-known folders. Paths are UTF-8 with "/".
#include <functional>
#include <string>

namespace Zem::Platform {

// $XDG_DATA_HOME, else ~/.local/share; empty when neither can be determined.
std::string localAppDataFolder();
// $XDG_STATE_HOME, else ~/.local/state; empty when neither can be determined.
std::string documentsFolder();

std::string currentDirectory();  // "." when it cannot be read
bool isFolder(const std::string& path);
bool isFile(const std::string& path);
// A plain file, which can be read to its end without waiting: not a folder, a pipe, a socket or a
// device (/dev/zero). Windows: a handle whose GetFileType is FILE_TYPE_DISK and that is no folder.
bool isRegularFile(const std::string& path);
bool createFolders(const std::string& path);  // like mkdir -p; true when the folder exists afterwards
bool deleteFile(const std::string& path);

struct FolderEntry {
    std::string name;
    bool isFolder;
};
// Calls visit for every entry ("." and ".." included) in the order the system returns them.
// False when the folder cannot be opened.
bool enumerateFolder(const std::string& path, const std::function<void(const FolderEntry&)>& visit);

}  // namespace Zem::Platform
