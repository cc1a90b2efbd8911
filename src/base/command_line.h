#pragma once
#include <string>

namespace Zem {

// Builds the 1024-byte command-line buffer from the arguments joined by blanks; an argument
// holding a blank is wrapped in double quotes. At most 1023 characters are kept.
void setCommandLine(int argc, const char* const* argv);
void setCommandLineText(const std::string& text);
const char* commandLine();

// The value of "--name=value" on the command line, the last occurrence winning; a quoted value
// runs to the matching quote, a blank right after "=" gives the empty value.
std::string getCommandLineOption(const std::string& name);

}  // namespace Zem
