#pragma once
#include "game/client_lib.h"
#include "script/script_libraries.h"

namespace Zem {

class AudioManager;
class SpriteManager;

// What the program's libraries work on, kept filled by the framework while each part lives.
struct LibraryOwners {
    OwnerSlot<AudioManager> audio;
    OwnerSlot<SpriteManager> sprites;
    ClientLibraryOwner client;
};

// The program's script libraries: the one table of which state gets which library, with its owner.
ScriptLibraries programLibraries(LibraryOwners& owners);

}  // namespace Zem
