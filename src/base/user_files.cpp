#include "base/user_files.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/app_state.h"
#include "base/command_line.h"
#include "base/log.h"
#include "base/paths.h"
#include "platform/atomic_file.h"
#include "platform/file_system.h"
#include "platform/store_client.h"

namespace Zem {
namespace {

constexpr long maxUserFileSize = 1048576;
// A save writes its temporary file within moments; one this old belongs to no save in progress.
constexpr int kStaleSaveSeconds = 60;

// The part after the last "/" or "\"; empty when that part cannot name a file of the folder or
// has the shape of a save's temporary file (which the start-up deletes).
std::string userFileName(const std::string& name) {
    const size_t separator = name.find_last_of("/\\");
    std::string component = separator == std::string::npos ? name : name.substr(separator + 1);
    if (component == "." || component == ".." || component.find('\0') != std::string::npos) return {};
    if (Platform::isTemporaryFileName(component)) return {};
    return component;
}

// The bytes up to the first zero byte.
std::string textOf(const char* bytes, size_t size) { return std::string(bytes, strnlen(bytes, size)); }

// A file larger than a load accepts could never be read back: refusing the save keeps the
// previous file instead of replacing it with one that is lost at the next load.
bool tooLargeToLoad(const std::string& where, size_t size) {
    if (size <= static_cast<size_t>(maxUserFileSize)) return false;
    logFormat("Error: User file %s not saved: %zu bytes, a load accepts at most %ld", where.c_str(), size,
              maxUserFileSize);
    return true;
}

bool saveLocal(const std::string& name, const std::string& content) {
    const std::string folder = localUserFolder();
    if (folder.empty()) return false;
    const std::string component = userFileName(name);
    const std::string path = joinPath(folder, component);
    bool written = false;
    if (!component.empty() && !tooLargeToLoad(path, content.size())) {
        logFormat("Writing user file '%s'", path.c_str());
        // An empty content still replaces the file but counts as a failed write.
        written = Platform::replaceFile(path, content.data(), content.size()) && !content.empty();
    }
    if (!written) logFormat("Error: Failed to write userfile %s", path.c_str());
    return written;
}

bool readLocal(const std::string& path, std::string& content) {
    // A pipe in place of the file would block the start for ever, a device never end.
    if (!Platform::isRegularFile(path)) return false;
    std::FILE* file = Platform::openFile(path, "rb");
    if (!file) return false;
    bool ok = false;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        const long size = std::ftell(file);
        if (size > 0 && size <= maxUserFileSize && std::fseek(file, 0, SEEK_SET) == 0) {
            std::vector<char> bytes(static_cast<size_t>(size));
            if (std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size()) {
                content = textOf(bytes.data(), bytes.size());
                ok = true;
            }
        }
    }
    std::fclose(file);
    return ok;
}

bool loadLocal(const std::string& name, std::string& content) {
    const std::string folder = localUserFolder();
    if (folder.empty()) return false;
    const std::string component = userFileName(name);
    const std::string path = joinPath(folder, component);
    if (!component.empty() && readLocal(path, content)) return true;
    logFormat("Error: Failed to read userfile %s", path.c_str());
    return false;
}

// The local path of an acceptable name, else empty.
std::string localPath(const std::string& name) {
    const std::string component = userFileName(name);
    if (component.empty()) return {};
    const std::string folder = localUserFolder();
    return folder.empty() ? std::string() : joinPath(folder, component);
}

bool loadCloud(const std::string& name, std::string& content) {
    Platform::RemoteStorage* storage = Platform::remoteStorage();
    const std::string component = userFileName(name);
    if (!storage || component.empty() || !storage->fileExists(component)) return false;
    const int32_t size = storage->getFileSize(component);
    if (size < 0 || size > maxUserFileSize) return false;
    std::vector<char> bytes(static_cast<size_t>(size) + 1);
    if (storage->fileRead(component, bytes.data(), size) < size) return false;
    content = textOf(bytes.data(), static_cast<size_t>(size));
    return true;
}

}  // namespace

void removeStaleSaveFiles() {
    std::vector<std::string> folders{localUserFolder()};
    if (Platform::RemoteStorage* storage = Platform::remoteStorage()) folders.push_back(storage->folder());
    for (const std::string& folder : folders) {
        if (folder.empty()) continue;
        for (const std::string& name : Platform::removeStaleTemporaryFiles(folder, kStaleSaveSeconds))
            logFormat("Removed the temporary file of an unfinished save: %s", joinPath(folder, name).c_str());
    }
}

std::string localUserFolder() {
    const AppState& app = appState();
    const std::string base = Platform::localAppDataFolder();
    // Without both names the files would land directly in the shared data folder.
    if (base.empty() || !*app.sanitisedCompany || !*app.sanitisedTitle) return {};
    const std::string folder = joinPath(joinPath(base, app.sanitisedCompany), app.sanitisedTitle);
    return Platform::createFolders(folder) ? folder : std::string();
}

std::string cloudStorageFolder(const std::string& company, const std::string& title) {
    if (getCommandLineOption("cloud") == "off") return {};
    const std::string base = Platform::localAppDataFolder();
    const std::string sanitisedCompany = sanitiseName(company);
    const std::string sanitisedTitle = sanitiseName(title);
    if (base.empty() || sanitisedCompany.empty() || sanitisedTitle.empty()) return {};
    return joinPath(joinPath(joinPath(base, sanitisedCompany), sanitisedTitle), "cloud");
}

bool saveUserFile(const std::string& name, const std::string& content, bool cloud) {
    if (!cloud) return saveLocal(name, content);
    Platform::RemoteStorage* storage = Platform::remoteStorage();
    const std::string component = userFileName(name);
    if (!storage || component.empty() || tooLargeToLoad("'" + component + "' (cloud)", content.size())) return false;
    return storage->fileWrite(component, content.data(), static_cast<int32_t>(content.size()));
}

bool loadUserFile(const std::string& name, std::string& content, bool cloud) {
    return cloud ? loadCloud(name, content) : loadLocal(name, content);
}

bool userFileExists(const std::string& name, bool cloud) {
    if (cloud) {
        Platform::RemoteStorage* storage = Platform::remoteStorage();
        const std::string component = userFileName(name);
        return storage && !component.empty() && storage->fileExists(component);
    }
    const std::string path = localPath(name);
    return !path.empty() && Platform::isFile(path);
}

void deleteUserFile(const std::string& name, bool cloud) {
    if (cloud) {
        Platform::RemoteStorage* storage = Platform::remoteStorage();
        const std::string component = userFileName(name);
        if (storage && !component.empty()) storage->fileDelete(component);
        return;
    }
    const std::string path = localPath(name);
    if (!path.empty() && Platform::isFile(path)) Platform::deleteFile(path);
}

}  // namespace Zem
