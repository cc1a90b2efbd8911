// LD_PRELOAD fixture: fopen calls abort() on the Nth open of a file named "app.log" (N from
// ZEM_ABORT_AT_LOG_OPEN, default 150). The log opens its file once per line, with its lock held.
#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
std::atomic<long> opens{0};

bool isAppLog(const char* path) {
    if (!path) return false;
    const char* slash = std::strrchr(path, '/');
    return std::strcmp(slash ? slash + 1 : path, "app.log") == 0;
}
}  // namespace

extern "C" FILE* fopen(const char* path, const char* mode) {
    using Open = FILE* (*)(const char*, const char*);
    static const Open real = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "fopen"));
    static const long limit = [] {
        const char* text = std::getenv("ZEM_ABORT_AT_LOG_OPEN");
        return text ? std::atol(text) : 150L;
    }();
    if (isAppLog(path) && ++opens == limit) std::abort();
    return real(path, mode);
}
