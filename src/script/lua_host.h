#pragma once
// Lua states and library registration. Every state gets the base, package, table, string, math
// and debug libraries (no io, no os), the package path over the scripts and script-library
// folders, the base script libraries and the extra libraries of the game module.
#include <cstdint>
#include <vector>

#include "script/lua.h"

namespace Zem {

struct LibraryDescriptor;
using LibrarySetup = void (*)(lua_State* L, const LibraryDescriptor* descriptor, void* upvalue);

struct LibraryDescriptor {
    const char* name = nullptr;            // global name of the library table
    const luaL_Reg* functions = nullptr;   // ends with {nullptr, nullptr}; may be none
    LibrarySetup setup = nullptr;          // constants, filters; may be none
};

// The libraries every state receives first, in order (core, preferences, resource, audio).
// Set by the framework start-up; libraries not built into the program are simply absent.
void setBaseLibraries(std::vector<const LibraryDescriptor*> libraries);
// The game module's extra libraries (client, navmesh), received by every state after the base ones.
void setExtraLibraries(std::vector<const LibraryDescriptor*> libraries);

// A new state as described above, plus the per-call list; none when Lua cannot create one.
lua_State* createLuaState(const std::vector<const LibraryDescriptor*>& perCall = {});

// Registers the function table under the descriptor's name (with the pointer as a light-userdata
// upvalue of every function when given), then runs the set-up callback.
void registerLibrary(lua_State* L, const LibraryDescriptor& descriptor, void* upvalue = nullptr);

// Sets table.name (or the global name when table is null) to the value.
void setLuaInteger(lua_State* L, const char* name, int32_t value, const char* table = nullptr);
void setLuaFloat(lua_State* L, const char* name, float value, const char* table = nullptr);
void setLuaBool(lua_State* L, const char* name, bool value, const char* table = nullptr);
void setLuaString(lua_State* L, const char* name, const char* value, const char* table = nullptr);
void setLuaFunction(lua_State* L, const char* name, lua_CFunction value, const char* table = nullptr);
void setLuaClosure(lua_State* L, const char* name, lua_CFunction value, void* upvalue, const char* table = nullptr);

// The package path for the resolved scripts and script-library folders.
void setPackagePath(lua_State* L);

// The main state of the program (start-up script, preferences); none before start-up.
lua_State* mainLuaState();
void setMainLuaState(lua_State* L);

}  // namespace Zem
