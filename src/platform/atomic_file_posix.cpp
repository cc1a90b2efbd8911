#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <ctime>

#include "platform/file_system.h"

namespace Zem::Platform {
namespace {

constexpr size_t kMaxTargetChars = 200;
constexpr size_t kSuffixChars = 6;  // mkstemp's XXXXXX

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

}  // namespace

bool replaceFile(const std::string& path, const char* data, size_t size) {
    if (path.empty() || path.back() == '/') return false;
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);

    // A leading dot keeps the temporary file out of folder listings and out of the way of user
    // files; the name is shortened so that a long target name still leaves room for the suffix.
    std::string temporary = folder + "." + name.substr(0, kMaxTargetChars) + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) return false;
    // mkstemp creates the file private (0600); a replaced file keeps its mode, a new one gets 0644.
    struct stat previous {};
    fchmod(fd, stat(path.c_str(), &previous) == 0 ? (previous.st_mode & 07777) : 0644);

    bool ok = writeAll(fd, data, size) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (ok) ok = rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) unlink(temporary.c_str());
    return ok;
}

bool isTemporaryFileName(const std::string& name) {
    // "." + at least one character + "." + suffix.
    if (name.size() < 3 + kSuffixChars || name.size() > 2 + kMaxTargetChars + kSuffixChars) return false;
    if (name[0] != '.' || name[name.size() - kSuffixChars - 1] != '.') return false;
    for (size_t i = name.size() - kSuffixChars; i < name.size(); ++i) {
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
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
        if (now - info.st_mtime < minAgeSeconds) return;
        if (unlink(path.c_str()) == 0) removed.push_back(entry.name);
    });
    return removed;
}

}  // namespace Zem::Platform
