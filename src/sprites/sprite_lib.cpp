/*
 * Binds the script functions of the sprite library to Sprite and SpriteManager methods. A call on
 * a single sprite goes through target, which turns the id in argument 1 into a pointer, then reads
 * its other arguments and calls the method. No pointer is kept between calls, so a deleted
 * sprite's id simply finds nothing the next time. The table of functions and the setup callback
 * are joined in one descriptor at the end.
 */
#include "sprites/sprite_lib.h"

#include "script/framework_events.h"
#include "script/lua_args.h"
#include "script/lua_filter.h"
#include "script/lua_host.h"
#include "sprites/sprite_manager.h"

namespace Zem {
namespace {

using namespace LuaArgs;

SimpleLuaEventFilter spriteCycleFilter(EVENT_TYPE_SPRITE_CYCLE, EventDefinition<EVENT_TYPE_SPRITE_CYCLE>::signature);

SpriteManager* sprites(lua_State* L) { return slotObject<SpriteManager>(L); }

// The sprite of argument 1 (always checked), or none.
Sprite* target(lua_State* L) {
    const int id = checkInt(L, 1);
    SpriteManager* manager = sprites(L);
    return manager ? manager->getSprite(id) : nullptr;
}

// Without a manager this raises a script error, unlike the functions that take an id. The new
// sprite has no phases and stays invisible until show is called.
int create(lua_State* L) {
    SpriteManager* manager = sprites(L);
    if (!manager) return luaL_error(L, "ERROR: there is no sprite manager");
    lua_pushinteger(L, manager->registerSprite(manager->createSprite()));
    return 1;
}

int deleteSprite(lua_State* L) {
    Sprite* sprite = target(L);
    if (!sprite) return 0;
    // A sprite was found, so the manager is known to exist and needs no second check.
    sprites(L)->deleteSprite(sprite);
    return 0;
}

int addPhase(lua_State* L) {
    Sprite* sprite = target(L);
    if (!sprite) {
        lua_pushnil(L);
        return 1;
    }
    const std::string name = checkString(L, 2);
    const float fps = checkFiniteFloat(L, 3);
    const int mode = checkInt(L, 4);
    // The pointer belongs to Lua and stays valid during the call because the string remains on the
    // stack.
    const char* next = luaL_optstring(L, 5, nullptr);
    const int minRepeats = optInt(L, 6, 1);
    // An omitted maximum follows the minimum: a sixth argument of 3 alone gives exactly 3 to 3
    // repeats, and omitting both gives 1 to 1.
    const int maxRepeats = optInt(L, 7, minRepeats);
    lua_pushinteger(L, sprite->addPhase(name.c_str(), fps, mode, next, minRepeats, maxRepeats));
    return 1;
}

int addFrame(lua_State* L) {
    Sprite* sprite = target(L);
    if (!sprite) return 0;
    const int phase = checkInt(L, 2);
    const std::string material = checkString(L, 3);
    float v[6];
    // Arguments 4 to 9 are x, y, w, h and the pivot's x and y, so v[4] comes from argument 8.
    for (int i = 0; i < 6; ++i) v[i] = checkFiniteFloat(L, 4 + i);
    const bool flipX = truthy(L, 10), flipY = truthy(L, 11);
    sprite->addFrame(phase, material.c_str(), v[0], v[1], v[2], v[3], v[4], v[5], flipX, flipY);
    return 0;
}

int clone(lua_State* L) {
    Sprite* sprite = target(L);
    if (!sprite) return 0;
    // The clone has no id of its own until it is registered; the script gets the new id.
    lua_pushinteger(L, sprites(L)->registerSprite(sprite->clone()));
    return 1;
}

int show(lua_State* L) {
    Sprite* sprite = target(L);
    if (!sprite) return 0;
    // Numbers and nil raise an error here instead of being converted to a boolean.
    luaL_checktype(L, 2, LUA_TBOOLEAN);
    sprite->show(lua_toboolean(L, 2) != 0);
    return 0;
}

int move(lua_State* L) {
    Sprite* sprite = target(L);
    if (!sprite) return 0;
    // C++ may evaluate these three reads in any order; each names its own stack index, so the
    // position is the same either way.
    sprite->setPosition(checkFiniteFloat(L, 2), checkFiniteFloat(L, 3), checkFiniteFloat(L, 4));
    return 0;
}

// The functions that store one number.
template <void (Sprite::*Set)(float)>
int setNumber(lua_State* L) {
    // The setter is a template argument, so each instance is a plain function that fits the Lua
    // table without any stored state.
    Sprite* sprite = target(L);
    if (!sprite) return 0;
    (sprite->*Set)(checkFiniteFloat(L, 2));
    return 0;
}

int phase(lua_State* L) {
    Sprite* sprite = target(L);
    if (!sprite) return 0;
    const std::string name = checkString(L, 2);
    const int loops = optInt(L, 3, 0);
    const int tag = optInt(L, 4, 0);
    // Scripts that leave out the end mode hold the last frame, whereas a sprite's own initial
    // value is CYCLE_CONTINUE.
    const int endMode = optInt(L, 5, Sprite::CYCLE_LAST_FRAME);
    const int index = sprite->findPhase(name.c_str());
    // An unknown name or a refused change leaves loops, tag and end mode as they were. On success
    // they are written after setPhase, so this call's values are the ones that stand.
    if (index >= 0 && sprite->setPhase(index, tag)) {
        sprite->loops = loops;
        sprite->tag = tag;
        sprite->endMode = endMode;
    }
    return 0;
}

int inPhase(lua_State* L) {
    Sprite* sprite = target(L);
    if (!sprite) return 0;
    // The temporary string lives until the whole statement ends, so the pointer is good throughout
    // the call.
    lua_pushboolean(L, sprite->inPhase(checkString(L, 2).c_str()));
    return 1;
}

int inRenderPhase(lua_State* L) {
    Sprite* sprite = target(L);
    if (!sprite) return 0;
    lua_pushboolean(L, sprite->inRenderPhase(checkString(L, 2).c_str()));
    return 1;
}

int stageCoords(lua_State* L) {
    Sprite* sprite = target(L);
    if (!sprite) return 0;
    const StageRect rect = sprite->stageCoords();
    lua_pushnumber(L, rect.x);
    lua_pushnumber(L, rect.y);
    lua_pushnumber(L, rect.w);
    lua_pushnumber(L, rect.h);
    // The count must match the four pushes above: x, y, width, height.
    return 4;
}

// The counterpart of setNumber for methods without arguments; only the id is read.
template <void (Sprite::*Action)()>
int act(lua_State* L) {
    Sprite* sprite = target(L);
    if (!sprite) return 0;
    (sprite->*Action)();
    return 0;
}

// Takes no id and reaches the sprites the manager owns, registered or not; without a manager it
// does nothing.
int freezeAll(lua_State* L) {
    if (SpriteManager* manager = sprites(L)) manager->freezeAll();
    return 0;
}

int thawAll(lua_State* L) {
    if (SpriteManager* manager = sprites(L)) manager->thawAll();
    return 0;
}

const luaL_Reg kFunctions[] = {
    {"create", create},
    {"delete", deleteSprite},
    {"addPhase", addPhase},
    {"addFrame", addFrame},
    {"clone", clone},
    {"show", show},
    {"move", move},
    {"scale", setNumber<&Sprite::setScale>},
    {"alpha", setNumber<&Sprite::setAlpha>},
    {"rotate", setNumber<&Sprite::setRotation>},
    {"phase", phase},
    {"inPhase", inPhase},
    {"inRenderPhase", inRenderPhase},
    {"speed", setNumber<&Sprite::setSpeed>},
    {"setPreScale", setNumber<&Sprite::setPreScale>},
    {"stageCoords", stageCoords},
    {"freeze", act<&Sprite::freeze>},
    {"thaw", act<&Sprite::thaw>},
    {"freezeAll", freezeAll},
    {"thawAll", thawAll},
    {nullptr, nullptr},
};
// The extra 1 is the null pair that marks the end of the list for Lua. Adding or removing a
// function means changing the 20.
static_assert(sizeof(kFunctions) / sizeof(kFunctions[0]) == 20 + 1, "the sprite library has 20 functions");

// The constants take their values from the Sprite enums, so script and C++ numbers cannot drift
// apart.
void setup(lua_State* L, const LibraryDescriptor* descriptor, void*) {
    const char* table = descriptor->name;
    setLuaInteger(L, "CYCLE", Sprite::CYCLE, table);
    setLuaInteger(L, "PINGPONG", Sprite::PINGPONG, table);
    setLuaInteger(L, "CYCLE_CONTINUE", Sprite::CYCLE_CONTINUE, table);
    setLuaInteger(L, "CYCLE_FIRST_FRAME", Sprite::CYCLE_FIRST_FRAME, table);
    setLuaInteger(L, "CYCLE_LAST_FRAME", Sprite::CYCLE_LAST_FRAME, table);
    setLuaEventConstants(L, table, frameworkEvents);
    spriteCycleFilter.registerFilter();
}

}  // namespace

// A const object at namespace scope is private to its source file by default; the extern
// declaration in the header is what makes this one visible elsewhere.
const LibraryDescriptor spriteLibrary{"sprite", kFunctions, setup};

}  // namespace Zem
