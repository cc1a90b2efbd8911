#include "script/lua_host.h"

#include <string>

#include "base/app_state.h"
#include "base/log.h"
#include "base/paths.h"
#include "platform/file_system.h"
#include "script/event_manager.h"
#include "script/framework_events.h"
#include "script/lua_args.h"
#include "script/lua_filter.h"
#include "script/script_errors.h"
#include "script/script_libraries.h"

namespace Zem {
namespace {

lua_State*& mainState() {
    static lua_State* state = nullptr;
    return state;
}

// Pushes the target table (or nothing for globals), sets the value on top of the stack, pops.
// Raw, so a script's metatable on the global or library table never runs outside a protected call.
template <typename Push>
void setConstant(lua_State* L, const char* name, const char* table, Push push) {
    if (!table) {
        lua_pushstring(L, name);
        push();
        lua_rawset(L, LUA_GLOBALSINDEX);
        return;
    }
    pushRawGlobal(L, table);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    lua_pushstring(L, name);
    push();
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

// The message handler of every protected call from the host: debug.traceback as it is when the
// error happens (read raw; from level 2, the function that raised the error, as when
// debug.traceback itself is the handler), or the error as it is when a script has replaced it.
int tracebackHandler(lua_State* L) {
    pushRawGlobal(L, "debug");
    if (lua_istable(L, -1)) {
        lua_pushliteral(L, "traceback");
        lua_rawget(L, -2);
        if (lua_isfunction(L, -1)) {
            lua_pushvalue(L, 1);
            lua_pushinteger(L, 2);
            lua_call(L, 2, 1);
            return 1;
        }
    }
    lua_settop(L, 1);
    return 1;
}

char messageHandlerKey;

// Every library function is registered as this closure over (pointer, function): upvalue 1 stays
// the library's pointer (nil without one), where LuaArgs::upvalue finds it, and the function runs
// in this same call, so an engine or standard exception becomes a Lua error in all of them.
int guardedLibraryFunction(lua_State* L) {
    const lua_CFunction function = lua_tocfunction(L, lua_upvalueindex(2));
    return LuaArgs::guarded(L, [&] { return function(L); });
}

void pushLibraryFunction(lua_State* L, lua_CFunction function, void* upvalue) {
    if (upvalue) {
        lua_pushlightuserdata(L, upvalue);
    } else {
        lua_pushnil(L);
    }
    lua_pushcfunction(L, function);
    lua_pushcclosure(L, guardedLibraryFunction, 2);
}

}  // namespace

// One C function per state, kept in the registry: frequent protected calls (every event handler)
// neither look up names nor make a closure.
void pushMessageHandler(lua_State* L) {
    lua_pushlightuserdata(L, &messageHandlerKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_isfunction(L, -1)) return;
    lua_pop(L, 1);
    lua_pushcfunction(L, tracebackHandler);
    lua_pushlightuserdata(L, &messageHandlerKey);
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

namespace {

std::string errorText(lua_State* L, int index) {
    size_t length = 0;
    const char* text = lua_tolstring(L, index, &length);
    return text ? std::string(text, length) : std::string("(error object is not a string)");
}

// Pushes the global and checks its kind; false (stack unchanged) for nil or a wrong kind.
bool pushGlobal(lua_State* L, const char* name, int type, const char* expected) {
    pushRawGlobal(L, name);
    const int found = lua_type(L, -1);
    if (found == type || (type == LUA_TSTRING && found == LUA_TNUMBER)) return true;
    if (found != LUA_TNIL) logMessage(expected);
    lua_pop(L, 1);
    return false;
}

// A global of the state (the main state when none is given) as `read` takes it from the stack; the
// default when there is no state, no such global or one of another type (logged as `expected`).
template <typename T, typename Read>
T readGlobal(lua_State* L, const char* name, int type, const char* expected, T defaultValue, Read read) {
    if (!L) L = mainLuaState();
    if (!L || !pushGlobal(L, name, type, expected)) return defaultValue;
    T value = read(L);
    lua_pop(L, 1);
    return value;
}

// Joined like every other path, so a folder that was not found (empty) searches the working
// directory rather than the file-system root.
std::string patternsFor(const std::string& folder) {
    return joinPath(folder, "?") + ";" + joinPath(folder, "?.lua") + ";" + joinPath(folder, "?/init.lua") + ";";
}

}  // namespace

void pushRawGlobal(lua_State* L, const char* name) {
    lua_pushstring(L, name);
    lua_rawget(L, LUA_GLOBALSINDEX);
}

void setPackagePath(lua_State* L) {
    lua_getglobal(L, "package");
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        logMessage("No 'package' package!");
        return;
    }
    const std::string path = patternsFor(appState().scriptsDir) + patternsFor(appState().scriptLibDir);
    lua_pushstring(L, path.c_str());
    lua_setfield(L, -2, "path");
    lua_pushstring(L, "");
    lua_setfield(L, -2, "cpath");
    lua_pop(L, 1);
}

lua_State* createLuaState(const std::vector<ScriptLibrary>& perCall) {
    lua_State* L = luaL_newstate();
    if (!L) return nullptr;
    static const luaL_Reg standard[] = {
        {"", luaopen_base},
        {LUA_LOADLIBNAME, luaopen_package},
        {LUA_TABLIBNAME, luaopen_table},
        {LUA_STRLIBNAME, luaopen_string},
        {LUA_MATHLIBNAME, luaopen_math},
        {LUA_DBLIBNAME, luaopen_debug},
    };
    for (const luaL_Reg& lib : standard) {
        lua_pushcfunction(L, lib.func);
        lua_pushstring(L, lib.name);
        lua_call(L, 1, 0);
    }
    setPackagePath(L);
    for (const auto* list : {&scriptLibraries().everyState, &perCall}) {
        for (const ScriptLibrary& library : *list) {
            if (library.descriptor) registerLibrary(L, *library.descriptor, library.owner);
        }
    }
    return L;
}

void registerLibrary(lua_State* L, const LibraryDescriptor& descriptor, void* upvalue) {
    if (descriptor.functions) {
        // The table as luaL_register finds or makes it (global and package.loaded), filled here.
        static const luaL_Reg none[] = {{nullptr, nullptr}};
        luaL_register(L, descriptor.name, none);
        for (const luaL_Reg* entry = descriptor.functions; entry->name; ++entry) {
            pushLibraryFunction(L, entry->func, upvalue);
            lua_setfield(L, -2, entry->name);
        }
        lua_pop(L, 1);
    }
    if (descriptor.setup) descriptor.setup(L, &descriptor, upvalue);
}

void setLuaInteger(lua_State* L, const char* name, int32_t value, const char* table) {
    setConstant(L, name, table, [&] { lua_pushinteger(L, value); });
}
void setLuaFloat(lua_State* L, const char* name, float value, const char* table) {
    setConstant(L, name, table, [&] { lua_pushnumber(L, value); });
}
void setLuaBool(lua_State* L, const char* name, bool value, const char* table) {
    setConstant(L, name, table, [&] { lua_pushboolean(L, value); });
}
void setLuaString(lua_State* L, const char* name, const char* value, const char* table) {
    setConstant(L, name, table, [&] { lua_pushstring(L, value); });
}
void setLuaFunction(lua_State* L, const char* name, lua_CFunction value, const char* table) {
    setConstant(L, name, table, [&] { pushLibraryFunction(L, value, nullptr); });
}
void setLuaClosure(lua_State* L, const char* name, lua_CFunction value, void* upvalue, const char* table) {
    setConstant(L, name, table, [&] { pushLibraryFunction(L, value, upvalue); });
}

lua_State* mainLuaState() { return mainState(); }
void setMainLuaState(lua_State* L) { mainState() = L; }

bool runScript(const std::string& path, lua_State* L) {
    if (!L) L = mainLuaState();
    const std::string file = convertSlashes(path);
    logFormat("** Loading script %s", file.c_str());
    std::string error;
    if (L) {
        const int base = lua_gettop(L);
        pushMessageHandler(L);
        int status = luaL_loadfile(L, file.c_str());
        if (status == 0) status = lua_pcall(L, 0, LUA_MULTRET, base + 1);
        if (status == 0) {
            lua_settop(L, base);  // the handler and whatever the chunk returned
            return true;
        }
        error = errorText(L, -1);
        lua_settop(L, base);
    } else {
        error = "no Lua state to run " + file;
    }
    logMessage(error);
    reportScriptError(ScriptErrorKind::Load, file, error);
    LoadFailedData record{file, error, 0};
    sendEvent(EVENT_TYPE_LOAD_FAILED, &record);
    return false;
}

std::string findScript(const std::string& name) {
    const std::string relative = convertSlashes(name);
    const std::string inLibrary = convertSlashes(joinPath(appState().scriptLibDir, relative));
    if (Platform::isFile(inLibrary)) return inLibrary;
    return convertSlashes(joinPath(appState().scriptsDir, relative));
}

bool callLuaFunction(lua_State* L, int nargs, int nresults) {
    const int functionIndex = lua_gettop(L) - nargs;
    pushMessageHandler(L);
    lua_insert(L, functionIndex);
    const int status = lua_pcall(L, nargs, nresults, functionIndex);
    if (status != 0) {
        const std::string error = errorText(L, -1);
        logFormat("Error calling function %s", error.c_str());
        reportScriptError(ScriptErrorKind::Call, "", error);
        lua_pop(L, 2);
        return false;
    }
    lua_remove(L, functionIndex);
    return true;
}

std::string getLuaGlobalString(const char* name, const std::string& defaultValue, lua_State* L) {
    return readGlobal(L, name, LUA_TSTRING, "Expected string!", defaultValue,
                      [](lua_State* s) { return errorText(s, -1); });
}

int32_t getLuaGlobalNumber(const char* name, int32_t defaultValue, lua_State* L) {
    return readGlobal(L, name, LUA_TNUMBER, "Expected number!", defaultValue,
                      [](lua_State* s) { return static_cast<int32_t>(lua_tointeger(s, -1)); });
}

float getLuaGlobalFloat(const char* name, float defaultValue, lua_State* L) {
    return readGlobal(L, name, LUA_TNUMBER, "Expected float!", defaultValue,
                      [](lua_State* s) { return static_cast<float>(lua_tonumber(s, -1)); });
}

bool getLuaGlobalBool(const char* name, bool defaultValue, lua_State* L) {
    return readGlobal(L, name, LUA_TBOOLEAN, "Expected boolean!", defaultValue,
                      [](lua_State* s) { return lua_toboolean(s, -1) != 0; });
}

bool getLuaOptionalBool(lua_State* L, int index, bool defaultValue) {
    return lua_type(L, index) == LUA_TBOOLEAN ? lua_toboolean(L, index) != 0 : defaultValue;
}

bool getLuaTableStrings(const char* name, std::vector<std::string>& out, lua_State* L) {
    if (!L) L = mainLuaState();
    if (!L) return false;
    pushRawGlobal(L, name);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        logFormat("[C++] : ( %s ) Expected table!", "Zem::getLuaTableStrings");
        return false;
    }
    size_t slot = 0;
    // Writes the value on top of the stack into the next slot when it has a text form.
    auto take = [&] {
        if (slot >= out.size()) out.resize(slot + 1);
        const int type = lua_type(L, -1);
        if (type == LUA_TSTRING || type == LUA_TNUMBER) {
            size_t length = 0;
            lua_pushvalue(L, -1);  // lua_tolstring turns a number into a string in place
            const char* text = lua_tolstring(L, -1, &length);
            out[slot].assign(text, length);
            lua_pop(L, 1);
        }
        ++slot;
    };
    lua_pushnil(L);
    while (lua_next(L, -2)) {
        if (lua_istable(L, -1)) {
            lua_pushnil(L);
            while (lua_next(L, -2)) {
                take();
                lua_pop(L, 1);
            }
        } else {
            take();
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return true;
}

int32_t getLuaLength(const std::string& expression, lua_State* L) {
    if (!L) L = mainLuaState();
    if (!L) return 0;
    const int base = lua_gettop(L);
    const std::string chunk = "return #" + expression;
    pushMessageHandler(L);
    int status = luaL_loadbuffer(L, chunk.data(), chunk.size(), chunk.c_str());
    if (status == 0) status = lua_pcall(L, 0, 1, base + 1);
    int32_t length = 0;
    if (status != 0) {
        logFormat("Error: %s", errorText(L, -1).c_str());
    } else if (lua_isnumber(L, -1)) {
        length = static_cast<int32_t>(lua_tointeger(L, -1));
    }
    lua_settop(L, base);
    return length;
}

}  // namespace Zem
