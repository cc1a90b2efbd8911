/*
 * Binds each game event number to the record it carries, an optional filter signature and a script
 * library, through one macro list. The list is expanded three times: into the enum, into the
 * definitions and into a constexpr table of rows. Signature letters follow the record's fields in
 * order, s for a string, i for an integer and f for a float, so adding or moving a field means
 * changing its letter too. The level reads a record back by the event's id, so sender and reader
 * must agree on the type. The number of rows with a signature sizes the game's filter array.
 */
#pragma once
// The game's events (all positive): the one list of them, and the data records they carry. The
// form of the list is told in script/event_definitions.h.
#include <cstdint>
#include <string>

#include "script/event_definitions.h"
#include "script/framework_events.h"

namespace Zem {

// The level reads only the state from this record and passes it to its rules; the name is there
// for other listeners.
struct GameStateRecord {
    std::string name;
    int32_t state;
};
// The fields are named in declaration order, which is also the order of the signature: name is the
// s and state the i of "si".
ZEM_RECORD_FIELDS(GameStateRecord, name, state);
struct HighlightRecord {
    int32_t option, first, second;
    std::string text;
};
// Three integers and then the text, to match "iiis".
ZEM_RECORD_FIELDS(HighlightRecord, option, first, second, text);
// The flag is an integer rather than a bool because the event's signature is "i".
struct HighlightsOnRecord {
    int32_t enabled;
};
ZEM_RECORD_FIELDS(HighlightsOnRecord, enabled);
// Two integers the scripts send for their own use.
struct LevelLoadRecord {
    int32_t first, second;
};
ZEM_RECORD_FIELDS(LevelLoadRecord, first, second);
// When Level::createCustomer announces a customer, groupSize has already been cut to at most 16,
// while arrivalTime, queue and table are the values its caller gave.
struct AddCustomerRecord {
    int32_t id;
    std::string type;
    int32_t groupSize;
    float arrivalTime;
    int32_t queue, table;
};
ZEM_RECORD_FIELDS(AddCustomerRecord, id, type, groupSize, arrivalTime, queue, table);
// Level::createDinerTable likewise announces the capacity after the cut, so a table asked for with
// 20 seats is reported with 16.
struct AddTableRecord {
    int32_t id, capacity, seatedCount;
    std::string type;
    float matchStreak;
    int32_t reserved;  // always 0
};
ZEM_RECORD_FIELDS(AddTableRecord, id, capacity, seatedCount, type, matchStreak, reserved);
// Shared by eight events (203, 300, 404 to 407, 804 and 806), so a field added here changes all of
// them and would need a letter in each of their signatures.
struct CustomerRecord {
    int32_t customer;
};
ZEM_RECORD_FIELDS(CustomerRecord, customer);
// Shared by events 204, 302, 603 and 604; only the event number tells whether the table is
// finished, changed, to be cleaned or already cleaned.
struct TableRecord {
    int32_t table;
};
ZEM_RECORD_FIELDS(TableRecord, table);
// Used by event 301 alone. That event has no signature, so the game sets up no filter for it.
struct QueueRecord {
    int32_t queue;
};
ZEM_RECORD_FIELDS(QueueRecord, queue);
struct LevelEndRecord {
    int32_t code;  // LEVEL_END_CODE_…
};
ZEM_RECORD_FIELDS(LevelEndRecord, code);
// A place code and why a click there is refused.
struct ClickRefusedRecord {
    std::string code, reason;
};
ZEM_RECORD_FIELDS(ClickRefusedRecord, code, reason);
// Carried both by the move to a queue (400) and by the removal from one (401), so the direction
// lies in the event number and not in the record.
struct CustomerQueueRecord {
    int32_t customer, queue;
};
ZEM_RECORD_FIELDS(CustomerQueueRecord, customer, queue);
// Serves 402 and 403 in the same way: the table is the one entered for the first and the one left
// for the second.
struct CustomerTableRecord {
    int32_t customer, table;
};
ZEM_RECORD_FIELDS(CustomerTableRecord, customer, table);
// A move between queues is one event that holds both ends, where the records for 400 and 401 hold
// a single queue.
struct QueueMoveRecord {
    int32_t customer, from, to;
};
ZEM_RECORD_FIELDS(QueueMoveRecord, customer, from, to);
struct ScriptIntegerRecord {
    int32_t value;
};
ZEM_RECORD_FIELDS(ScriptIntegerRecord, value);
// A place code ("t3", "" when the waiter is idle).
struct PlaceRecord {
    std::string code;
};
ZEM_RECORD_FIELDS(PlaceRecord, code);
// Events 601 and 602 both carry this record, so the order wheel and the cook report through the
// same field.
struct CookRecord {
    int32_t busy;
};
ZEM_RECORD_FIELDS(CookRecord, busy);
// The level hands this record to its rules whole, so a new field reaches LevelRules::pointsChanged
// without any change to the routing.
struct PointsRecord {
    int32_t type, table, queue;  // POINTS_TYPE_…; table and queue -1 when none
    float amount;
};
ZEM_RECORD_FIELDS(PointsRecord, type, table, queue, amount);
struct GameEventRecord {
    int32_t code, id;  // GAME_EVENT_…
};
ZEM_RECORD_FIELDS(GameEventRecord, code, id);
// One string followed by four integers, to match "siiii"; flag is an integer for that reason.
struct SpellRecord {
    std::string name;
    int32_t action, first, second, flag;
};
ZEM_RECORD_FIELDS(SpellRecord, name, action, first, second, flag);
// The level takes only attacker and victim from it. The event that ends the fight (804) names just
// the victim, so the victim's id is what identifies a running fight there.
struct FightStartRecord {
    int32_t attacker, victim, victimLocation;  // the TASK_LOCATION_… of the victim's table
};
ZEM_RECORD_FIELDS(FightStartRecord, attacker, victim, victimLocation);
// This announces the kick; its completion is event 806, which carries the customer alone.
struct KickRecord {
    int32_t table, customer, isVictim;  // 0 the attacker, 1 the victim
};
ZEM_RECORD_FIELDS(KickRecord, table, customer, isVictim);
// The landing that follows is event 808, which has no record, so a listener that needs the table
// must remember it from here.
struct RolloJumpRecord {
    int32_t table, lightningRod;  // table -1: back home
};
ZEM_RECORD_FIELDS(RolloJumpRecord, table, lightningRod);
// The grab texts of the two fighters.
struct RolloGrabRecord {
    std::string victimText, attackerText;
};
ZEM_RECORD_FIELDS(RolloGrabRecord, victimText, attackerText);
// Carried by the request to change the state (900) as well as by the report that it has changed
// (901).
struct MurgaStateRecord {
    int32_t state;  // MURGA_…
};
ZEM_RECORD_FIELDS(MurgaStateRecord, state);

// EVENT(NAME, id, record, filter signature or nullptr, script library or none). The game registers
// a filter for every event with a signature while it exists.
#define ZEM_GAME_EVENTS(EVENT)                                                                        \
    EVENT(GAME_STATE, 100, GameStateRecord, "si", client)                                             \
    EVENT(LEVEL_TABLE_OPTION_HIGHLIGHT, 150, HighlightRecord, "iiis", client)                         \
    EVENT(LEVEL_UPDATE_HIGHLIGHTS, 151, HighlightsOnRecord, "i", client)                              \
    EVENT(LEVEL_LOAD, 200, LevelLoadRecord, "ii", client)                                             \
    EVENT(LEVEL_ADD_CUSTOMER, 201, AddCustomerRecord, "isifii", client)                               \
    EVENT(LEVEL_ADD_DINER_TABLE, 202, AddTableRecord, "iiisfi", client)                               \
    EVENT(LEVEL_CUSTOMERS_FINISHED, 203, CustomerRecord, "i", client) /* the customer just removed */ \
    EVENT(LEVEL_TABLES_FINISHED, 204, TableRecord, "i", client)       /* the table just cleaned */    \
    EVENT(LEVEL_ENDED, 205, LevelEndRecord, "i", client)                                              \
    EVENT(LEVEL_TIMER_FINISHED, 206, NoRecord, "", client)                                            \
    EVENT(LEVEL_GAME_CLICK, 207, NoRecord, "", client)                                                \
    EVENT(LEVEL_CLICK_REFUSED, 208, ClickRefusedRecord, "ss", client)                                 \
    EVENT(LEVEL_CUSTOMER_STATE_CHANGE, 300, CustomerRecord, "i", client)                              \
    EVENT(LEVEL_QUEUE_STATE_CHANGE, 301, QueueRecord, nullptr, client) /* never reaches scripts */    \
    EVENT(LEVEL_TABLE_STATE_CHANGE, 302, TableRecord, "i", client)                                    \
    EVENT(LEVEL_MOVE_CUSTOMER_TO_QUEUE, 400, CustomerQueueRecord, "ii", client)                       \
    EVENT(LEVEL_REMOVE_CUSTOMER_FROM_QUEUE, 401, CustomerQueueRecord, "ii", client)                   \
    EVENT(LEVEL_MOVE_CUSTOMER_TO_TABLE, 402, CustomerTableRecord, "ii", client)                       \
    EVENT(LEVEL_REMOVE_CUSTOMER_FROM_TABLE, 403, CustomerTableRecord, "ii", client)                   \
    EVENT(LEVEL_CUSTOMER_CHANGE_SATISFACTION, 404, CustomerRecord, "i", client)                       \
    EVENT(LEVEL_CUSTOMER_EMOTION_FINISHED, 405, CustomerRecord, "i", client)                          \
    EVENT(LEVEL_CUSTOMER_LEAVING, 406, CustomerRecord, "i", client)                                   \
    EVENT(LEVEL_CUSTOMER_LEFT, 407, CustomerRecord, "i", client)                                      \
    EVENT(LEVEL_MOVE_CUSTOMER_AMONGST_QUEUE, 410, QueueMoveRecord, "iii", client)                     \
    /* Neither sent nor read by the level: scripts pass one integer with it, by number only. */       \
    EVENT(LEVEL_SCRIPT_INTEGER, 411, ScriptIntegerRecord, "i", none)                                  \
    EVENT(LEVEL_WAITER_TASK_STATE_CHANGE, 500, PlaceRecord, "s", client)                              \
    EVENT(LEVEL_WAITER_TASK_ARRIVED, 501, PlaceRecord, "s", client)                                   \
    EVENT(LEVEL_KITCHEN_STATE_CHANGE, 600, NoRecord, "", client)                                      \
    EVENT(LEVEL_ORDER_WHEEL_CHANGE, 601, CookRecord, "i", client)                                     \
    EVENT(LEVEL_COOK_STATE_CHANGE, 602, CookRecord, "i", client)                                      \
    EVENT(LEVEL_CLEAN_TABLE, 603, TableRecord, "i", client)                                           \
    EVENT(LEVEL_TABLE_CLEANED, 604, TableRecord, "i", client)                                         \
    EVENT(LEVEL_POINTS_CHANGE, 700, PointsRecord, "iiif", client)                                     \
    EVENT(LEVEL_GAME_EVENT, 750, GameEventRecord, "ii", client)                                       \
    EVENT(LEVEL_SPELL, 801, SpellRecord, "siiii", client)                                             \
    EVENT(LEVEL_FIGHT_START, 803, FightStartRecord, "iii", client)                                    \
    EVENT(LEVEL_FIGHT_STOP, 804, CustomerRecord, "i", client) /* the victim */                        \
    EVENT(LEVEL_KICK_CUSTOMER, 805, KickRecord, "iii", client)                                        \
    EVENT(LEVEL_CUSTOMER_KICKED, 806, CustomerRecord, "i", client)                                    \
    EVENT(LEVEL_ROLLO_JUMP, 807, RolloJumpRecord, "ii", client)                                       \
    EVENT(LEVEL_ROLLO_LANDED, 808, NoRecord, "", client)                                              \
    EVENT(LEVEL_ROLLO_GRAB, 809, RolloGrabRecord, "ss", client)                                       \
    EVENT(LEVEL_ROLLO_GRABBED, 810, NoRecord, "", client)                                             \
    EVENT(LEVEL_CHANGE_MURGA_STATE, 900, MurgaStateRecord, "i", client)                               \
    EVENT(LEVEL_MURGA_STATE_CHANGED, 901, MurgaStateRecord, "i", client)

// Gives the numbers their names, such as EVENT_TYPE_LEVEL_ENDED for 205. They come from the same
// list as the rows, so a number is changed in one place only.
enum GameEventId : int32_t { ZEM_GAME_EVENTS(ZEM_EVENT_ENUMERATOR) };

// The list names the record types, so a new record has to be declared above this point.
ZEM_GAME_EVENTS(ZEM_EVENT_DEFINITION)

inline constexpr EventRow gameEvents[] = {ZEM_GAME_EVENTS(ZEM_EVENT_ROW)};

// The game's filters: one per event with a signature.
constexpr int gameEventFilterCount() {
    // The list has 45 events and only 301 has a null signature, so the result is 44.
    int count = 0;
    // The test is on the pointer and not on the text: an event without data, such as 206, has the
    // signature "", which is not null and therefore counts.
    for (const EventRow& row : gameEvents) count += row.signature ? 1 : 0;
    return count;
}
// It has to be a compile-time constant because it is used as an array size.
constexpr int GAME_EVENT_FILTER_COUNT = gameEventFilterCount();

}  // namespace Zem
