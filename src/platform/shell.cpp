/*
 * Checks the scheme and the characters of an address, and passes it to the system's opener only
 * when both are accepted.
 */
#include "platform/shell.h"

#include <cctype>

#include "platform/shell_native.h"

namespace Zem::Platform {

bool isOpenableURL(const std::string& url) {
    const size_t colon = url.find(':');
    // "mailto:" alone is refused, as is text without a colon.
    if (colon == std::string::npos || colon + 1 >= url.size()) return false;
    std::string scheme = url.substr(0, colon);
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "http" && scheme != "https" && scheme != "mailto" && scheme != "file") return false;
    for (unsigned char c : url) {
        if (c < 0x20 || c == 0x7f) return false;
    }
    return true;
}

bool openURL(const std::string& url, std::string& error) {
    if (!isOpenableURL(url)) {
        error = "Error: Refused to open " + url + ": not an http, https, mailto or file URL";
        return false;
    }
    return openWithDefaultHandler(url, error);
}

}  // namespace Zem::Platform
