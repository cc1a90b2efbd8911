/*
 * Starts xdg-open as a child process and leaves the waiting to a detached thread, so the caller
 * continues at once.
 */
#include "platform/shell_native.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace Zem::Platform {

bool openWithDefaultHandler(const std::string& url, std::string& error) {
    std::string program = "xdg-open";
    std::string argument = url;
    // The argument array wants writable strings, hence the two local copies.
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // The error number is the return value, not errno. A zero only means the child was started,
    // not that it opened the address.
    const int failure = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv, environ);
    if (failure != 0) {
        error = "Error: Failed to open URL " + url + " (" + std::strerror(failure) + ")";
        return false;
    }
    // Reap the handler whenever it ends, so no zombie is left behind.
    std::thread([pid] {
        int status = 0;
        // Only a wait interrupted by a signal is repeated.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace Zem::Platform
