/*
 * Gives Lua scripts the calls that register media folders and load or unload resource groups. Each
 * function reads its arguments first, then makes sure the engine's resource manager exists, and
 * only then calls the host function of the same name.
 */
#include "script/resource_lib.h"

#include <OGRE/OgreResourceGroupManager.h>

#include "base/resources.h"
#include "script/lua_args.h"
#include "script/lua_host.h"

namespace Zem {
namespace {
using namespace LuaArgs;

// Resource groups exist only while the engine root does.
void requireResourceSystem(lua_State* L) {
    // luaL_error does not return, so a caller goes on only when the manager exists.
    if (!Ogre::ResourceGroupManager::getSingletonPtr()) luaL_error(L, "ERROR: The resource system is not running");
}

int addMediaDir(lua_State* L) {
    const std::string subFolder = checkString(L, 1);
    const std::string group = checkString(L, 2);
    const bool recursive = optBool(L, 3, false);
    requireResourceSystem(L);
    // The Zem:: qualifier is needed: the plain name here means this Lua wrapper.
    Zem::addMediaDir(subFolder, group, recursive);
    return 0;
}

int loadResourceGroup(lua_State* L) {
    const std::string group = checkString(L, 1);
    requireResourceSystem(L);
    Zem::loadResourceGroup(group);
    return 0;
}

int unloadResourceGroup(lua_State* L) {
    const std::string group = checkString(L, 1);
    requireResourceSystem(L);
    Zem::unloadResourceGroup(group);
    return 0;
}

const luaL_Reg functions[] = {
    {"addMediaDir", addMediaDir},
    {"loadResourceGroup", loadResourceGroup},
    {"unloadResourceGroup", unloadResourceGroup},
    {nullptr, nullptr},
};

}  // namespace

const LibraryDescriptor resourceLibrary{"resource", functions, nullptr};

}  // namespace Zem
