#include "script/preferences.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

#include "base/log.h"
#include "base/user_files.h"
#include "script/event_manager.h"
#include "script/lua.h"
#include "script/lua_host.h"

namespace Zem {
namespace {

// Entries are reached with raw table access: a script's metatables (on the globals or inside the
// tree) never run from host code, so no Lua error can be raised outside a protected call.

// Pushes the global Preferences table of L; false (nothing pushed) when there is none.
bool pushPreferences(lua_State* L) {
    if (L) {
        lua_pushliteral(L, "Preferences");
        lua_rawget(L, LUA_GLOBALSINDEX);
        if (lua_istable(L, -1)) return true;
        lua_pop(L, 1);
    }
    logMessage("Error: Preferences not found");
    return false;
}

std::vector<std::string> splitKey(const std::string& key) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t dot = key.find('.', start);
        parts.push_back(key.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos) return parts;
        start = dot + 1;
    }
}

void pushComponent(lua_State* L, const std::string& component) {
    lua_pushlstring(L, component.data(), component.size());
}

// Pushes the entry of the key; false (nothing pushed) when it cannot be found.
bool pushEntry(lua_State* L, const std::string& key) {
    if (key.empty()) {
        logMessage("Error: Empty preference key");
        return false;
    }
    if (!pushPreferences(L)) return false;
    for (const std::string& component : splitKey(key)) {
        if (component.empty()) {
            lua_pop(L, 1);
            logMessage("Error: Empty Key in Preference access");
            return false;
        }
        if (lua_istable(L, -1)) {
            pushComponent(L, component);
            lua_rawget(L, -2);
            lua_remove(L, -2);
        } else {
            lua_pop(L, 1);
            lua_pushnil(L);  // a value that is not a group has no entries
        }
        if (lua_isnil(L, -1)) {
            lua_pop(L, 1);
            logFormat("Error: Key %s not found", component.c_str());
            return false;
        }
    }
    return true;
}

// Pushes the innermost group of the key, creating missing groups, and gives the entry's own
// name; false (nothing pushed, nothing changed) when the place cannot be made.
bool pushPlace(lua_State* L, const std::string& key, std::string& name) {
    if (key.empty()) {
        logMessage("Error: Empty preference key");
        return false;
    }
    if (!pushPreferences(L)) return false;
    std::vector<std::string> parts = splitKey(key);
    // All components are checked before the first group is created, so a bad key changes nothing.
    for (const std::string& component : parts) {
        if (component.empty()) {
            lua_pop(L, 1);
            logMessage("Error: Empty Key in Preference access");
            return false;
        }
    }
    name = parts.back();
    parts.pop_back();
    for (const std::string& component : parts) {
        pushComponent(L, component);
        lua_rawget(L, -2);
        if (lua_isnil(L, -1)) {
            lua_pop(L, 1);
            lua_newtable(L);
            pushComponent(L, component);
            lua_pushvalue(L, -2);
            lua_rawset(L, -4);
        } else if (!lua_istable(L, -1)) {
            lua_pop(L, 2);
            logFormat("Error: Key %s is not a table", component.c_str());
            return false;
        }
        lua_remove(L, -2);
    }
    return true;
}

// Stores the value pushed by push under the key and announces the change.
template <typename Push>
bool writeEntry(const std::string& key, Push push) {
    lua_State* L = mainLuaState();
    std::string name;
    if (!pushPlace(L, key, name)) return false;
    pushComponent(L, name);
    push(L);
    lua_rawset(L, -3);
    lua_pop(L, 1);
    PrefsChangedData record{key};
    sendEvent(EVENT_TYPE_PREFS_CHANGED, &record);
    return true;
}

// Reads the entry with convert (which sees the value on top of the stack).
template <typename T, typename Convert>
T readEntry(const std::string& key, T defaultValue, Convert convert) {
    lua_State* L = mainLuaState();
    if (!pushEntry(L, key)) return defaultValue;
    const T value = convert(L, defaultValue);
    lua_pop(L, 1);
    return value;
}

// Lua's own text of the number on top of the stack.
std::string luaNumberText(lua_State* L) {
    lua_pushvalue(L, -1);
    size_t length = 0;
    const char* text = lua_tolstring(L, -1, &length);
    std::string result(text, length);
    lua_pop(L, 1);
    return result;
}

