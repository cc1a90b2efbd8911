// LD_PRELOAD fixture: a full disk below one folder. write() to a file whose path begins with
// ZEM_FULL_DISK_FOLDER fails with ENOSPC, as on a file system without room; reading, creating and
// renaming files still work there, and every other file is written as usual.
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
bool onFullDisk(int fd) {
    static const char* const folder = std::getenv("ZEM_FULL_DISK_FOLDER");
    if (!folder || !*folder || fd < 0) return false;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char path[4096];
    const ssize_t length = readlink(link, path, sizeof path - 1);
    if (length <= 0) return false;
    path[length] = '\0';
    return std::strncmp(path, folder, std::strlen(folder)) == 0;
}
}  // namespace

extern "C" ssize_t write(int fd, const void* data, size_t size) {
    using Write = ssize_t (*)(int, const void*, size_t);
    static const Write real = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "write"));
    if (size > 0 && onFullDisk(fd)) {
        errno = ENOSPC;
        return -1;
    }
    return real(fd, data, size);
}
