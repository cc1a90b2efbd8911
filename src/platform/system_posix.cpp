#include "platform/system.h"

#include <unistd.h>

#include <cstdlib>

namespace Zem::Platform {

std::vector<std::string> commandLineArguments(int argc, char** argv) { return {argv, argv + argc}; }

std::tm localTime(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    return local;
}

void writeStandardError(const char* text, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(STDERR_FILENO, text, size);
        if (n <= 0) return;
        text += n;
        size -= static_cast<size_t>(n);
    }
}

int processId() { return static_cast<int>(getpid()); }

void useParentConsole() {}

std::string userLocaleName() {
    // The first variable that is set decides, as for the C library's own locale choice.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return {};
}

}  // namespace Zem::Platform
