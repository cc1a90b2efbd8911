#include "platform/atomic_file.h"

#include <cctype>
#include <ctime>

#include "platform/atomic_file_names.h"
#include "platform/file_system.h"

namespace Zem::Platform {

bool isTemporaryFileName(const std::string& name) {
    // "." + at least one character + "." + six letters or digits + the end marker.
    const size_t fixed = 2 + kTemporaryRandomChars + kTemporaryEndChars;
    if (name.size() < fixed + 1 || name.size() > fixed + kMaxTemporaryTargetChars) return false;
    if (name.compare(name.size() - kTemporaryEndChars, kTemporaryEndChars, kTemporaryEnd) != 0) return false;
    const size_t random = name.size() - kTemporaryEndChars - kTemporaryRandomChars;
    if (name[0] != '.' || name[random - 1] != '.') return false;
    for (size_t i = random; i < random + kTemporaryRandomChars; ++i) {
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
    }
    return true;
}

std::vector<std::string> removeStaleTemporaryFiles(const std::string& folder, int minAgeSeconds) {
    std::vector<std::string> removed;
    const std::time_t now = std::time(nullptr);
    enumerateFolder(folder, [&](const FolderEntry& entry) {
        if (entry.isFolder || !isTemporaryFileName(entry.name)) return;
        const std::string path = folder + "/" + entry.name;
        const FileStatus status = fileStatus(path);
        if (!status.isRegularFile || status.isLink) return;
        if (now - status.modified < minAgeSeconds) return;
        if (deleteFile(path)) removed.push_back(entry.name);
    });
    return removed;
}

}  // namespace Zem::Platform
