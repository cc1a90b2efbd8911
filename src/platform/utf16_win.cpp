/*
 * Converts strings between UTF-8 and UTF-16, and paths between the two slash styles. Both
 * conversions call the API twice, first to measure and then to fill a string of exactly that size.
 */
#include "platform/utf16_win.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>

namespace Zem::Platform {

std::wstring widen(const std::string& utf8) {
    // The API treats a length of zero as an error, so empty text is answered here.
    if (utf8.empty()) return {};
    const int size = static_cast<int>(utf8.size());
    // With an explicit length no terminator is counted: the two bytes of "é" give a length of 1.
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    if (length <= 0) return {};
    std::wstring out(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, out.data(), length);
    return out;
}

std::string narrow(const wchar_t* utf16, int length) {
    if (!utf16) return {};
    // A negative length means the text is zero-terminated.
    if (length < 0) length = static_cast<int>(std::wcslen(utf16));
    if (length == 0) return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, utf16, length, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return {};
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16, length, out.data(), size, nullptr, nullptr);
    return out;
}

std::wstring widePath(const std::string& utf8) {
    std::wstring path = widen(utf8);
    std::replace(path.begin(), path.end(), L'/', L'\\');
    return path;
}

std::string utf8Path(const wchar_t* utf16) {
    std::string path = narrow(utf16);
    // Replacing single bytes cannot damage other characters, because every byte of a multi-byte
    // UTF-8 sequence is 0x80 or above.
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

}  // namespace Zem::Platform
