/*
 * Builds and replaces the library scope, event bus and main Lua state, keeping the globally
 * registered main state in step with the owned one.
 */
#include "support/partial_framework.h"

#include "script/lua.h"
#include "script/lua_host.h"

namespace ZemTest {

void PartialFramework::CloseMainState::operator()(lua_State* L) const {
    // Only its own registration is cleared, before the pointer goes stale.
    if (Zem::mainLuaState() == L) Zem::setMainLuaState(nullptr);
    lua_close(L);
}

void PartialFramework::useLibraries(Zem::ScriptLibraries table) {
    libraries_.reset();
    libraries_.emplace(std::move(table));
}

Zem::EventManager& PartialFramework::createBus() {
    bus_ = std::make_unique<Zem::EventManager>();
    return *bus_;
}

lua_State* PartialFramework::createMainLuaState() {
    mainLua_.reset(Zem::createLuaState());
    Zem::setMainLuaState(mainLua_.get());
    return mainLua_.get();
}

}  // namespace ZemTest
