#pragma once
// Places of the restaurant the waiter and the player's clicks refer to, with their short codes
// ("ko", "kf", "t1".."t9", "q1f".."q9b", "fr", "xx").
#include <cstdint>
#include <string>

namespace Zem {

enum TASK_LOCATION : int32_t {
    TASK_LOCATION_KITCHEN_ORDER = 0,
    TASK_LOCATION_KITCHEN_FOOD = 1,
    TASK_LOCATION_TABLE_1 = 2,
    TASK_LOCATION_TABLE_9 = 10,
    TASK_LOCATION_QUEUE_1_FRONT = 11,
    TASK_LOCATION_QUEUE_9_BACK = 28,
    TASK_LOCATION_FR = 29,
    TASK_LOCATION_NONE = 30,
};

// Unknown or malformed codes give TASK_LOCATION_NONE.
int32_t parseTaskLocation(const std::string& code);
// Values outside 0..29 give "xx".
std::string taskLocationCode(int32_t location);
// Table number 1..9 of a table place, -1 otherwise.
int32_t tableOfLocation(int32_t location);
// Queue number 1..9 of a queue end, -1 otherwise.
int32_t queueOfLocation(int32_t location);
inline bool isQueueFront(int32_t location) { return queueOfLocation(location) > 0 && (location % 2) == 1; }
inline bool isQueueBack(int32_t location) { return queueOfLocation(location) > 0 && (location % 2) == 0; }
// The place of table t (1..9); other numbers give TASK_LOCATION_NONE.
int32_t locationOfTable(int32_t table);

}  // namespace Zem
