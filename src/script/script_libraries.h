#pragma once
// Which script libraries each kind of Lua state receives. The program declares its table once, in
// the composition root; the Lua host, the layers and the game read it from here, so that no layer
// below needs to know the libraries above it.
#include <vector>

namespace Zem {

struct LibraryDescriptor;

struct ScriptLibraries {
    // Every state, in this order, after Lua's own libraries.
    std::vector<const LibraryDescriptor*> everyState;
    // Layer states in addition, after `gui`; each function has the layer as upvalue.
    std::vector<const LibraryDescriptor*> layerStates;
    // The game's own state in addition, after everyState.
    std::vector<const LibraryDescriptor*> gameState;
};

// The table in use; an empty one when none is installed (states get Lua's own libraries only).
const ScriptLibraries& scriptLibraries();

// Installs a table for as long as it lives; the table installed before comes back afterwards.
class ScriptLibrariesScope {
public:
    explicit ScriptLibrariesScope(ScriptLibraries table);
    ~ScriptLibrariesScope();
    ScriptLibrariesScope(const ScriptLibrariesScope&) = delete;
    ScriptLibrariesScope& operator=(const ScriptLibrariesScope&) = delete;

private:
    ScriptLibraries table_;
    const ScriptLibraries* previous_;
};

}  // namespace Zem