// The decimal form of a float that reads back as the same float ("0.8", not 0.800000011920929).
double decimalOfFloat(float value) {
    if (!std::isfinite(value)) return value;
    char text[32];
    for (int digits = 6; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    return std::strtod(text, nullptr);
}

// Lua's decimal escape for every byte outside printable ASCII and for " and \.
void appendEscaped(std::string& out, const std::string& text) {
    for (unsigned char c : text) {
        if (c < 32 || c > 126 || c == '"' || c == '\\') {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\%03u", static_cast<unsigned>(c));
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
    }
}

void appendLineStart(std::string& out, const std::string& key) {
    out += "p(\"";
    appendEscaped(out, key);  // keys may hold any byte too; plain keys come out unchanged
    out += "\",";
}

// Lua reads these back as the same values; Lua's own text ("inf", "nan") would read as nil.
std::string numberSource(lua_State* L) {
    const double value = lua_tonumber(L, -1);
    if (std::isnan(value)) return "0/0";
    if (std::isinf(value)) return value > 0 ? "1/0" : "-1/0";
    return luaNumberText(L);
}

// Appends the lines of the group on top of the stack; path holds the groups being walked.
bool appendGroup(lua_State* L, const std::string& prefix, std::string& out, std::vector<const void*>& path) {
    if (!lua_checkstack(L, 4)) {
        logFormat("Error: Preferences nested too deeply at %s", prefix.c_str());
        return false;
    }
    path.push_back(lua_topointer(L, -1));
    lua_pushnil(L);
    while (lua_next(L, -2)) {
        if (lua_type(L, -2) == LUA_TSTRING) {
            size_t length = 0;
            const char* text = lua_tolstring(L, -2, &length);
            const std::string name(text, length);
            if (!name.empty() && name[0] != '_') {
                const std::string key = prefix + name;
                switch (lua_type(L, -1)) {
                case LUA_TTABLE: {
                    bool ok = true;
                    for (const void* group : path) ok = ok && group != lua_topointer(L, -1);
                    if (!ok) logFormat("Error: Preference group %s contains itself", key.c_str());
                    if (!ok || !appendGroup(L, key + ".", out, path)) {
                        lua_pop(L, 2);
                        path.pop_back();
                        return false;
                    }
                    break;
                }
                case LUA_TBOOLEAN:
                    appendLineStart(out, key);
                    out += lua_toboolean(L, -1) ? "true)\n" : "false)\n";
                    break;
                case LUA_TNUMBER:
                    appendLineStart(out, key);
                    out += numberSource(L) + ")\n";
                    break;
                case LUA_TSTRING: {
                    size_t valueLength = 0;
                    const char* value = lua_tolstring(L, -1, &valueLength);
                    appendLineStart(out, key);
                    out += '"';
                    appendEscaped(out, std::string(value, valueLength));
                    out += "\")\n";
                    break;
                }
                default: break;
                }
            }
        }
        lua_pop(L, 1);
    }
    path.pop_back();
    return true;
}

}  // namespace

bool readPrefString(const std::string& key, std::string& out, int* type) {
    lua_State* L = mainLuaState();
    if (!pushEntry(L, key)) return false;
    const int valueType = lua_type(L, -1);
    bool ok = true;
    switch (valueType) {
    case LUA_TBOOLEAN: out = lua_toboolean(L, -1) ? "1" : "0"; break;
    case LUA_TNUMBER: out = luaNumberText(L); break;
    case LUA_TSTRING: {
        size_t length = 0;
        const char* text = lua_tolstring(L, -1, &length);
        out.assign(text, length);
        break;
    }
    default:
        logFormat("Error: Value for key %s is not of requested type!", key.c_str());
        ok = false;
        break;
    }
    lua_pop(L, 1);
    if (ok && type) *type = valueType;
    return ok;
}

std::string readPrefString(const std::string& key, const std::string& defaultValue) {
    std::string value;
    return readPrefString(key, value) ? value : defaultValue;
}

double readPrefNumber(const std::string& key, double defaultValue) {
    return readEntry(key, defaultValue, [](lua_State* L, double fallback) {
        return lua_isnumber(L, -1) ? static_cast<double>(lua_tonumber(L, -1)) : fallback;
    });
}

int32_t readPrefInt(const std::string& key, int32_t defaultValue) {
    return readEntry(key, defaultValue, [](lua_State* L, int32_t fallback) {
        if (!lua_isnumber(L, -1)) return fallback;
        const double value = lua_tonumber(L, -1);
        if (std::isnan(value)) return fallback;
        if (value <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
        if (value >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
        return static_cast<int32_t>(value);
    });
}

float readPrefFloat(const std::string& key, float defaultValue) {
    return static_cast<float>(readPrefNumber(key, defaultValue));
}

bool readPrefBool(const std::string& key, bool defaultValue) {
    return readEntry(key, defaultValue, [](lua_State* L, bool fallback) {
        return lua_isboolean(L, -1) ? lua_toboolean(L, -1) != 0 : fallback;
    });
}

int prefType(const std::string& key) {
    lua_State* L = mainLuaState();
    if (!L || key.empty()) return LUA_TNIL;
    lua_pushliteral(L, "Preferences");
    lua_rawget(L, LUA_GLOBALSINDEX);
    for (const std::string& component : splitKey(key)) {
        if (!lua_istable(L, -1)) {
            lua_pop(L, 1);
            return LUA_TNIL;
        }
        pushComponent(L, component);
        lua_rawget(L, -2);
        lua_remove(L, -2);
    }
    const int type = lua_type(L, -1);
    lua_pop(L, 1);
    return type;
}

bool writePrefString(const std::string& key, const std::string& value) {
    return writeEntry(key, [&](lua_State* L) { lua_pushlstring(L, value.data(), value.size()); });
}

bool writePrefNumber(const std::string& key, double value) {
    return writeEntry(key, [&](lua_State* L) { lua_pushnumber(L, value); });
}

bool writePrefInt(const std::string& key, int32_t value) { return writePrefNumber(key, value); }

bool writePrefFloat(const std::string& key, float value) { return writePrefNumber(key, decimalOfFloat(value)); }

bool writePrefBool(const std::string& key, bool value) {
    return writeEntry(key, [&](lua_State* L) { lua_pushboolean(L, value); });
}

bool removePref(const std::string& key) {
    return writeEntry(key, [](lua_State* L) { lua_pushnil(L); });
}

bool buildPreferencesText(std::string& out) {
    lua_State* L = mainLuaState();
    if (!pushPreferences(L)) return false;
    std::string text = "local p=preferences.writePref\n";
    std::vector<const void*> path;
    const bool ok = appendGroup(L, "", text, path);
    lua_pop(L, 1);
    if (ok) out = std::move(text);
    return ok;
}

bool savePreferencesFile() {
    std::string text;
    return buildPreferencesText(text) && saveUserFile("prefs.txt", text, false);
}

}  // namespace Zem
