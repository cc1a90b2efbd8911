#pragma once
// The parts of the program's framework that the tests of script and the layers on it build, made
// and destroyed as the framework makes them (libraries, bus, main Lua state, in that order), without
// the composition root above them. A fixture of a higher layer adds its parts in a derived class,
// so that they are destroyed before these.
#include <memory>
#include <optional>

#include "script/event_manager.h"
#include "script/script_libraries.h"

struct lua_State;

namespace ZemTest {

class PartialFramework {
public:
    PartialFramework() = default;
    PartialFramework(const PartialFramework&) = delete;
    PartialFramework& operator=(const PartialFramework&) = delete;

    // The libraries the Lua states made from now on get.
    void useLibraries(Zem::ScriptLibraries table);
    Zem::EventManager& createBus();
    // The main Lua state, with the libraries of every state.
    lua_State* createMainLuaState();

    Zem::EventManager* bus() const { return bus_.get(); }
    lua_State* mainLuaState() const { return mainLua_.get(); }

private:
    struct CloseMainState {
        void operator()(lua_State* L) const;
    };

    // In creation order, so that destruction is the reverse.
    std::optional<Zem::ScriptLibrariesScope> libraries_;
    std::unique_ptr<Zem::EventManager> bus_;
    std::unique_ptr<lua_State, CloseMainState> mainLua_;
};

}  // namespace ZemTest
