#pragma once
// What the files of the `client` library share: access to the game and the level, argument
// helpers, and the templates the function tables are made of. Each area file has its own table;
// client_lib.cpp merges them into the one `client` table.
#include <cstdint>
#include <string>
#include <type_traits>

#include "base/log.h"
#include "game/client_lib.h"
#include "game/game.h"
#include "game/level.h"
#include "script/lua_args.h"
#include "script/lua_host.h"

namespace Zem::ClientLib {

using LuaArgs::checkFloat;
using LuaArgs::checkInt;
using LuaArgs::checkNumber;
using LuaArgs::checkString;
using LuaArgs::optBool;
using LuaArgs::pushString;
using LuaArgs::truthy;

// What the library's owner holds (client_lib.h), for the function running.
const ClientLibraryOwner& owner(lua_State* L);

// The Game exists from just after the start-up script until shutdown; a call outside that span
// (the start-up script itself) is logged and does nothing.
Game* game(lua_State* L);

// The current level, none without one (quietly: most level functions simply do nothing then).
Level* level(lua_State* L);

// The same for the functions that report a missing level.
Level* checkedLevel(lua_State* L);

// A number argument that fills an integer: truncated towards zero, kept within 32 bits (a cast of
// a number outside that range would be undefined).
int32_t checkTruncated(lua_State* L, int index);

int pushNil(lua_State* L);

// A customer, table or queue a script names by id; an unknown id is logged.
template <typename T>
T* known(T* found, const char* what, int32_t id) {
    if (!found) logFormat("ERROR: Invalid %s id %d", what, id);
    return found;
}

// The one argument 1 names, read once the level is checked; null (logged) without a level or for
// an unknown id.
template <typename T, T* (LevelState::*Find)(int32_t)>
const T* checkedArgument(lua_State* L, const char* what) {
    Level* l = checkedLevel(L);
    if (!l) return nullptr;
    const int32_t id = checkInt(L, 1);
    return known((l->state().*Find)(id), what, id);
}

// The part of the level a member of the templates below belongs to: the level itself, its state,
// its rules or its service.
template <typename Member>
struct MemberClass;
template <typename C, typename T>
struct MemberClass<T C::*> {
    using type = C;
};

template <typename Part>
Part& partOf(Level& l);
template <>
inline Level& partOf<Level>(Level& l) {
    return l;
}
template <>
inline LevelState& partOf<LevelState>(Level& l) {
    return l.state();
}
template <>
inline LevelRules& partOf<LevelRules>(Level& l) {
    return l.rules();
}
template <>
inline LevelService& partOf<LevelService>(Level& l) {
    return l.service();
}

template <auto Member>
auto& levelPart(Level& l) {
    return partOf<typename MemberClass<decltype(Member)>::type>(l);
}

template <typename T>
void pushValue(lua_State* L, T value);

template <>
inline void pushValue<int32_t>(lua_State* L, int32_t value) {
    lua_pushinteger(L, value);
}

template <>
inline void pushValue<bool>(lua_State* L, bool value) {
    lua_pushboolean(L, value);
}

template <>
inline void pushValue<float>(lua_State* L, float value) {
    lua_pushnumber(L, value);
}

template <>
inline void pushValue<double>(lua_State* L, double value) {
    lua_pushnumber(L, value);
}

template <>
inline void pushValue<const std::string&>(lua_State* L, const std::string& value) {
    pushString(L, value);
}

template <>
inline void pushValue<std::string>(lua_State* L, std::string value) {
    pushString(L, value);
}

// The level's plain properties (a field or a getter of T) and operations; without a level a getter
// gives nil and an operation does nothing, before any argument is read.
template <typename T, auto Getter>
int levelGet(lua_State* L) {
    Level* l = level(L);
    if (!l) return pushNil(L);
    const auto& part = levelPart<Getter>(*l);
    if constexpr (std::is_member_function_pointer_v<decltype(Getter)>)
        pushValue<T>(L, (part.*Getter)());
    else
        pushValue<T>(L, part.*Getter);
    return 1;
}

template <auto Operation>
int levelCallString(lua_State* L) {
    if (Level* l = level(L)) (levelPart<Operation>(*l).*Operation)(checkString(L, 1));
    return 0;
}

template <auto Operation>
int levelCallInts(lua_State* L) {
    Level* l = level(L);
    if (!l) return 0;
    const int32_t first = checkInt(L, 1);
    (levelPart<Operation>(*l).*Operation)(first, checkInt(L, 2));
    return 0;
}

inline int pushPosition(lua_State* L, float x, float y, float z) {
    lua_pushnumber(L, x);
    lua_pushnumber(L, y);
    lua_pushnumber(L, z);
    return 3;
}

// A table's or queue's position; an unknown id is passed over (it reads as the origin).
template <typename T, T* (LevelState::*Find)(int32_t)>
int setPlacePosition(lua_State* L) {
    Level* l = level(L);
    if (!l) return 0;
    const int32_t id = checkInt(L, 1);
    const float x = checkFloat(L, 2), y = checkFloat(L, 3), z = checkFloat(L, 4);
    if (T* place = (l->state().*Find)(id)) {
        place->x = x;
        place->y = y;
        place->z = z;
    }
    return 0;
}

template <typename T, T* (LevelState::*Find)(int32_t)>
int getPlacePosition(lua_State* L) {
    Level* l = level(L);
    if (!l) return pushNil(L);
    const T* place = (l->state().*Find)(checkInt(L, 1));
    return place ? pushPosition(L, place->x, place->y, place->z) : pushPosition(L, 0, 0, 0);
}

// The game operations without arguments or results.
template <void (Game::*Operation)()>
int gameCall(lua_State* L) {
    if (Game* g = game(L)) (g->*Operation)();
    return 0;
}

// A plain game property's getter.
template <typename T, T (Game::*Getter)() const>
int gameGet(lua_State* L) {
    Game* g = game(L);
    if (!g) return 0;
    pushValue<T>(L, (g->*Getter)());
    return 1;
}

template <void (Game::*Setter)(int32_t)>
int gameSetInt(lua_State* L) {
    const int32_t value = checkInt(L, 1);
    if (Game* g = game(L)) (g->*Setter)(value);
    return 0;
}

template <void (Game::*Setter)(const std::string&)>
int gameSetString(lua_State* L) {
    const std::string value = checkString(L, 1);
    if (Game* g = game(L)) (g->*Setter)(value);
    return 0;
}

// A world's high-score entry: world and place are read before the game is looked up.
template <typename T, T (Game::*Getter)(int32_t, int32_t) const>
int gameGetAtPlace(lua_State* L) {
    const int32_t world = checkInt(L, 1);
    const int32_t place = checkInt(L, 2);
    Game* g = game(L);
    if (!g) return 0;
    pushValue<T>(L, (g->*Getter)(world, place));
    return 1;
}

// The tables of the areas, each ending with {nullptr, nullptr}.
extern const luaL_Reg clientStateFunctions[];
extern const luaL_Reg clientBuildFunctions[];
extern const luaL_Reg clientQueryFunctions[];
extern const luaL_Reg clientClickFunctions[];
extern const luaL_Reg clientItemsFunctions[];

}  // namespace Zem::ClientLib
