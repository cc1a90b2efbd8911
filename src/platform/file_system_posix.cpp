#include "platform/file_system.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace Zem::Platform {
namespace {

std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return {};
}

std::string xdgFolder(const char* variable, const char* fallbackBelowHome) {
    if (const char* value = std::getenv(variable); value && *value == '/') return value;
    std::string home = homeFolder();
    if (home.empty()) return {};
    return home + "/" + fallbackBelowHome;
}

}  // namespace

std::string localAppDataFolder() { return xdgFolder("XDG_DATA_HOME", ".local/share"); }
std::string documentsFolder() { return xdgFolder("XDG_STATE_HOME", ".local/state"); }

std::string currentDirectory() {
    char buffer[4096];
    if (!getcwd(buffer, sizeof buffer)) return ".";
    return buffer;
}

bool isFolder(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool createFolders(const std::string& path) {
    if (path.empty()) return false;
    for (size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos == path.size() || path[pos] == '/') {
            std::string part = path.substr(0, pos);
            if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
        }
    }
    return isFolder(path);
}

bool deleteFile(const std::string& path) { return unlink(path.c_str()) == 0; }

FileStatus fileStatus(const std::string& path) {
    FileStatus status;
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return status;
    status.isLink = S_ISLNK(st.st_mode);
    if (status.isLink && stat(path.c_str(), &st) != 0) return status;  // a dangling link
    status.exists = true;
    status.isFolder = S_ISDIR(st.st_mode);
    status.isRegularFile = S_ISREG(st.st_mode);
    status.size = static_cast<int64_t>(st.st_size);
    status.modified = st.st_mtime;
    return status;
}

std::FILE* openFile(const std::string& path, const char* mode) { return std::fopen(path.c_str(), mode); }

std::filesystem::path nativePath(const std::string& path) { return std::filesystem::path(path); }

bool enumerateFolder(const std::string& path, const std::function<void(const FolderEntry&)>& visit) {
    DIR* dir = opendir(path.empty() ? "." : path.c_str());
    if (!dir) return false;
    while (const dirent* entry = readdir(dir)) {
        bool folder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) folder = isFolder(path + "/" + entry->d_name);
        visit(FolderEntry{entry->d_name, folder});
    }
    closedir(dir);
    return true;
}

}  // namespace Zem::Platform
