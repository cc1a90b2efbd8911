#pragma once
// The `gui` script library: registered in every layer's Lua state with the layer as upvalue.
#include "script/lua_host.h"

namespace Zem {

extern const LibraryDescriptor guiLibrary;

}  // namespace Zem
