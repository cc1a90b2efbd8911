/*
 * Connects the game to Lua: it sets up one filter per event that has a signature, owns the game's
 * script state and copies tuning globals from a script state into the shared tuning values. The
 * filters exist from construction on, while the state is made later by createState.
 */
#include "game/game_lua.h"

#include "base/log.h"
#include "game/game_events.h"
#include "game/tuning.h"
#include "script/lua_filter.h"
#include "script/lua_host.h"
#include "script/script_libraries.h"

namespace Zem {

struct GameScripting::Filters {
    SimpleLuaEventFilter filters[GAME_EVENT_FILTER_COUNT];
};

GameScripting::GameScripting() : filters_(std::make_unique<Filters>()) {
    SimpleLuaEventFilter* filter = filters_->filters;
    for (const EventRow& event : gameEvents) {
        // The pointer moves on only for events with a signature, the same test
        // gameEventFilterCount uses, so the loop fills the array exactly and never runs past it.
        if (event.signature) (filter++)->configureAndRegister(event.id, event.signature);
    }
}

GameScripting::~GameScripting() {
    unregisterFilters();
    if (state_) lua_close(state_);
}

void GameScripting::unregisterFilters() {
    for (SimpleLuaEventFilter& filter : filters_->filters) filter.unregisterFilter();
}

void GameScripting::createState() {
    // A second call changes nothing, so the libraries are registered only once. After a failed
    // creation state_ is still null and a later call tries again.
    if (state_) return;
    state_ = createLuaState();
    if (!state_) return;
    for (const ScriptLibrary& library : scriptLibraries().gameState)
        registerLibrary(state_, *library.descriptor, library.owner);
}

void readTuningValues(lua_State* L) {
    // Without a given state and without a main state, the tuning values stay as they are.
    if (!L) L = mainLuaState();
    if (!L) return;
    TuningValues& t = tuning();
    const struct {
        const char* name;
        float* value;
    } floats[] = {
        {"STANDARD_PATIENCE_PENALTY", &t.standardPatiencePenalty},
        {"STANDARD_PATIENCE_BONUS", &t.standardPatienceBonus},
        {"SPELL_SPEED_TIME", &t.spellSpeedTime},
        {"SPELL_SPEED_NORMAL", &t.spellSpeedNormal},
        {"SPELL_SPEED_FAST", &t.spellSpeedFast},
        {"SPELL_COOLDOWN_PATIENCE", &t.spellCooldownPatience},
        {"SPELL_COOLDOWN_RAINCHECK", &t.spellCooldownRaincheck},
        {"SPELL_COOLDOWN_SPEED", &t.spellCooldownSpeed},
        {"SPELL_COOLDOWN_TABLESWAP", &t.spellCooldownTableswap},
        {"SPELL_COOLDOWN_ZOMBIFY", &t.spellCooldownZombify},
        {"MURGA_TIMEOUT", &t.murgaTimeout},
    };
    // The present value is passed as the default, so a script that sets only some globals
    // overrides just those.
    for (const auto& entry : floats) *entry.value = getLuaGlobalFloat(entry.name, *entry.value, L);
    t.maxQueueLength = getLuaGlobalNumber("MAX_QUEUE_LENGTH", t.maxQueueLength, L);
}

}  // namespace Zem
