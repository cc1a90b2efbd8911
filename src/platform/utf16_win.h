#pragma once
// UTF-8 inside the program, UTF-16 at the Windows API.
#include <string>

namespace Zem::Platform {

// Invalid UTF-8 becomes U+FFFD (and unpaired UTF-16 surrogates the same on the way back).
std::wstring widen(const std::string& utf8);
std::string narrow(const wchar_t* utf16, int length = -1);
inline std::string narrow(const std::wstring& utf16) { return narrow(utf16.c_str(), static_cast<int>(utf16.size())); }

// Paths: "/" inside the program becomes "\" at the API and back.
std::wstring widePath(const std::string& utf8);
std::string utf8Path(const wchar_t* utf16);

}  // namespace Zem::Platform
