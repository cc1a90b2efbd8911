#include "platform/shell.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace Zem::Platform {

namespace {

// An address with one of the schemes handed on, something after the colon and no control
// character. Anything else could reach the handler as an option ("--manual") or as a file name.
bool isOpenableURL(const std::string& url) {
    const size_t colon = url.find(':');
    if (colon == std::string::npos || colon + 1 >= url.size()) return false;
    std::string scheme = url.substr(0, colon);
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "http" && scheme != "https" && scheme != "mailto" && scheme != "file") return false;
    for (unsigned char c : url) {
        if (c < 0x20 || c == 0x7f) return false;
    }
    return true;
}

}  // namespace

bool openURL(const std::string& url, std::string& error) {
    if (!isOpenableURL(url)) {
        error = "Error: Refused to open " + url + ": not an http, https, mailto or file URL";
        return false;
    }
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int failure = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv, environ);
    if (failure != 0) {
        error = "Error: Failed to open URL " + url + " (" + std::strerror(failure) + ")";
        return false;
    }
    // Reap the handler whenever it ends, so no zombie is left behind.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace Zem::Platform
