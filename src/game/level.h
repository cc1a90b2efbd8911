#pragma once
// One restaurant shift: customers, tables, queues, the waiter, the kitchen's orders, fights, the
// Murga's scheduled attacks, Rollo, the spells and shop items, the level clock and the points.
// The scripts build it through the client library. Level owns the state (LevelState) and routes
// the bus's events to its rules (LevelRules) and the waiter's service (LevelService), which work on
// that state; LevelEvents sends what it tells the bus. It advances once per frame while the game
// state is 4.
#include <cstdint>
#include <memory>
#include <string>

#include "game/level_events.h"
#include "game/level_rules.h"
#include "game/level_service.h"
#include "game/level_state.h"
#include "script/event_manager.h"

namespace Zem {

class Game;
class Spell;
class LevelSpells;
class LevelShopItems;

class Level : public IEventHandler {
public:
    explicit Level(Game& game);
    ~Level();
    // Stops this level and its spells from receiving events (a replaced level, see Game).
    void detachFromBus();
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    bool onEvent(int32_t eventId, void* data) override;
    Game& game() const { return game_; }

    LevelState& state() { return state_; }
    const LevelState& state() const { return state_; }
    // Customers, queues, tables, fights, the per-frame update and the level end.
    LevelRules& rules() { return rules_; }
    // Clicks, the waiter, the kitchen, the highlights and Rollo.
    LevelService& service() { return service_; }
    // Everything the level and its spells tell the bus.
    LevelEvents& events() { return events_; }

    // --- Building the level ------------------------------------------------------------------------
    // Stores initGame's values, then resets every shop item.
    void init(const std::string& name, const std::string& secondName, int32_t targetScore, int32_t firstScriptValue,
              int32_t secondScriptValue, double totalTime);
    // Content builds what it shows from these numbers (a sprite per guest, per seat), so a table
    // holds at most kMaxSeats and a larger group or table is cut to that, with a logged warning.
    static constexpr int32_t kMaxSeats = 16;
    void createCustomer(int32_t id, const std::string& type, int32_t groupSize, int32_t arrivalTime, int32_t queue,
                        int32_t table);
    void createDinerTable(int32_t id, int32_t capacity, int32_t seatedCount, const std::string& type,
                          float matchStreak);
    void createQueue(int32_t id);
    void createMurga(const std::string& customerType, int32_t attackTime);
    void clearTableNeighbourhood();
    void addNeighbourTable(int32_t a, int32_t b);

    // The scripts' stores: positions and markers (bit n for marker n, n modulo 32).
    void writePosition(int32_t id, float x, float y, float z = 0.0f, float w = 0.0f);
    const PositionalData* readPosition(int32_t id) const;
    void setTableMarker(int32_t table, int32_t marker, bool on);
    bool getTableMarker(int32_t table, int32_t marker) const;
    void setWaiterMarker(int32_t marker, bool on);
    bool getWaiterMarker(int32_t marker) const;

    // --- Spells and shop items -----------------------------------------------------------------
    LevelSpells& levelSpells() { return *spellBook_; }
    LevelShopItems& shopItems() { return *shopItems_; }
    // State of the named spell (progress written); unknown names log and give SPELL_INVALID.
    int32_t spellState(const std::string& name, float* progress) const;
    void cancelSpell(const std::string& name);
    void cancelOtherSpells(const Spell* keep);
    bool setItemRank(const std::string& name, int32_t rank, float value);
    // The named item's value; an unknown name logs and gives -1.
    float itemValue(const std::string& name);

    // Whether the game has replaced this level (a script's initGame or deleteLevel from a handler of
    // an event this level sent): the level's code may still be on the stack, but it must no longer
    // act on the game or tell scripts about customers of a level that is gone.
    bool replaced() const;

private:
    Game& game_;
    LevelState state_;
    std::unique_ptr<LevelSpells> spellBook_;
    std::unique_ptr<LevelShopItems> shopItems_;
    LevelEvents events_;
    LevelRules rules_;
    LevelService service_;
};

}  // namespace Zem
