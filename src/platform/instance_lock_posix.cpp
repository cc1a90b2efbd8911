#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace Zem::Platform {
namespace {

// Whether fd is still the file at path (the owner before removes the file as it ends).
bool isFileAt(int fd, const std::string& path) {
    struct stat opened {
    }, named{};
    return fstat(fd, &opened) == 0 && stat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

}  // namespace

InstanceLock::~InstanceLock() { release(); }

long InstanceLock::acquire(const std::string& path) {
    release();
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) return -2;
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            char text[32] = {};
            const ssize_t length = pread(fd, text, sizeof text - 1, 0);
            close(fd);
            const long pid = length > 0 ? std::strtol(text, nullptr, 10) : 0;
            return pid > 0 ? pid : -1;
        }
        if (!isFileAt(fd, path)) {  // locked a file that was just removed: open the new one
            close(fd);
            continue;
        }
        // A file left by a copy that is gone holds its id: this copy's replaces it.
        const std::string pid = std::to_string(static_cast<long>(getpid())) + "\n";
        const bool written =
            ftruncate(fd, 0) == 0 && pwrite(fd, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size());
        (void)written;  // without the id the lock still holds; another copy then says it cannot tell which
        handle_ = fd;
        path_ = path;
        return 0;
    }
    return -2;
}

void InstanceLock::release() {
    if (handle_ == -1) return;
    // Removed while still locked, so that no other copy takes a file that is about to go.
    unlink(path_.c_str());
    close(static_cast<int>(handle_));
    handle_ = -1;
}

}  // namespace Zem::Platform
