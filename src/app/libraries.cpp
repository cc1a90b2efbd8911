#include "app/libraries.h"

#include "audio/audio_lib.h"
#include "game/client_lib.h"
#include "navigation/navmesh_lib.h"
#include "script/core_lib.h"
#include "script/preferences_lib.h"
#include "script/resource_lib.h"
#include "sprites/graphics_lib.h"
#include "sprites/sprite_lib.h"

namespace Zem {

ScriptLibraries programLibraries(LibraryOwners& owners) {
    ScriptLibraries table;
    // The framework's own libraries, then the game's; every state, the main one included.
    table.everyState = {{&coreLibrary},
                        {&preferencesLibrary},
                        {&resourceLibrary},
                        {&audioLibrary, &owners.audio},
                        {&clientLibrary, &owners.client},
                        {&navmeshLibrary}};
    // `gui` comes first in every layer state; it belongs to the layer itself.
    table.layerStates = {{&spriteLibrary, &owners.sprites}, {&graphicsLibrary}};
    // The game's own state has them all and `client` registered once more, as it always had.
    table.gameState = {{&clientLibrary, &owners.client}};
    return table;
}

}  // namespace Zem
