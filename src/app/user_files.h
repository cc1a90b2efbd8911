#pragma once
// User files: small text files kept for the player, in the local user folder or in the store
// client's remote storage (cloud flag). A name is reduced to its last component, so a user file
// never lands outside its folder.
#include <string>

namespace Zem {

bool saveUserFile(const std::string& name, const std::string& content, bool cloud);
// On failure the content stays as passed in.
bool loadUserFile(const std::string& name, std::string& content, bool cloud);
bool userFileExists(const std::string& name, bool cloud);
void deleteUserFile(const std::string& name, bool cloud);

// $XDG_DATA_HOME/<company>/<title>, created when missing; empty when it cannot be had.
std::string localUserFolder();

}  // namespace Zem
