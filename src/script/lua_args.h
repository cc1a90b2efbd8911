#pragma once
// Argument readers and error conversion shared by every script library. A library function reads
// its arguments with these, calls its engine class and pushes the results.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "script/lua.h"
#include "script/script_libraries.h"

namespace Zem::LuaArgs {

// Checked readers: a wrong or missing argument raises Lua's standard argument error.
inline int32_t checkInt(lua_State* L, int index) { return static_cast<int32_t>(luaL_checkinteger(L, index)); }
inline double checkNumber(lua_State* L, int index) { return luaL_checknumber(L, index); }
inline float checkFloat(lua_State* L, int index) { return static_cast<float>(luaL_checknumber(L, index)); }
// A number the engine can take as a float: NaN, the infinities and values beyond the float range
// would break its geometry later, so they raise an argument error here.
inline float checkFiniteFloat(lua_State* L, int index) {
    const double value = luaL_checknumber(L, index);
    if (!(std::fabs(value) <= std::numeric_limits<float>::max()))
        luaL_argerror(L, index, lua_pushfstring(L, "finite number expected, got %f", value));
    return static_cast<float>(value);
}
inline std::string checkString(lua_State* L, int index) {
    size_t length = 0;
    const char* text = luaL_checklstring(L, index, &length);
    return std::string(text, length);
}

// Plain truth: nil and false are false, everything else true.
inline bool truthy(lua_State* L, int index) { return lua_toboolean(L, index) != 0; }
// Only an actual boolean counts; any other value (nil included) gives the default.
inline bool optBool(lua_State* L, int index, bool defaultValue) {
    return lua_type(L, index) == LUA_TBOOLEAN ? lua_toboolean(L, index) != 0 : defaultValue;
}
// A missing or nil argument gives the default; anything else must be a number.
inline int32_t optInt(lua_State* L, int index, int32_t defaultValue) {
    return static_cast<int32_t>(luaL_optinteger(L, index, defaultValue));
}
inline double optNumber(lua_State* L, int index, double defaultValue) { return luaL_optnumber(L, index, defaultValue); }

// The light-userdata pointer a library was registered with (first upvalue).
template <typename T>
T* upvalue(lua_State* L) {
    return static_cast<T*>(lua_touserdata(L, lua_upvalueindex(1)));
}

// The object in the owner slot a library was registered with; none without a slot.
template <typename T>
T* slotObject(lua_State* L) {
    const OwnerSlot<T>* slot = upvalue<const OwnerSlot<T>>(L);
    return slot ? slot->object : nullptr;
}

inline void pushString(lua_State* L, const std::string& text) { lua_pushlstring(L, text.data(), text.size()); }

// Inside a catch block: pushes the error message for the exception being handled, when it is an
// engine or standard exception (its text, after the caller's position as luaL_error gives it).
// Anything else is thrown on unchanged: Lua's own errors (C++ exceptions in this build, so that
// they unwind our frames) and std::bad_alloc.
void pushCurrentException(lua_State* L);

// Runs body (which returns the number of results) and turns an engine or standard exception into
// a Lua error carrying its text, so no C++ exception of an engine type crosses into Lua.
// The error is raised after the exception object is gone. registerLibrary already runs every
// library function this way.
template <typename Body>
int guarded(lua_State* L, Body&& body) {
    try {
        return body();
    } catch (...) {
        pushCurrentException(L);
    }
    return lua_error(L);
}

}  // namespace Zem::LuaArgs
