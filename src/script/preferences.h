#pragma once
// Preferences: the tree of Lua tables under the global "Preferences" of the main Lua state,
// addressed by dotted keys ("graphics.fullScreen"). Scripts create the tree and its defaults; the
// host reads and writes single entries. Every successful write sends EVENT_TYPE_PREFS_CHANGED with
// the full key (the event record is one std::string). Failures are logged and leave the tree as it
// was; readers then give their defaults. Main thread only.
#include <cstdint>
#include <string>

#include "script/framework_events.h"

namespace Zem {

// A boolean entry gives "1" or "0", a number its Lua text form, a string itself; the entry's Lua
// type (LUA_TBOOLEAN, ...) goes to type when given. Any other value logs
// "Error: Value for key %s is not of requested type!" and fails.
bool readPrefString(const std::string& key, std::string& out, int* type = nullptr);
std::string readPrefString(const std::string& key, const std::string& defaultValue);
// Numbers and numeric strings convert; anything else (or a missing entry) gives the default.
int32_t readPrefInt(const std::string& key, int32_t defaultValue);
float readPrefFloat(const std::string& key, float defaultValue);
double readPrefNumber(const std::string& key, double defaultValue);
// Only a boolean entry counts.
bool readPrefBool(const std::string& key, bool defaultValue);

// The Lua type of the entry (LUA_TTABLE for a group); LUA_TNIL when there is none. Quiet.
int prefType(const std::string& key);

// Set the entry, creating missing groups; false (and nothing sent) when the place cannot be made.
bool writePrefString(const std::string& key, const std::string& value);
bool writePrefInt(const std::string& key, int32_t value);
bool writePrefFloat(const std::string& key, float value);
bool writePrefNumber(const std::string& key, double value);
bool writePrefBool(const std::string& key, bool value);
bool removePref(const std::string& key);  // sets the entry to nil

// The tree as a Lua program that replays every entry through preferences.writePref; entries and
// groups whose own key begins with "_" are left out. Logs "Error: Preferences not found" and fails
// without a Preferences table.
bool buildPreferencesText(std::string& out);

// Shutdown: builds the text and, when that succeeds, saves it as the local user file "prefs.txt".
bool savePreferencesFile();

}  // namespace Zem
