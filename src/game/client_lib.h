#pragma once
// The `client` script library: the scripts' way into the game simulation. Its functions read
// their arguments, call Game or the current Level and push the results; its set-up publishes the
// game's constants (event ids and enumerations) as fields of the `client` table. The functions
// live in one file per area (client_*_lib.cpp), each with its own table; the descriptor's table
// is those merged.
#include "script/lua_host.h"

namespace Zem {

extern const LibraryDescriptor clientLibrary;

}  // namespace Zem
