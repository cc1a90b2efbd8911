#pragma once
// The `graphics` script library: material and texture sizes, materials made from a texture,
// text measurement in a font, and loading materials ahead of use.
#include "script/lua_host.h"

namespace Zem {

extern const LibraryDescriptor graphicsLibrary;

}  // namespace Zem
