// The `client` functions of the player's clicks, the waiter's tasks and the spells.
#include "game/client_lib_common.h"
#include "game/spell.h"

namespace Zem::ClientLib {
namespace {

// Gives the state and its value, or a single nil when there is no level.
int getSpellState(lua_State* L) {
    Level* l = level(L);
    if (!l) return pushNil(L);
    float value = 0.0f;
    const int32_t state = l->spellState(checkString(L, 1), &value);
    lua_pushinteger(L, state);
    // An invalid spell reports 0, whatever the lookup left in value.
    lua_pushnumber(L, state == SPELL_INVALID ? 0.0f : value);
    return 2;
}

// Without a level the answer is nil rather than false; a script's plain condition treats both as a
// refusal, but a comparison with false tells them apart.
int canSwapTables(lua_State* L) {
    Level* l = level(L);
    if (!l) return pushNil(L);
    const int32_t a = checkInt(L, 1);
    lua_pushboolean(L, l->state().canSwapTables(a, checkInt(L, 2)));
    return 1;
}

}  // namespace

const luaL_Reg clientClickFunctions[] = {
    {"addWaiterTask", levelCallString<&LevelService::addWaiterTask>},
    {"addClick", levelCallString<&LevelService::addClick>},
    {"addSpellTask", levelCallString<&LevelService::addSpellTask>},
    {"getSpellState", getSpellState},
    {"canSwapTables", canSwapTables},
    {nullptr, nullptr},
};

}  // namespace Zem::ClientLib
