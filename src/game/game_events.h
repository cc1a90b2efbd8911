#pragma once
// Ids of the game's events and the data records they carry. Records hold their fields in the
// order of their script signatures, each on its natural alignment (the layout the Lua event
// filters read and write).
#include <cstdint>
#include <string>

#include "script/framework_events.h"

namespace Zem {

enum GameEventId : int32_t {
    EVENT_TYPE_GAME_STATE = 100,
    EVENT_TYPE_LEVEL_TABLE_OPTION_HIGHLIGHT = 150,
    EVENT_TYPE_LEVEL_UPDATE_HIGHLIGHTS = 151,
    EVENT_TYPE_LEVEL_LOAD = 200,
    EVENT_TYPE_LEVEL_ADD_CUSTOMER = 201,
    EVENT_TYPE_LEVEL_ADD_DINER_TABLE = 202,
    EVENT_TYPE_LEVEL_CUSTOMERS_FINISHED = 203,
    EVENT_TYPE_LEVEL_TABLES_FINISHED = 204,
    EVENT_TYPE_LEVEL_ENDED = 205,
    EVENT_TYPE_LEVEL_TIMER_FINISHED = 206,
    EVENT_TYPE_LEVEL_GAME_CLICK = 207,
    EVENT_TYPE_LEVEL_CLICK_REFUSED = 208,
    EVENT_TYPE_LEVEL_CUSTOMER_STATE_CHANGE = 300,
    EVENT_TYPE_LEVEL_QUEUE_STATE_CHANGE = 301,
    EVENT_TYPE_LEVEL_TABLE_STATE_CHANGE = 302,
    EVENT_TYPE_LEVEL_MOVE_CUSTOMER_TO_QUEUE = 400,
    EVENT_TYPE_LEVEL_REMOVE_CUSTOMER_FROM_QUEUE = 401,
    EVENT_TYPE_LEVEL_MOVE_CUSTOMER_TO_TABLE = 402,
    EVENT_TYPE_LEVEL_REMOVE_CUSTOMER_FROM_TABLE = 403,
    EVENT_TYPE_LEVEL_CUSTOMER_CHANGE_SATISFACTION = 404,
    EVENT_TYPE_LEVEL_CUSTOMER_EMOTION_FINISHED = 405,
    EVENT_TYPE_LEVEL_CUSTOMER_LEAVING = 406,
    EVENT_TYPE_LEVEL_CUSTOMER_LEFT = 407,
    EVENT_TYPE_LEVEL_MOVE_CUSTOMER_AMONGST_QUEUE = 410,
    EVENT_TYPE_LEVEL_411 = 411,
    EVENT_TYPE_LEVEL_WAITER_TASK_STATE_CHANGE = 500,
    EVENT_TYPE_LEVEL_WAITER_TASK_ARRIVED = 501,
    EVENT_TYPE_LEVEL_KITCHEN_STATE_CHANGE = 600,
    EVENT_TYPE_LEVEL_ORDER_WHEEL_CHANGE = 601,
    EVENT_TYPE_LEVEL_COOK_STATE_CHANGE = 602,
    EVENT_TYPE_LEVEL_CLEAN_TABLE = 603,
    EVENT_TYPE_LEVEL_TABLE_CLEANED = 604,
    EVENT_TYPE_LEVEL_POINTS_CHANGE = 700,
    EVENT_TYPE_LEVEL_GAME_EVENT = 750,
    EVENT_TYPE_LEVEL_SPELL = 801,
    EVENT_TYPE_LEVEL_FIGHT_START = 803,
    EVENT_TYPE_LEVEL_FIGHT_STOP = 804,
    EVENT_TYPE_LEVEL_KICK_CUSTOMER = 805,
    EVENT_TYPE_LEVEL_CUSTOMER_KICKED = 806,
    EVENT_TYPE_LEVEL_ROLLO_JUMP = 807,
    EVENT_TYPE_LEVEL_ROLLO_LANDED = 808,
    EVENT_TYPE_LEVEL_ROLLO_GRAB = 809,
    EVENT_TYPE_LEVEL_ROLLO_GRABBED = 810,
    EVENT_TYPE_LEVEL_CHANGE_MURGA_STATE = 900,
    EVENT_TYPE_LEVEL_MURGA_STATE_CHANGED = 901,
};

// One row per game event filter: id and script signature.
struct GameEventSignature {
    int32_t id;
    const char* signature;
};
constexpr int GAME_EVENT_FILTER_COUNT = 44;
extern const GameEventSignature gameEventSignatures[GAME_EVENT_FILTER_COUNT];

struct IntRecord {
    int32_t a;
};
struct Int2Record {
    int32_t a, b;
};
struct Int3Record {
    int32_t a, b, c;
};
struct PointsRecord {  // "iiif"
    int32_t type, table, queue;
    float amount;
};
struct TextRecord {  // "s"
    std::string text;
};
struct Text2Record {  // "ss"
    std::string first, second;
};
struct GameStateRecord {  // "si"
    std::string name;
    int32_t state;
};
struct SpellRecord {  // "siiii"
    std::string name;
    int32_t action, first, second, flag;
};

struct HighlightRecord {  // "iiis"
    int32_t option, first, second;
    std::string text;
};
struct AddCustomerRecord {  // "isifii"
    int32_t id;
    std::string type;
    int32_t groupSize;
    float arrivalTime;
    int32_t queue, table;
};
struct AddTableRecord {  // "iiisfi"
    int32_t id, capacity, seatedCount;
    std::string type;
    float matchStreak;
    int32_t reserved;  // always 0
};

}  // namespace Zem
