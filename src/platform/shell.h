#pragma once
// Handing things to the desktop.
#include <string>

namespace Zem::Platform {

// Asks the desktop to open the address with its default handler ("xdg-open", found on PATH; on
// Windows the shell's "open" verb). The address is passed as one argument and never reaches a
// command interpreter. Does not wait for the handler; false with the reason in error when it could
// not be started. Only addresses isOpenableURL accepts are handed on; anything else is refused.
bool openURL(const std::string& url, std::string& error);

// An http, https, mailto or file URL with something after the colon and no control character.
// Anything else could reach the handler as an option ("--manual") or as a file name.
bool isOpenableURL(const std::string& url);

}  // namespace Zem::Platform
