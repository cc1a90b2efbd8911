#pragma once
// The `gui` script library: registered in every layer's Lua state with the layer as upvalue.
#include <functional>

#include "script/lua_host.h"

namespace Zem {

extern const LibraryDescriptor guiLibrary;

// What `gui.setFullScreen` switches; set by the window handling.
void setFullScreenSwitch(std::function<void(bool)> change);

}  // namespace Zem
