#pragma once
// Everything a level tells the bus, one method per event id. A level the game has replaced sends
// nothing: its code may still be on the stack, but scripts must no longer hear of it.
#include <cstdint>
#include <string>

#include "game/game_events.h"

namespace Zem {

class Level;

class LevelEvents {
public:
    explicit LevelEvents(Level& level) : level_(level) {}

    // Building the level.
    void addCustomer(int32_t id, const std::string& type, int32_t groupSize, float arrivalTime, int32_t queue,
                     int32_t table);
    void addDinerTable(int32_t id, int32_t capacity, int32_t seatedCount, const std::string& type, float matchStreak);

    // State changes the content redraws from.
    void customerStateChange(int32_t customer);
    void queueStateChange(int32_t queue);
    void tableStateChange(int32_t table);
    void customerChangeSatisfaction(int32_t customer);
    void customerLeaving(int32_t customer);
    // Carries whether the standard highlights are on.
    void updateHighlights();
    void tableOptionHighlight(int32_t option, int32_t first, int32_t second, const std::string& text = std::string());

    // Customers moving between queues and tables.
    void moveCustomerToQueue(int32_t customer, int32_t queue);
    void removeCustomerFromQueue(int32_t customer, int32_t queue);
    void moveCustomerAmongstQueue(int32_t customer, int32_t from, int32_t to);
    void moveCustomerToTable(int32_t customer, int32_t table);
    void removeCustomerFromTable(int32_t customer, int32_t table);

    // The waiter and the kitchen.
    void gameClick();
    // A click or waiter task that cannot be carried out: its place code and why (see LevelService).
    void clickRefused(const std::string& code, const char* reason);
    void waiterTaskStateChange(const std::string& code);
    void kitchenStateChange();
    void orderWheelChange(int32_t busy);
    void cookStateChange(int32_t busy);
    void cleanTable(int32_t table);

    // Fights and Rollo.
    void fightStart(int32_t attacker, int32_t victim, int32_t victimLocation);
    void fightStop(int32_t victim);
    void kickCustomer(int32_t table, int32_t customer, int32_t isVictim);
    void rolloJump(int32_t table, int32_t lightningRod);
    void rolloGrab(const std::string& victimText, const std::string& attackerText);

    // Spells and the Murga.
    void spell(const std::string& name, int32_t action, int32_t first, int32_t second, int32_t flag);
    void changeMurgaState(int32_t state);

    // Points, game events and the end.
    void pointsChange(int32_t type, int32_t table, int32_t queue, float amount);
    void gameEvent(int32_t code, int32_t id);
    void customersFinished(int32_t customer);
    void tablesFinished(int32_t table);
    void timerFinished();
    void levelEnded(int32_t code);

private:
    void send(int32_t eventId, void* data);
    template <int32_t Id>
    void send(EventRecord<Id> record);

    Level& level_;
};

}  // namespace Zem
