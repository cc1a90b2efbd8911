/*
 * Turns the rules' calls into events for the scripts. A typical method packs its arguments into
 * the record type belonging to one event id and gives it to the private send<Id>(), which passes a
 * pointer on to send(eventId, data); events without arguments go to that overload directly with
 * nullptr. Both paths meet at one test of level_.replaced(), so a new method should go through
 * them too. Nothing in the level is changed here, so a rule has to update its records before the
 * call if handlers are to see the new values.
 */
#include "game/level_events.h"

#include "game/game_events.h"
#include "game/level.h"
#include "script/event_manager.h"

namespace Zem {

// The replaced test is made anew for each event, because a handler of the previous one may have
// swapped the level. Callers get no result, so a rule that must stop in that case has to ask
// replaced() itself.
void LevelEvents::send(int32_t eventId, void* data) {
    if (!level_.replaced()) sendEvent(eventId, data);
}

template <int32_t Id>
void LevelEvents::send(EventRecord<Id> record) {
    // Two arguments select the non-template overload. The pointer refers to this function's own
    // by-value parameter, so the record ends when the call returns and a handler must not keep its
    // address.
    send(Id, &record);
}

void LevelEvents::addCustomer(int32_t id, const std::string& type, int32_t groupSize, float arrivalTime, int32_t queue,
                              int32_t table) {
    // The braces fill the record by position, here and below, so reordering fields of a record
    // that share a type would still compile and silently swap values.
    send<EVENT_TYPE_LEVEL_ADD_CUSTOMER>({id, type, groupSize, arrivalTime, queue, table});
}

void LevelEvents::addDinerTable(int32_t id, int32_t capacity, int32_t seatedCount, const std::string& type,
                                float matchStreak) {
    // The trailing 0 fills a last field that callers cannot set through this method.
    send<EVENT_TYPE_LEVEL_ADD_DINER_TABLE>({id, capacity, seatedCount, type, matchStreak, 0});
}

void LevelEvents::customerStateChange(int32_t customer) { send<EVENT_TYPE_LEVEL_CUSTOMER_STATE_CHANGE>({customer}); }
void LevelEvents::queueStateChange(int32_t queue) { send<EVENT_TYPE_LEVEL_QUEUE_STATE_CHANGE>({queue}); }
void LevelEvents::tableStateChange(int32_t table) { send<EVENT_TYPE_LEVEL_TABLE_STATE_CHANGE>({table}); }

void LevelEvents::customerChangeSatisfaction(int32_t customer) {
    send<EVENT_TYPE_LEVEL_CUSTOMER_CHANGE_SATISFACTION>({customer});
}

void LevelEvents::customerLeaving(int32_t customer) { send<EVENT_TYPE_LEVEL_CUSTOMER_LEAVING>({customer}); }

void LevelEvents::updateHighlights() {
    // The flag is read from the level's state at the moment of sending, as 1 or 0, so change
    // highlightsEnabled first and call this afterwards.
    send<EVENT_TYPE_LEVEL_UPDATE_HIGHLIGHTS>({level_.state().highlightsEnabled ? 1 : 0});
}

void LevelEvents::tableOptionHighlight(int32_t option, int32_t first, int32_t second, const std::string& text) {
    send<EVENT_TYPE_LEVEL_TABLE_OPTION_HIGHLIGHT>({option, first, second, text});
}

void LevelEvents::moveCustomerToQueue(int32_t customer, int32_t queue) {
    send<EVENT_TYPE_LEVEL_MOVE_CUSTOMER_TO_QUEUE>({customer, queue});
}

void LevelEvents::removeCustomerFromQueue(int32_t customer, int32_t queue) {
    send<EVENT_TYPE_LEVEL_REMOVE_CUSTOMER_FROM_QUEUE>({customer, queue});
}

void LevelEvents::moveCustomerAmongstQueue(int32_t customer, int32_t from, int32_t to) {
    send<EVENT_TYPE_LEVEL_MOVE_CUSTOMER_AMONGST_QUEUE>({customer, from, to});
}

void LevelEvents::moveCustomerToTable(int32_t customer, int32_t table) {
    send<EVENT_TYPE_LEVEL_MOVE_CUSTOMER_TO_TABLE>({customer, table});
}

void LevelEvents::removeCustomerFromTable(int32_t customer, int32_t table) {
    send<EVENT_TYPE_LEVEL_REMOVE_CUSTOMER_FROM_TABLE>({customer, table});
}

void LevelEvents::gameClick() { send(EVENT_TYPE_LEVEL_GAME_CLICK, nullptr); }

void LevelEvents::waiterTaskStateChange(const std::string& code) {
    send<EVENT_TYPE_LEVEL_WAITER_TASK_STATE_CHANGE>({code});
}

void LevelEvents::kitchenStateChange() { send(EVENT_TYPE_LEVEL_KITCHEN_STATE_CHANGE, nullptr); }
void LevelEvents::orderWheelChange(int32_t busy) { send<EVENT_TYPE_LEVEL_ORDER_WHEEL_CHANGE>({busy}); }
void LevelEvents::cookStateChange(int32_t busy) { send<EVENT_TYPE_LEVEL_COOK_STATE_CHANGE>({busy}); }
void LevelEvents::cleanTable(int32_t table) { send<EVENT_TYPE_LEVEL_CLEAN_TABLE>({table}); }

void LevelEvents::fightStart(int32_t attacker, int32_t victim, int32_t victimLocation) {
    send<EVENT_TYPE_LEVEL_FIGHT_START>({attacker, victim, victimLocation});
}

void LevelEvents::fightStop(int32_t victim) { send<EVENT_TYPE_LEVEL_FIGHT_STOP>({victim}); }

void LevelEvents::kickCustomer(int32_t table, int32_t customer, int32_t isVictim) {
    send<EVENT_TYPE_LEVEL_KICK_CUSTOMER>({table, customer, isVictim});
}

void LevelEvents::rolloJump(int32_t table, int32_t lightningRod) {
    send<EVENT_TYPE_LEVEL_ROLLO_JUMP>({table, lightningRod});
}

void LevelEvents::clickRefused(const std::string& code, const char* reason) {
    send<EVENT_TYPE_LEVEL_CLICK_REFUSED>({code, reason});
}

void LevelEvents::rolloGrab(const std::string& victimText, const std::string& attackerText) {
    send<EVENT_TYPE_LEVEL_ROLLO_GRAB>({victimText, attackerText});
}

void LevelEvents::spell(const std::string& name, int32_t action, int32_t first, int32_t second, int32_t flag) {
    send<EVENT_TYPE_LEVEL_SPELL>({name, action, first, second, flag});
}

void LevelEvents::changeMurgaState(int32_t state) { send<EVENT_TYPE_LEVEL_CHANGE_MURGA_STATE>({state}); }

void LevelEvents::pointsChange(int32_t type, int32_t table, int32_t queue, float amount) {
    send<EVENT_TYPE_LEVEL_POINTS_CHANGE>({type, table, queue, amount});
}

void LevelEvents::gameEvent(int32_t code, int32_t id) { send<EVENT_TYPE_LEVEL_GAME_EVENT>({code, id}); }
void LevelEvents::customersFinished(int32_t customer) { send<EVENT_TYPE_LEVEL_CUSTOMERS_FINISHED>({customer}); }
void LevelEvents::tablesFinished(int32_t table) { send<EVENT_TYPE_LEVEL_TABLES_FINISHED>({table}); }
void LevelEvents::timerFinished() { send(EVENT_TYPE_LEVEL_TIMER_FINISHED, nullptr); }
void LevelEvents::levelEnded(int32_t code) { send<EVENT_TYPE_LEVEL_ENDED>({code}); }

}  // namespace Zem
