/*
 * Turns the C++ exception being handled into a message on the Lua stack; the caller raises it.
 */
#include "script/lua_args.h"

#include <OGRE/OgreException.h>

#include <exception>
#include <new>

namespace Zem::LuaArgs {

namespace {

void pushMessage(lua_State* L, const char* text) {
    luaL_where(L, 1);
    lua_pushstring(L, text);
    lua_concat(L, 2);
}

}  // namespace

void pushCurrentException(lua_State* L) {
    try {
        throw;
    } catch (const Ogre::Exception& e) {
        pushMessage(L, e.getDescription().c_str());
    } catch (const std::bad_alloc&) {
        // Must precede std::exception, its base, which would turn it into a message.
        throw;
    } catch (const std::exception& e) {
        pushMessage(L, e.what());
    }
}

}  // namespace Zem::LuaArgs
