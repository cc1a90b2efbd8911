#pragma once
// What --help and --version print: one line per command-line option, and the version.
#include <string>

namespace Zem {

std::string usageText(const std::string& program);
std::string versionText();
// 0 after printing the help or the version to standard output when an argument asks for it
// (nothing else is touched then: no window, no user folders); -1 when the program should run.
int answerInfoOptions(int argc, const char* const* argv);

}  // namespace Zem
