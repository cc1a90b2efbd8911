/*
 * Provides the system services through the Windows API, converting the UTF-16 it returns to UTF-8.
 * The two functions that deal with standard streams first check whether a usable handle exists,
 * since a program of the window subsystem may have none.
 */
#include "platform/system.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "platform/utf16_win.h"

namespace Zem::Platform {

std::vector<std::string> commandLineArguments(int argc, char** argv) {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    // When the wide command line cannot be split, argv is used as it is.
    if (!wide) return {argv, argv + argc};
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) arguments.push_back(narrow(wide[i]));
    // The array and its strings are one block, freed once after the last string has been
    // converted.
    LocalFree(wide);
    return arguments;
}

std::tm localTime(std::time_t when) {
    std::tm local{};
    localtime_s(&local, &when);
    return local;
}

void useParentConsole() {
    const auto given = [](DWORD which) {
        const HANDLE handle = GetStdHandle(which);
        return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
    };
    // Both streams are examined before attaching, so redirected ones are recognised and left
    // alone.
    const bool output = given(STD_OUTPUT_HANDLE);
    const bool error = given(STD_ERROR_HANDLE);
    // CONOUT$ names the attached console, so attaching has to come before the reopening.
    if ((output && error) || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
    FILE* reopened = nullptr;
    if (!output) freopen_s(&reopened, "CONOUT$", "w", stdout);
    if (!error) freopen_s(&reopened, "CONOUT$", "w", stderr);
}

void writeStandardError(const char* text, size_t size) {
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    if (error == nullptr || error == INVALID_HANDLE_VALUE) return;
    while (size > 0) {
        DWORD written = 0;
        // Written in pieces of at most 65536 bytes, which also keeps the size within a DWORD:
        // 100000 bytes go out as 65536 and 34464.
        const DWORD chunk = size > 0x10000 ? 0x10000 : static_cast<DWORD>(size);
        // A write that makes no progress ends the loop, which would otherwise never finish.
        if (!WriteFile(error, text, chunk, &written, nullptr) || written == 0) return;
        text += written;
        size -= written;
    }
}

int processId() { return static_cast<int>(GetCurrentProcessId()); }

std::string userLocaleName() {
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    if (GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH) <= 0) return {};
    return narrow(name);
}

}  // namespace Zem::Platform
