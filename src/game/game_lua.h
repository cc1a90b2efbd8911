#pragma once
// The Lua side of Game: its 43 game-event filters, its own script state and the reading of the
// tuning values. Kept apart so that Game and Level stay free of Lua.
#include <functional>
#include <memory>

struct lua_State;

namespace Zem {

struct LibraryDescriptor;

class GameScripting {
public:
    // Configures and registers one filter per game event.
    GameScripting();
    // Unregisters the filters (if still registered) and closes the game's state.
    ~GameScripting();
    void unregisterFilters();
    GameScripting(const GameScripting&) = delete;
    GameScripting& operator=(const GameScripting&) = delete;

    // A new state with the client library registered in it.
    void createState();
    lua_State* state() const { return state_; }

private:
    struct Filters;
    std::unique_ptr<Filters> filters_;
    lua_State* state_ = nullptr;
};

// The client library to register in the game's own state (set by the game module).
void setGameClientLibrary(const LibraryDescriptor* library);
// The game module's libraries: client and navmesh for every state, client for the game's own.
void installGameLibraries();

// Where the tuning values are read from: the script state of layer 0 of screen 0. Without a
// source, or when it gives none, the main script state is used.
void setTuningStateSource(std::function<lua_State*()> source);
// Reads the tuning globals from that state; missing globals leave values unchanged, non-numbers
// are logged ("Expected float!" / "Expected number!") and ignored.
void readTuningValues();
void readTuningValues(lua_State* L);

}  // namespace Zem
