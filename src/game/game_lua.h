#pragma once
// The Lua side of Game: its game-event filters, its own script state and the reading of the
// tuning values. Kept apart so that Game and Level stay free of Lua.
#include <memory>

struct lua_State;

namespace Zem {

class GameScripting {
public:
    // Configures and registers one filter per game event.
    GameScripting();
    // Unregisters the filters (if still registered) and closes the game's state.
    ~GameScripting();
    void unregisterFilters();
    GameScripting(const GameScripting&) = delete;
    GameScripting& operator=(const GameScripting&) = delete;

    // A new state with the game state's libraries registered in it (the client library).
    void createState();
    lua_State* state() const { return state_; }

private:
    struct Filters;
    std::unique_ptr<Filters> filters_;
    lua_State* state_ = nullptr;
};

// Reads the tuning globals from the state (none: the main state); missing globals leave values
// unchanged, non-numbers are logged ("Expected float!" / "Expected number!") and ignored.
void readTuningValues(lua_State* L);

}  // namespace Zem
