#include "script/preferences_lib.h"

#include "base/log.h"
#include "script/framework_events.h"
#include "script/lua_args.h"
#include "script/lua_filter.h"
#include "script/lua_host.h"
#include "script/preferences.h"

namespace Zem {
namespace {

int readPref(lua_State* L) {
    const std::string key = LuaArgs::checkString(L, 1);
    std::string value;
    int type = LUA_TNIL;
    if (!readPrefString(key, value, &type))
        lua_pushnil(L);
    else if (type == LUA_TBOOLEAN)
        lua_pushboolean(L, value == "1");
    else
        LuaArgs::pushString(L, value);
    return 1;
}

int writePref(lua_State* L) {
    const std::string key = LuaArgs::checkString(L, 1);
    switch (lua_type(L, 2)) {
    case LUA_TNONE:
    case LUA_TNIL: removePref(key); break;
    case LUA_TBOOLEAN: writePrefBool(key, lua_toboolean(L, 2) != 0); break;
    case LUA_TNUMBER: writePrefNumber(key, lua_tonumber(L, 2)); break;
    case LUA_TSTRING: writePrefString(key, LuaArgs::checkString(L, 2)); break;
    default: logFormat("ERROR: Unknown prefs type for %s", key.c_str()); break;
    }
    return 0;
}

// writePref for a saved file being restored: an entry that is there keeps its default when the
// saved value is of another type (a group replaced by a number, a string for a switch), which a
// later save would otherwise write back as it is, every time.
int restorePref(lua_State* L) {
    const std::string key = LuaArgs::checkString(L, 1);
    const int current = prefType(key);
    const int saved = lua_type(L, 2);
    if (current != LUA_TNIL && current != saved) {
        logFormat("Error: the saved %s is a %s, not a %s: the default stays", key.c_str(), lua_typename(L, saved),
                  lua_typename(L, current));
        return 0;
    }
    return writePref(L);
}

int getPrefsString(lua_State* L) {
    std::string text;
    if (buildPreferencesText(text))
        LuaArgs::pushString(L, text);
    else
        lua_pushnil(L);
    return 1;
}

const luaL_Reg functions[] = {
    {"readPref", readPref}, {"writePref", writePref}, {"restorePref", restorePref}, {"getPrefsString", getPrefsString},
    {nullptr, nullptr},
};

// The record of EVENT_TYPE_PREFS_CHANGED is the full key.
SimpleLuaEventFilter prefsChangedFilter(EVENT_TYPE_PREFS_CHANGED, EventDefinition<EVENT_TYPE_PREFS_CHANGED>::signature);

void setup(lua_State* L, const LibraryDescriptor* descriptor, void*) {
    setLuaEventConstants(L, descriptor->name, frameworkEvents);
    setLuaString(L, "PREFS_AUDIO_FXVOLUME", "audio.fxVolume", descriptor->name);
    setLuaString(L, "PREFS_AUDIO_MUSICVOLUME", "audio.musicVolume", descriptor->name);
    setLuaString(L, "PREFS_AUDIO_MASTERVOLUME", "audio.masterVolume", descriptor->name);
    setLuaString(L, "PREFS_GRAPHICS_FULLSCREEN", "graphics.fullscreen", descriptor->name);
    prefsChangedFilter.registerFilter();
}

}  // namespace

const LibraryDescriptor preferencesLibrary{"preferences", functions, setup};

}  // namespace Zem
