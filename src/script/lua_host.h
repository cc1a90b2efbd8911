#pragma once
// Lua states and library registration. Every state gets the base, package, table, string, math
// and debug libraries (no io, no os), the package path over the scripts and script-library
// folders and the script libraries of every state (script/script_libraries.h).
#include <cstdint>
#include <string>
#include <vector>

#include "script/lua.h"
#include "script/script_libraries.h"

namespace Zem {

struct LibraryDescriptor;
using LibrarySetup = void (*)(lua_State* L, const LibraryDescriptor* descriptor, void* upvalue);

struct LibraryDescriptor {
    const char* name = nullptr;           // global name of the library table
    const luaL_Reg* functions = nullptr;  // ends with {nullptr, nullptr}; may be none
    LibrarySetup setup = nullptr;         // constants, filters; may be none
};

// A new state as described above, plus the per-call list; none when Lua cannot create one.
lua_State* createLuaState(const std::vector<ScriptLibrary>& perCall = {});

// Registers the function table under the descriptor's name (with the pointer as a light-userdata
// upvalue of every function when given), then runs the set-up callback. Every function runs
// guarded: an engine or standard exception it throws reaches the script as a Lua error.
void registerLibrary(lua_State* L, const LibraryDescriptor& descriptor, void* upvalue = nullptr);

// Pushes the global without running a metatable of the global table (scripts may make it strict).
void pushRawGlobal(lua_State* L, const char* name);

// Sets table.name (or the global name when table is null) to the value, raw.
void setLuaInteger(lua_State* L, const char* name, int32_t value, const char* table = nullptr);
void setLuaFloat(lua_State* L, const char* name, float value, const char* table = nullptr);
void setLuaBool(lua_State* L, const char* name, bool value, const char* table = nullptr);
void setLuaString(lua_State* L, const char* name, const char* value, const char* table = nullptr);
// The functions run guarded as registerLibrary's do.
void setLuaFunction(lua_State* L, const char* name, lua_CFunction value, const char* table = nullptr);
void setLuaClosure(lua_State* L, const char* name, lua_CFunction value, void* upvalue, const char* table = nullptr);

// The package path for the resolved scripts and script-library folders.
void setPackagePath(lua_State* L);

// The main state of the program (start-up script, preferences); none before start-up.
lua_State* mainLuaState();
void setMainLuaState(lua_State* L);

// The operations below take an optional state; none means the main state.

// Loads and runs a script file with debug.traceback as message handler. A failure is logged and
// reported as EVENT_TYPE_LOAD_FAILED {path, error text, 0}; the caller carries on.
bool runScript(const std::string& path, lua_State* L = nullptr);

// Pushes the message handler of protected calls from the host: it adds debug.traceback's
// traceback to the error (when a script has removed debug.traceback, the error stays as it is).
void pushMessageHandler(lua_State* L);

// The script-library folder's file when it exists, else the scripts folder's (existing or not).
std::string findScript(const std::string& name);

// Protected host-to-script call. The caller has pushed the function and nargs arguments; the call
// runs with debug.traceback as message handler. On success the nresults results are left on the
// stack; on failure "Error calling function %s" is logged with the error text and nothing is left.
bool callLuaFunction(lua_State* L, int nargs, int nresults = 0);

// Settings globals: nil gives the default, a value of the wrong kind logs "Expected string!"
// (number!, float!, boolean!) and gives the default. A string global also accepts a number.
std::string getLuaGlobalString(const char* name, const std::string& defaultValue, lua_State* L = nullptr);
int32_t getLuaGlobalNumber(const char* name, int32_t defaultValue, lua_State* L = nullptr);
float getLuaGlobalFloat(const char* name, float defaultValue, lua_State* L = nullptr);
bool getLuaGlobalBool(const char* name, bool defaultValue, lua_State* L = nullptr);

// The optional boolean argument at index: a boolean gives its truth, anything else the default.
bool getLuaOptionalBool(lua_State* L, int index, bool defaultValue);

// The texts of the values of the global table name, in traversal order; a value that is a table
// contributes its own values (one level deep). Every value takes one slot of out (grown as
// needed); a value without a text form leaves its slot as it was. False, with "[C++] : (
// Zem::getLuaTableStrings ) Expected table!" logged, when the global is not a table.
bool getLuaTableStrings(const char* name, std::vector<std::string>& out, lua_State* L = nullptr);

// The result of the chunk "return #" .. expression, for example getLuaLength("levels[3]").
// 0, with the error logged, when the chunk fails or does not yield a number.
int32_t getLuaLength(const std::string& expression, lua_State* L = nullptr);

}  // namespace Zem
