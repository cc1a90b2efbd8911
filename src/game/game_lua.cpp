#include "game/game_lua.h"

#include <cstddef>
#include <utility>

#include "base/log.h"
#include "game/client_lib.h"
#include "game/game_events.h"
#include "game/tuning.h"
#include "navigation/navmesh_lib.h"
#include "script/lua_filter.h"
#include "script/lua_host.h"

namespace Zem {

// The records the simulation sends must match what the filters read.
static_assert(sizeof(GameStateRecord) == luaRecordSize("si"));
static_assert(sizeof(HighlightRecord) == luaRecordSize("iiis"));
static_assert(sizeof(AddCustomerRecord) == luaRecordSize("isifii"));
static_assert(sizeof(AddTableRecord) == luaRecordSize("iiisfi"));
static_assert(offsetof(AddTableRecord, matchStreak) == luaFieldOffset("iiisfi", 4));
static_assert(offsetof(AddCustomerRecord, arrivalTime) == luaFieldOffset("isifii", 3));
static_assert(sizeof(PointsRecord) == luaRecordSize("iiif"));
static_assert(sizeof(SpellRecord) == luaRecordSize("siiii"));
static_assert(sizeof(Text2Record) == luaRecordSize("ss"));
static_assert(sizeof(TextRecord) == luaRecordSize("s"));
static_assert(sizeof(Int3Record) == luaRecordSize("iii"));

namespace {
const LibraryDescriptor*& gameClientLibrary() {
    static const LibraryDescriptor* library = nullptr;
    return library;
}

std::function<lua_State*()>& tuningStateSource() {
    static std::function<lua_State*()> source;
    return source;
}
}  // namespace

struct GameScripting::Filters {
    SimpleLuaEventFilter filters[GAME_EVENT_FILTER_COUNT];
};

GameScripting::GameScripting() : filters_(std::make_unique<Filters>()) {
    for (int i = 0; i < GAME_EVENT_FILTER_COUNT; ++i)
        filters_->filters[i].configureAndRegister(gameEventSignatures[i].id, gameEventSignatures[i].signature);
}

GameScripting::~GameScripting() {
    unregisterFilters();
    if (state_) lua_close(state_);
}

void GameScripting::unregisterFilters() {
    for (SimpleLuaEventFilter& filter : filters_->filters) filter.unregisterFilter();
}

void GameScripting::createState() {
    if (state_) return;
    state_ = createLuaState();
    if (state_ && gameClientLibrary()) registerLibrary(state_, *gameClientLibrary());
}

void setGameClientLibrary(const LibraryDescriptor* library) { gameClientLibrary() = library; }

void installGameLibraries() {
    setExtraLibraries({&clientLibrary, &navmeshLibrary});
    setGameClientLibrary(&clientLibrary);
}

void setTuningStateSource(std::function<lua_State*()> source) { tuningStateSource() = std::move(source); }

void readTuningValues() {
    lua_State* L = tuningStateSource() ? tuningStateSource()() : nullptr;
    readTuningValues(L ? L : mainLuaState());
}

void readTuningValues(lua_State* L) {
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
    for (const auto& entry : floats) *entry.value = getLuaGlobalFloat(entry.name, *entry.value, L);
    t.maxQueueLength = getLuaGlobalNumber("MAX_QUEUE_LENGTH", t.maxQueueLength, L);
}

}  // namespace Zem
