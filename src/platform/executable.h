#pragma once
#include <string>

namespace Zem::Platform {

// Absolute path of the running executable (symbolic links resolved); empty when it cannot be
// determined. POSIX reads /proc/self/exe; Windows needs GetModuleFileNameW, converted to UTF-8.
std::string executablePath();

}  // namespace Zem::Platform
