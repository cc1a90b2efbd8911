#pragma once
// The `client` script library: the scripts' way into the game simulation. Its functions read
// their arguments, call Game or the current Level and push the results; its set-up publishes the
// game's constants (event ids and enumerations) as fields of the `client` table. The functions
// live in one file per area (client_*_lib.cpp), each with its own table; the descriptor's table
// is those merged.
#include "script/lua_host.h"

namespace Zem {

class AudioManager;
class Game;
class SpriteManager;

// The library's owner: the game while it exists, and the sound and sprites that pausing the game
// stops. The composition root keeps it filled; without a game a function logs "ERROR: Unable to
// get game" (or does nothing), without the others pausing leaves them alone.
struct ClientLibraryOwner {
    Game* game = nullptr;
    AudioManager* audio = nullptr;
    SpriteManager* sprites = nullptr;
};

extern const LibraryDescriptor clientLibrary;

}  // namespace Zem
