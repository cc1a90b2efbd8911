// The `client` library: its descriptor, the shared helpers of its area files, its constants and
// the one table the areas' tables are merged into.
#include "game/client_lib.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "base/log.h"
#include "game/client_lib_common.h"
#include "game/game_events.h"
#include "game/spell.h"
#include "game/task_location.h"
#include "script/lua_filter.h"

namespace Zem {

namespace ClientLib {

// The owner is read from an upvalue of the running function, so it is found only during a call of
// a function registered with one. The static fallback lets callers read a member without testing
// for null first.
const ClientLibraryOwner& owner(lua_State* L) {
    static const ClientLibraryOwner none;
    const ClientLibraryOwner* given = LuaArgs::upvalue<const ClientLibraryOwner>(L);
    return given ? *given : none;
}

// Logs a missing game on each call, so a function that may normally run without one should go
// through level() or owner() instead.
Game* game(lua_State* L) {
    Game* g = owner(L).game;
    if (!g) logMessage("ERROR: Unable to get game");
    return g;
}

// Reads the owner directly instead of calling game(), which keeps the lookup silent. A missing
// game and a missing level look the same to the caller: both give null.
Level* level(lua_State* L) {
    Game* g = owner(L).game;
    return g ? g->level() : nullptr;
}

// The same lookup as level(), for functions where a missing level deserves a line in the log; the
// caller still has to handle null.
Level* checkedLevel(lua_State* L) {
    Level* l = level(L);
    if (!l) logMessage("ERROR: Unable to get level");
    return l;
}

// A number argument that fills an integer: truncated towards zero, kept within 32 bits (a cast of
// a number outside that range would be undefined).
int32_t checkTruncated(lua_State* L, int index) {
    const double number = checkNumber(L, index);
    // NaN compares false with both limits below and would reach the cast, so it is turned into 0
    // first.
    if (std::isnan(number)) return 0;
    // Both limits are exact as doubles, so the comparisons lose nothing: -2.7 passes them and
    // becomes -2, while 5000000000 stops at 2147483647.
    if (number <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    if (number >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::trunc(number));
}

// Returns the result count, so a function can push nil and leave in one statement.
int pushNil(lua_State* L) {
    lua_pushnil(L);
    return 1;
}

}  // namespace ClientLib

namespace {

// --- Constants --------------------------------------------------------------------------------------------------

struct Constant {
    // The name as scripts see it, which need not be the enumerator's: EMOTION_NONE is published as
    // plain "NONE".
    const char* name;
    int32_t value;
};

// Nearly all values come from the enumerators, so renumbering one reaches the scripts by itself.
// The Murga states are the exception: they are written as the numbers 0 to 4 and must be kept in
// step by hand with the code that reports them. Changing a name breaks the scripts that use it.
const Constant constants[] = {
    // Table highlight options.
    {"TABLE_OPTION_HIGHLIGHT_CLEAR", TABLE_OPTION_HIGHLIGHT_CLEAR},
    {"TABLE_OPTION_HIGHLIGHT_MIN_CAPACITY", TABLE_OPTION_HIGHLIGHT_MIN_CAPACITY},
    {"TABLE_OPTION_HIGHLIGHT_MIN_OCCUPATION", TABLE_OPTION_HIGHLIGHT_MIN_OCCUPATION},
    {"TABLE_OPTION_HIGHLIGHT_TABLESWAP", TABLE_OPTION_HIGHLIGHT_TABLESWAP},
    {"TABLE_OPTION_HIGHLIGHT_DELIVER_FOOD", TABLE_OPTION_HIGHLIGHT_DELIVER_FOOD},
    {"TABLE_OPTION_HIGHLIGHT_MURGA_SPELL", TABLE_OPTION_HIGHLIGHT_MURGA_SPELL},
    {"TABLE_OPTION_HIGHLIGHT_PATIENCE", TABLE_OPTION_HIGHLIGHT_PATIENCE},
    {"TABLE_OPTION_HIGHLIGHT_RAINCHECK", TABLE_OPTION_HIGHLIGHT_RAINCHECK},
    {"TABLE_OPTION_HIGHLIGHT_ZOMBIFY", TABLE_OPTION_HIGHLIGHT_ZOMBIFY},
    {"TABLE_OPTION_HIGHLIGHT_QUEUEBACK", TABLE_OPTION_HIGHLIGHT_QUEUEBACK},
    // Customer render.
    {"RENDER_NONE", RENDER_NONE},
    {"RENDER_IDLE", RENDER_IDLE},
    {"RENDER_FRIGHTENED", RENDER_FRIGHTENED},
    {"RENDER_LEAVING", RENDER_LEAVING},
    {"RENDER_READING", RENDER_READING},
    {"RENDER_ORDERING", RENDER_ORDERING},
    {"RENDER_EATING", RENDER_EATING},
    {"RENDER_PAYING", RENDER_PAYING},
    {"RENDER_FIGHTING", RENDER_FIGHTING},
    // Emotions.
    {"NONE", EMOTION_NONE},
    {"HAPPY", EMOTION_HAPPY},
    {"ANGRY", EMOTION_ANGRY},
    {"LAUGHING", EMOTION_LAUGHING},
    // Table render.
    {"TABLE_RENDER_EMPTY", TABLE_RENDER_EMPTY},
    {"TABLE_RENDER_MENUS", TABLE_RENDER_MENUS},
    {"TABLE_RENDER_TABLE_NUMBER", TABLE_RENDER_TABLE_NUMBER},
    {"TABLE_RENDER_FULL_PLATES", TABLE_RENDER_FULL_PLATES},
    {"TABLE_RENDER_THREE_QUARTER_FULL_PLATES", TABLE_RENDER_THREE_QUARTER_FULL_PLATES},
    {"TABLE_RENDER_HALF_FULL_PLATES", TABLE_RENDER_HALF_FULL_PLATES},
    {"TABLE_RENDER_QUARTER_FULL_PLATES", TABLE_RENDER_QUARTER_FULL_PLATES},
    {"TABLE_RENDER_EMPTY_PLATES", TABLE_RENDER_EMPTY_PLATES},
    {"TABLE_RENDER_DIRTY", TABLE_RENDER_DIRTY},
    {"TABLE_RENDER_BEING_CLEANED", TABLE_RENDER_BEING_CLEANED},
    // Table icons.
    {"TABLE_ICON_NONE", TABLE_ICON_NONE},
    {"TABLE_ICON_SKULL", TABLE_ICON_SKULL},
    {"TABLE_ICON_SHIELD", TABLE_ICON_SHIELD},
    // Task locations (the tables follow below).
    {"TASK_LOCATION_KITCHEN_ORDER", TASK_LOCATION_KITCHEN_ORDER},
    {"TASK_LOCATION_KITCHEN_FOOD", TASK_LOCATION_KITCHEN_FOOD},
    // Waiter render and hands.
    {"WAITER_RENDER_IDLE", WAITER_RENDER_IDLE},
    {"WAITER_RENDER_WALKING", WAITER_RENDER_WALKING},
    {"WAITER_RENDER_FRIGHTENED", WAITER_RENDER_FRIGHTENED},
    {"WAITER_RENDER_CELEBRATING", WAITER_RENDER_CELEBRATING},
    {"WAITER_HAND_RENDER_EMPTY", WAITER_HAND_RENDER_EMPTY},
    {"WAITER_HAND_RENDER_CLOCHE", WAITER_HAND_RENDER_CLOCHE},
    {"WAITER_HAND_RENDER_ORDER", WAITER_HAND_RENDER_ORDER},
    {"WAITER_HAND_RENDER_CURE", WAITER_HAND_RENDER_CURE},
    // Points types.
    {"POINTS_TYPE_SERVICE", POINTS_TYPE_SERVICE},
    {"POINTS_TYPE_TIP", POINTS_TYPE_TIP},
    {"POINTS_TYPE_STREAK", POINTS_TYPE_STREAK},
    {"POINTS_TYPE_PATTERN", POINTS_TYPE_PATTERN},
    {"POINTS_TYPE_TABLE_MATCH", POINTS_TYPE_TABLE_MATCH},
    {"POINTS_TYPE_PENALTY", POINTS_TYPE_PENALTY},
    // Murga states.
    {"MURGA_IDLE", 0},
    {"MURGA_ENTERING", 1},
    {"MURGA_READY", 2},
    {"MURGA_ATTACK", 3},
    {"MURGA_LOOSES", 4},
    // Rollo states.
    {"ROLLO_STATE_SLEEPING", ROLLO_STATE_SLEEPING},
    {"ROLLO_STATE_IN_AIR", ROLLO_STATE_IN_AIR},
    {"ROLLO_STATE_AT_TABLE", ROLLO_STATE_AT_TABLE},
    {"ROLLO_STATE_RETURN", ROLLO_STATE_RETURN},
    // Level end codes.
    {"LEVEL_END_CODE_TIME_UP", LEVEL_END_CODE_TIME_UP},
    {"LEVEL_END_CODE_TASKS_COMPLETE", LEVEL_END_CODE_TASKS_COMPLETE},
    {"LEVEL_END_CODE_TOO_MANY_CUSTOMERS_LEFT_PISSED", LEVEL_END_CODE_TOO_MANY_CUSTOMERS_LEFT_PISSED},
    {"LEVEL_END_CODE_USER_ABORT", LEVEL_END_CODE_USER_ABORT},
    {"LEVEL_END_CODE_TASKS_COMPLETE_WITH_FAIL_SCORE", LEVEL_END_CODE_TASKS_COMPLETE_WITH_FAIL_SCORE},
    // Game events.
    {"GAME_EVENT_CUSTOMER_SPAWNED", GAME_EVENT_CUSTOMER_SPAWNED},
    {"GAME_EVENT_CUSTOMER_SEATED", GAME_EVENT_CUSTOMER_SEATED},
    {"GAME_EVENT_CUSTOMER_ORDERS", GAME_EVENT_CUSTOMER_ORDERS},
    {"GAME_EVENT_CUSTOMER_EATING", GAME_EVENT_CUSTOMER_EATING},
    {"GAME_EVENT_CUSTOMER_PAYING", GAME_EVENT_CUSTOMER_PAYING},
    {"GAME_EVENT_CUSTOMER_FIGHTING", GAME_EVENT_CUSTOMER_FIGHTING},
    {"GAME_EVENT_CUSTOMER_LEFT", GAME_EVENT_CUSTOMER_LEFT},
    {"GAME_EVENT_MURGA_LEFT", GAME_EVENT_MURGA_LEFT},
    {"GAME_EVENT_MURGA_LANDED", GAME_EVENT_MURGA_LANDED},
    {"GAME_EVENT_MURGA_ATTACKS", GAME_EVENT_MURGA_ATTACKS},
    {"GAME_EVENT_ORDER_READY", GAME_EVENT_ORDER_READY},
    // Spell states and actions.
    {"SPELL_INVALID", SPELL_INVALID},
    {"SPELL_IDLE", SPELL_IDLE},
    {"SPELL_WAITING", SPELL_WAITING},
    {"SPELL_ACTIVE", SPELL_ACTIVE},
    {"SPELL_COOLDOWN", SPELL_COOLDOWN},
    {"SPELL_ACTION_FAIL", SPELL_ACTION_FAIL},
    {"SPELL_ACTION_ACTIVATE", SPELL_ACTION_ACTIVATE},
    {"SPELL_ACTION_CLICK", SPELL_ACTION_CLICK},
    {"SPELL_ACTION_CANCEL", SPELL_ACTION_CANCEL},
};

// Kept apart from Constant because these values are floats and go through setLuaFloat; an int32_t
// field would cut off a fraction.
struct NumberConstant {
    const char* name;
    float value;
};

// The pattern bonus is a literal here, while the other entries follow their named constants.
const NumberConstant numberConstants[] = {
    {"POINTS_TIP_BONUS", POINTS_TIP_BONUS},
    {"POINTS_STREAK_BONUS", POINTS_STREAK_BONUS},
    {"POINTS_PATTERN_BONUS", 15.0f},
    {"POINTS_TABLE_MATCH_BONUS", POINTS_TABLE_MATCH_BONUS},
    {"POINTS_PENALTY_CUSTOMER_LEFT", POINTS_PENALTY_CUSTOMER_LEFT},
};

// Reached through the setup pointer of clientLibrary below. The library name is taken from the
// descriptor for each constant, so the name "client" is written in one place only.
void setup(lua_State* L, const LibraryDescriptor* descriptor, void*) {
    setLuaEventConstants(L, descriptor->name, gameEvents);
    for (const Constant& c : constants) setLuaInteger(L, c.name, c.value, descriptor->name);
    // Publishes TASK_LOCATION_TABLE_1 to TASK_LOCATION_TABLE_9. The values come from
    // locationOfTable, so scripts and game share one mapping from table number to location; a
    // tenth table would need this limit raised.
    for (int table = 1; table <= 9; ++table) {
        const std::string name = "TASK_LOCATION_TABLE_" + std::to_string(table);
        setLuaInteger(L, name.c_str(), locationOfTable(table), descriptor->name);
    }
    for (const NumberConstant& c : numberConstants) setLuaFloat(L, c.name, c.value, descriptor->name);
}

// The areas' tables in one; built before any state is created (registration happens at run time).
std::vector<luaL_Reg> mergedFunctions() {
    // This runs during static initialisation, when the order between source files is open. The
    // build, click and items tables hold only literals and function addresses, so they are filled
    // in before any such code runs. An area table that needed run-time initialisation might still
    // be all zeros here, and its functions would be left out without a message.
    std::vector<luaL_Reg> all;
    // A new area has to be added to this list to reach scripts. Names are not compared, so one
    // listed in two areas ends up in the result twice.
    for (const luaL_Reg* table :
         {ClientLib::clientStateFunctions, ClientLib::clientBuildFunctions, ClientLib::clientQueryFunctions,
          ClientLib::clientClickFunctions, ClientLib::clientItemsFunctions})
        for (const luaL_Reg* entry = table; entry->name; ++entry) all.push_back(*entry);
    // The loop stops at each area's closing null pair without copying it, so the merged list needs
    // one of its own.
    all.push_back({nullptr, nullptr});
    return all;
}

// Lives as long as the program and is const, because clientLibrary keeps a bare pointer to its
// elements; a vector that grew or went away would leave that pointer dangling.
const std::vector<luaL_Reg> functions = mergedFunctions();

}  // namespace

// Must stay below functions: objects in one source file are initialised in the order they are
// defined, and data() has to be taken from the finished vector. For the same reason, static
// initialisers in other source files cannot count on this descriptor being ready.
const LibraryDescriptor clientLibrary{"client", functions.data(), setup};

}  // namespace Zem
