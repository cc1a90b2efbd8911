#pragma once
// Which script libraries each kind of Lua state receives, each with the object its functions work
// on. The program declares its table once, in the composition root; the Lua host, the layers and
// the game read it from here, so that no layer below needs to know the libraries above it.
#include <vector>

namespace Zem {

struct LibraryDescriptor;

// A library and its owner: the pointer every function of it has as upvalue 1 (may be none). A
// library's header says what its owner is.
struct ScriptLibrary {
    ScriptLibrary(const LibraryDescriptor* library, void* libraryOwner = nullptr)
        : descriptor(library), owner(libraryOwner) {}
    bool operator==(const ScriptLibrary& other) const { return descriptor == other.descriptor && owner == other.owner; }

    const LibraryDescriptor* descriptor;
    void* owner;
};

// The owner of a library whose states outlive the object it works on (the main state is made before
// the managers and closed after them): the composition root keeps `object` pointing at the object
// while it lives, and the functions find none before and after.
template <typename T>
struct OwnerSlot {
    T* object = nullptr;
};

struct ScriptLibraries {
    // Every state, in this order, after Lua's own libraries.
    std::vector<ScriptLibrary> everyState;
    // Layer states in addition, after `gui` (whose owner is the layer).
    std::vector<ScriptLibrary> layerStates;
    // The game's own state in addition, after everyState.
    std::vector<ScriptLibrary> gameState;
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
