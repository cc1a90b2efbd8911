#pragma once
// The system's part of openURL (shell_posix.cpp, shell_win.cpp): the address has been checked.
#include <string>

namespace Zem::Platform {

bool openWithDefaultHandler(const std::string& url, std::string& error);

}  // namespace Zem::Platform
