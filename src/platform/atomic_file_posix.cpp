#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/atomic_file_names.h"

namespace Zem::Platform {
namespace {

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
    std::string temporary = folder + "." + name.substr(0, kMaxTemporaryTargetChars) + ".XXXXXX" + kTemporaryEnd;
    const int fd = mkstemps(temporary.data(), static_cast<int>(kTemporaryEndChars));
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

}  // namespace Zem::Platform
