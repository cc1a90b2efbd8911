#pragma once
// Handing things to the desktop.
#include <string>

namespace Zem::Platform {

// Asks the desktop to open the address with its default handler ("xdg-open", found on PATH).
// The address is passed as one argument and never reaches a shell. Does not wait for the handler;
// false with the reason in error when it could not be started. Only http, https, mailto and file
// URLs are handed on; anything else is refused.
bool openURL(const std::string& url, std::string& error);

}  // namespace Zem::Platform
