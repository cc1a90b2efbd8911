/*
 * Converts between the short text codes of places, their location numbers, and table or queue
 * numbers. Tables take one number each and queues two, the odd one for the front and the even one
 * for the back. The functions share no state, and bad input gives a fallback value instead of an
 * error.
 */
#include "game/task_location.h"

namespace Zem {

int32_t parseTaskLocation(const std::string& code) {
    if (code.empty()) return TASK_LOCATION_NONE;
    // Accepts 1 to 9 only; a 0, another character or a missing one gives -1.
    const auto digitAt = [&](size_t i) -> int32_t {
        return i < code.size() && code[i] >= '1' && code[i] <= '9' ? code[i] - '0' : -1;
    };
    if (code[0] == 't') {
        // Only the second character counts: "t12" is table 1.
        const int32_t digit = digitAt(1);
        return digit > 0 ? 1 + digit : TASK_LOCATION_NONE;
    }
    if (code == "ko") return TASK_LOCATION_KITCHEN_ORDER;
    if (code == "kf") return TASK_LOCATION_KITCHEN_FOOD;
    if (code[0] == 'q') {
        const int32_t digit = digitAt(1);
        if (digit < 0 || code.size() < 3) return TASK_LOCATION_NONE;
        // Queue 2 gives 13 for "q2f" and 14 for "q2b"; characters after the third are ignored.
        if (code[2] == 'f') return 9 + 2 * digit;
        if (code[2] == 'b') return 10 + 2 * digit;
        return TASK_LOCATION_NONE;
    }
    if (code == "fr") return TASK_LOCATION_FR;
    return TASK_LOCATION_NONE;
}

std::string taskLocationCode(int32_t location) {
    if (location == TASK_LOCATION_KITCHEN_ORDER) return "ko";
    if (location == TASK_LOCATION_KITCHEN_FOOD) return "kf";
    if (const int32_t table = tableOfLocation(location); table > 0) return "t" + std::to_string(table);
    if (const int32_t queue = queueOfLocation(location); queue > 0)
        return "q" + std::to_string(queue) + (location % 2 == 1 ? "f" : "b");
    if (location == TASK_LOCATION_FR) return "fr";
    return "xx";
}

int32_t tableOfLocation(int32_t location) {
    return location >= TASK_LOCATION_TABLE_1 && location <= TASK_LOCATION_TABLE_9 ? location - 1 : -1;
}

int32_t queueOfLocation(int32_t location) {
    // Integer division joins both ends of a queue: 13 and 14 each give 2.
    return location >= TASK_LOCATION_QUEUE_1_FRONT && location <= TASK_LOCATION_QUEUE_9_BACK ? (location - 11) / 2 + 1
                                                                                             : -1;
}

int32_t locationOfTable(int32_t table) { return table >= 1 && table <= 9 ? table + 1 : TASK_LOCATION_NONE; }

}  // namespace Zem
