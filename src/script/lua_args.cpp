#include "script/lua_args.h"

#include <OGRE/OgreException.h>

#include <exception>
#include <new>

namespace Zem::LuaArgs {

std::string currentExceptionText() {
    try {
        throw;
    } catch (const Ogre::Exception& e) {
        return e.getDescription();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        return e.what();
    }
}

}  // namespace Zem::LuaArgs
