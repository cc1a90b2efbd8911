#pragma once
// Small services of the operating system that the rest of the program needs without its headers.
#include <cstddef>
#include <ctime>
#include <string>
#include <vector>

namespace Zem::Platform {

// The program's arguments in UTF-8: argv here; on Windows the wide command line, since argv is in
// the system's code page there.
std::vector<std::string> commandLineArguments(int argc, char** argv);

// The local time of day and date of a moment.
std::tm localTime(std::time_t when);

// Writes the bytes to standard error with no buffering and no allocation, so it can be used on
// the crash path.
void writeStandardError(const char* text, size_t size);

int processId();

// A Windows program of the window subsystem starts without a console, so what it writes to a
// standard stream it was not given (no redirection) goes nowhere. This points such a stream at the
// console of the program that started it (a command prompt), where there is one. For short answers
// before the program ends (--help, a bad option): a process attached to that console for its whole
// run would end with it. Nothing on other systems.
void useParentConsole();

// The user's locale as the system names it: the first of LC_ALL, LC_MESSAGES and LANG that is set
// ("de_DE.UTF-8"); on Windows the user default locale ("de-DE"). Empty without one.
std::string userLocaleName();

}  // namespace Zem::Platform
