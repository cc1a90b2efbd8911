#pragma once
// The `resource` script library: media folders as resource groups, loading and unloading groups.
#include "script/lua_host.h"

namespace Zem {

extern const LibraryDescriptor resourceLibrary;

}  // namespace Zem
