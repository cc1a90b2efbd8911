#include "script/lua_host.h"

#include <string>

#include "app/app_state.h"
#include "app/log.h"

namespace Zem {
namespace {

std::vector<const LibraryDescriptor*>& baseLibraries() {
    static std::vector<const LibraryDescriptor*> list;
    return list;
}
std::vector<const LibraryDescriptor*>& extraLibraries() {
    static std::vector<const LibraryDescriptor*> list;
    return list;
}
lua_State*& mainState() {
    static lua_State* state = nullptr;
    return state;
}

// Pushes the target table (or nothing for globals), sets the value on top of the stack, pops.
template <typename Push>
void setConstant(lua_State* L, const char* name, const char* table, Push push) {
    if (!table) {
        push();
        lua_setglobal(L, name);
        return;
    }
    lua_getglobal(L, table);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    push();
    lua_setfield(L, -2, name);
    lua_pop(L, 1);
}

std::string patternsFor(const std::string& folder) {
    return folder + "/?;" + folder + "/?.lua;" + folder + "/?/init.lua;";
}

}  // namespace

void setBaseLibraries(std::vector<const LibraryDescriptor*> libraries) { baseLibraries() = std::move(libraries); }
void setExtraLibraries(std::vector<const LibraryDescriptor*> libraries) { extraLibraries() = std::move(libraries); }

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

lua_State* createLuaState(const std::vector<const LibraryDescriptor*>& perCall) {
    lua_State* L = luaL_newstate();
    if (!L) return nullptr;
    static const luaL_Reg standard[] = {
        {"", luaopen_base},         {LUA_LOADLIBNAME, luaopen_package}, {LUA_TABLIBNAME, luaopen_table},
        {LUA_STRLIBNAME, luaopen_string}, {LUA_MATHLIBNAME, luaopen_math}, {LUA_DBLIBNAME, luaopen_debug},
    };
    for (const luaL_Reg& lib : standard) {
        lua_pushcfunction(L, lib.func);
        lua_pushstring(L, lib.name);
        lua_call(L, 1, 0);
    }
    setPackagePath(L);
    using List = std::vector<const LibraryDescriptor*>;
    for (const List* list : {static_cast<const List*>(&baseLibraries()), static_cast<const List*>(&extraLibraries()), &perCall}) {
        for (const LibraryDescriptor* descriptor : *list) {
            if (descriptor) registerLibrary(L, *descriptor);
        }
    }
    return L;
}

void registerLibrary(lua_State* L, const LibraryDescriptor& descriptor, void* upvalue) {
    if (descriptor.functions) {
        if (upvalue) {
            lua_pushlightuserdata(L, upvalue);
            luaL_openlib(L, descriptor.name, descriptor.functions, 1);
        } else {
            luaL_register(L, descriptor.name, descriptor.functions);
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
    setConstant(L, name, table, [&] { lua_pushcfunction(L, value); });
}
void setLuaClosure(lua_State* L, const char* name, lua_CFunction value, void* upvalue, const char* table) {
    setConstant(L, name, table, [&] {
        lua_pushlightuserdata(L, upvalue);
        lua_pushcclosure(L, value, 1);
    });
}

lua_State* mainLuaState() { return mainState(); }
void setMainLuaState(lua_State* L) { mainState() = L; }

}  // namespace Zem
