#pragma once
// Message boxes for the few questions and reports the program puts to the player. Unattended runs
// (tests, benchmarks, no display) never wait for a person: the text goes to standard error and the
// default answer is taken.
#include <string>

namespace Zem::Platform {

// True when ZEM_UNATTENDED is set to anything but "0" or empty, when setUnattended(true) was
// called, or when there is no display to show a box on.
bool isUnattended();
void setUnattended(bool on);

// An error box with an OK button, in front of the other windows.
void showErrorBox(const std::string& caption, const std::string& text);
// An error box with Yes and No; unattended, the answer is defaultYes.
bool askYesNo(const std::string& caption, const std::string& text, bool defaultYes);

}  // namespace Zem::Platform
