/*
 * Gives Lua scripts the "core" table: logging, bit operations, tokens, script inclusion, user
 * files, languages and build data. The wrappers read their arguments from the Lua stack, call the
 * C++ function that does the work, push the results and return how many there are. setup adds
 * constants to the same table and registers the filters for five core events. The token counter
 * and the filters are file-level objects shared by all Lua states of the process.
 */
#include "script/core_lib.h"

#include <cstdio>
#include <string>
#include <vector>

#include "base/app_state.h"
#include "base/clock.h"
#include "base/command_line.h"
#include "base/log.h"
#include "base/user_files.h"
#include "localization/localization.h"
#include "platform/shell.h"
#include "script/framework_events.h"
#include "script/lua_args.h"
#include "script/lua_filter.h"
#include "script/lua_host.h"

namespace Zem {
namespace {
using namespace LuaArgs;

// The last token handed out. 0 stands for none yet, and nextToken never returns it.
uint32_t tokenCounter = 0;

// Bit numbers are taken modulo 32.
uint32_t bitMask(lua_State* L, int index) { return 1u << (static_cast<uint32_t>(checkInt(L, index)) & 31u); }
// Negative numbers keep their two's complement pattern: -1 reads as 0xFFFFFFFF.
uint32_t checkBits(lua_State* L, int index) { return static_cast<uint32_t>(checkInt(L, index)); }
// Results go back as signed numbers, so bitNot(0) gives -1 and a result with bit 31 set is
// negative. checkBits turns such a number into the same bits again.
int pushBits(lua_State* L, uint32_t bits) {
    lua_pushinteger(L, static_cast<int32_t>(bits));
    return 1;
}

int log(lua_State* L) {
    logMessage(checkString(L, 1));
    return 0;
}
int trace(lua_State* L) {
    const std::string channel = checkString(L, 1);
    traceMessage(channel, checkString(L, 2));
    return 0;
}
int isTracing(lua_State* L) {
    // The Zem:: is needed here and in the wrappers below: within this unnamed namespace the bare
    // name means the Lua wrapper itself.
    lua_pushboolean(L, Zem::isTracing(checkString(L, 1)));
    return 1;
}
int addTracing(lua_State* L) {
    Zem::addTracing(checkString(L, 1));
    return 0;
}
int removeTracing(lua_State* L) {
    Zem::removeTracing(checkString(L, 1));
    return 0;
}
int findScript(lua_State* L) {
    pushString(L, Zem::findScript(checkString(L, 1)));
    return 1;
}
int getTime(lua_State* L) {
    lua_pushnumber(L, Zem::getTime());
    return 1;
}
int bitAnd(lua_State* L) { return pushBits(L, checkBits(L, 1) & checkBits(L, 2)); }
int bitOr(lua_State* L) { return pushBits(L, checkBits(L, 1) | checkBits(L, 2)); }
int bitXor(lua_State* L) { return pushBits(L, checkBits(L, 1) ^ checkBits(L, 2)); }
int bitNot(lua_State* L) { return pushBits(L, ~checkBits(L, 1)); }
// Bits count from 0: bitTest(5, 2) checks 5 against the mask 4 and gives true. Bit 33 wraps to bit
// 1.
int bitTest(lua_State* L) {
    const uint32_t bits = checkBits(L, 1);
    lua_pushboolean(L, (bits & bitMask(L, 2)) != 0);
    return 1;
}
int bitSet(lua_State* L) {
    const uint32_t bits = checkBits(L, 1);
    return pushBits(L, bits | bitMask(L, 2));
}
int bitClear(lua_State* L) {
    const uint32_t bits = checkBits(L, 1);
    // For example bitClear(7, 1) is 7 & ~2 = 5.
    return pushBits(L, bits & ~bitMask(L, 2));
}
int getToken(lua_State* L) { return pushBits(L, nextToken()); }
int exitFramework(lua_State*) {
    Zem::exitFramework();
    return 0;
}

// Runs the file at each call, as nothing records what was included before. Its return values are
// dropped, so an included script has to pass things on through globals or other shared tables.
int include(lua_State* L) {
    const std::string path = Zem::findScript(checkString(L, 1));
    // Remembers the stack height so that both ways out can drop whatever the file left, be it
    // results or an error object.
    const int base = lua_gettop(L);
    int status = luaL_loadfile(L, path.c_str());
    if (status == 0) status = lua_pcall(L, 0, LUA_MULTRET, 0);
    // Reached when the file cannot be read, does not compile or fails while running.
    if (status != 0) {
        // The reason goes to the log; the script sees which file could not be included.
        const char* reason = lua_tostring(L, -1);
        logFormat("Error: %s", reason ? reason : "(error object is not a string)");
        lua_settop(L, base);
        return luaL_error(L, "ERROR: Couldn't load file %s", path.c_str());
    }
    lua_settop(L, base);
    return 0;
}

int sendEvent(lua_State* L) { return sendLuaEvent(L); }

int saveUserFile(lua_State* L) {
    const std::string name = checkString(L, 1);
    const std::string content = checkString(L, 2);
    lua_pushboolean(L, Zem::saveUserFile(name, content, truthy(L, 3)));
    return 1;
}
int loadUserFile(lua_State* L) {
    const std::string name = checkString(L, 1);
    std::string content;
    // A failed load gives the script an empty string, the same as an empty file; userFileExists
    // tells the two apart.
    if (!Zem::loadUserFile(name, content, truthy(L, 2))) content.clear();
    pushString(L, content);
    return 1;
}
int userFileExists(lua_State* L) {
    const std::string name = checkString(L, 1);
    lua_pushboolean(L, Zem::userFileExists(name, truthy(L, 2)));
    return 1;
}
int deleteUserFile(lua_State* L) {
    const std::string name = checkString(L, 1);
    Zem::deleteUserFile(name, truthy(L, 2));
    return 0;
}
int openURL(lua_State* L) {
    std::string error;
    // The script gets no result; a failure shows only in the log.
    if (!Platform::openURL(checkString(L, 1), error)) logMessage(error);
    return 0;
}

int getLanguage(lua_State* L) {
    pushString(L, localization().currentLanguage());
    return 1;
}
int setLanguage(lua_State* L) {
    const std::string code = checkString(L, 1);
    lua_pushboolean(L, localization().switchLanguage(code));
    return 1;
}
int getLanguages(lua_State* L) {
    const std::vector<std::string>& codes = localization().languages();
    lua_createtable(L, static_cast<int>(codes.size()), 0);
    for (size_t i = 0; i < codes.size(); ++i) {
        pushString(L, codes[i]);
        // Lua lists start at 1, so codes[0] goes to index 1. The call pops the string, which
        // leaves the table on top for the next round and for the return.
        lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
    return 1;
}
int getTranslation(lua_State* L) {
    const std::string key = checkString(L, 1);
    const std::pair<std::string, bool> found = localization().translateUtf8(key);
    pushString(L, found.first);
    lua_pushboolean(L, found.second);
    // Two results: the text and the flag that translateUtf8 returns with it.
    return 2;
}
int replaceMarkers(lua_State* L) {
    const std::string text = checkString(L, 1);
    pushString(L, localization().replaceMarkers(text));
    return 1;
}

// A real fault, so that the crash path runs exactly as for any other crash.
int nuke(lua_State*) { __builtin_trap(); }

// Sets the number that getBuildVersion formats.
int sbv(lua_State* L) {
    appState().buildNumber = checkBits(L, 1);
    return 0;
}
int getBuildVersion(lua_State* L) {
    const uint32_t build = appState().buildNumber;
    char text[32];
    // Thousands before the point, the rest after it without leading zeros: 12345 gives "12.345"
    // and 12005 gives "12.5". The longest result, "4294967.295", fits the buffer.
    std::snprintf(text, sizeof text, "%u.%u", build / 1000, build % 1000);
    lua_pushstring(L, text);
    return 1;
}

// Content reads its own options ("--autoplay=1") the way the framework reads its own.
int getCommandLineOption(lua_State* L) {
    lua_pushstring(L, Zem::getCommandLineOption(checkString(L, 1)).c_str());
    return 1;
}

int requestScreenshot(lua_State* L) {
    Zem::requestScreenshot(checkString(L, 1));
    return 0;
}

// A wrapper is visible to scripts only through its row here. The pair of nulls ends the list and
// has to stay last.
const luaL_Reg functions[] = {
    {"log", log},
    {"trace", trace},
    {"isTracing", isTracing},
    {"addTracing", addTracing},
    {"removeTracing", removeTracing},
    {"findScript", findScript},
    {"getTime", getTime},
    {"bitAnd", bitAnd},
    {"bitOr", bitOr},
    {"bitXor", bitXor},
    {"bitNot", bitNot},
    {"bitTest", bitTest},
    {"bitSet", bitSet},
    {"bitClear", bitClear},
    {"getToken", getToken},
    {"exitFramework", exitFramework},
    {"include", include},
    {"sendEvent", sendEvent},
    {"saveUserFile", saveUserFile},
    {"loadUserFile", loadUserFile},
    {"userFileExists", userFileExists},
    {"deleteUserFile", deleteUserFile},
    {"openURL", openURL},
    {"getLanguage", getLanguage},
    {"getLanguages", getLanguages},
    {"setLanguage", setLanguage},
    {"getTranslation", getTranslation},
    {"replaceMarkers", replaceMarkers},
    {"nuke", nuke},
    {"sbv", sbv},
    {"getBuildVersion", getBuildVersion},
    {"getCommandLineOption", getCommandLineOption},
    {"requestScreenshot", requestScreenshot},
    {nullptr, nullptr},
};

// The signature has to follow the fields of the event's data record in order: LoadFailedData has
// two strings and an integer, "ssi". Constructing these filters only describes them; setup
// registers them.
SimpleLuaEventFilter loadFailedFilter(EVENT_TYPE_LOAD_FAILED, EventDefinition<EVENT_TYPE_LOAD_FAILED>::signature);
SimpleLuaEventFilter pauseGameFilter(EVENT_TYPE_PAUSE_GAME, EventDefinition<EVENT_TYPE_PAUSE_GAME>::signature);
SimpleLuaEventFilter resumeGameFilter(EVENT_TYPE_RESUME_GAME, EventDefinition<EVENT_TYPE_RESUME_GAME>::signature);
SimpleLuaEventFilter saveGameFilter(EVENT_TYPE_SAVE_GAME, EventDefinition<EVENT_TYPE_SAVE_GAME>::signature);
SimpleLuaEventFilter genericEventFilter(EVENT_TYPE_GENERIC_EVENT, EventDefinition<EVENT_TYPE_GENERIC_EVENT>::signature);

// Fills the table named by the descriptor. The platform and debug values are fixed here, not read
// from the running system.
void setup(lua_State* L, const LibraryDescriptor* descriptor, void*) {
    const char* table = descriptor->name;
    setLuaString(L, "__platform", "windows", table);
    setLuaInteger(L, "__platformid", 0, table);
    setLuaBool(L, "__debug", false, table);
    setLuaEventConstants(L, table, frameworkEvents);
    for (SimpleLuaEventFilter* filter :
         {&pauseGameFilter, &resumeGameFilter, &saveGameFilter, &genericEventFilter, &loadFailedFilter}) {
        filter->registerFilter();
    }
}

}  // namespace

// Counts up before returning, so the first token is 1. After 4294967295 the counter wraps to 0 and
// is moved on to 1. Scripts get tokens through pushBits and see those above 2147483647 as negative
// numbers.
uint32_t nextToken() {
    if (++tokenCounter == 0) tokenCounter = 1;
    return tokenCounter;
}

// Sets the last token used, not the next one: after 41 the next token is 42. A lower value than
// the current one makes earlier tokens come again.
void setTokenCounter(uint32_t value) { tokenCounter = value; }

const LibraryDescriptor coreLibrary{"core", functions, setup};

}  // namespace Zem
