/*
 * Holds the plain data that the level's rules read and write: guests, tables, queues, orders,
 * fights and the waiter, with the numbered states they pass through. A guest and its place point
 * at each other by id, Customer::table or queue on one side and Table::customer or
 * Queue::customers on the other, so both sides have to be changed together. An id of -1 means no
 * such link. Time fields named as deadlines hold level time, not durations, and are set by adding
 * an interval to the current time. Several enums are compared by range or counted up, so the order
 * of their values matters as well as their names.
 */
#pragma once
// The records a level is made of. They refer to one another by id only; the level owns them.
#include <cstdint>
#include <deque>
#include <set>
#include <string>

#include "game/task_location.h"

namespace Zem {

// The values have gaps at 7 and 10, so states must be compared by name and not stepped through by
// adding one.
enum CustomerState : int32_t {
    CUSTOMER_CREATED = 0,
    CUSTOMER_QUEUED = 1,
    CUSTOMER_READING = 2,
    CUSTOMER_ORDERING = 3,
    CUSTOMER_WAITING_FOR_FOOD = 4,
    CUSTOMER_EATING = 5,
    CUSTOMER_PAYING = 6,
    CUSTOMER_LEAVING = 8,
    CUSTOMER_FIGHTING = 9,
    CUSTOMER_GONE = 11,
};

enum CustomerRender : int32_t {
    RENDER_NONE = 0,
    RENDER_IDLE = 1,
    RENDER_FRIGHTENED = 2,
    RENDER_LEAVING = 3,
    RENDER_READING = 4,
    RENDER_ORDERING = 5,
    RENDER_EATING = 6,
    RENDER_PAYING = 7,
    RENDER_FIGHTING = 8,
};

enum Emotion : int32_t { EMOTION_NONE = 0, EMOTION_HAPPY = 1, EMOTION_ANGRY = 2, EMOTION_LAUGHING = 3 };

// Order matters: eating advances the plates by adding 1, from FULL_PLATES (3) up to
// QUARTER_FULL_PLATES (6), and the rules test ranges such as 3 to 7 for a table with plates on it.
enum TableRender : int32_t {
    TABLE_RENDER_EMPTY = 0,
    TABLE_RENDER_MENUS = 1,
    TABLE_RENDER_TABLE_NUMBER = 2,
    TABLE_RENDER_FULL_PLATES = 3,
    TABLE_RENDER_THREE_QUARTER_FULL_PLATES = 4,
    TABLE_RENDER_HALF_FULL_PLATES = 5,
    TABLE_RENDER_QUARTER_FULL_PLATES = 6,
    TABLE_RENDER_EMPTY_PLATES = 7,
    TABLE_RENDER_DIRTY = 8,
    TABLE_RENDER_BEING_CLEANED = 9,
};

enum TableIcon : int32_t { TABLE_ICON_NONE = 0, TABLE_ICON_SKULL = 1, TABLE_ICON_SHIELD = 2 };

enum WaiterHand : int32_t {
    WAITER_HAND_RENDER_EMPTY = 0,
    WAITER_HAND_RENDER_CLOCHE = 1,
    WAITER_HAND_RENDER_ORDER = 2,
    WAITER_HAND_RENDER_CURE = 3,
};

enum WaiterRender : int32_t {
    WAITER_RENDER_IDLE = 0,
    WAITER_RENDER_WALKING = 1,
    WAITER_RENDER_FRIGHTENED = 2,
    WAITER_RENDER_CELEBRATING = 3,
};

// Orders in the range 1 to 4 stay in the level's list. ORDER_SERVED lies below it, so setting that
// state is enough to have the order removed at the end of the update.
enum OrderState : int32_t {
    ORDER_SERVED = 0,
    ORDER_TAKEN = 1,
    ORDER_COOKING = 2,
    ORDER_READY = 3,
    ORDER_CARRIED = 4,
};

// What the waiter last did at a table; the same action twice or more in a row is a streak.
enum WaiterAction : int32_t {
    WAITER_ACTION_NONE = 0,
    WAITER_ACTION_ORDER_TAKEN = 1,
    WAITER_ACTION_FOOD_SERVED = 3,
    WAITER_ACTION_BILL_COLLECTED = 4,
    WAITER_ACTION_CLEANING_STARTED = 5,
};

enum RolloState : int32_t {
    ROLLO_STATE_SLEEPING = 0,
    ROLLO_STATE_IN_AIR = 1,
    ROLLO_STATE_AT_TABLE = 2,
    ROLLO_STATE_RETURN = 3,
};

// Used as an index into the level's points totals, so the values must stay 0 to 5 without gaps;
// pointsChanged() ignores numbers outside that range.
enum PointsType : int32_t {
    POINTS_TYPE_SERVICE = 0,
    POINTS_TYPE_TIP = 1,
    POINTS_TYPE_STREAK = 2,
    POINTS_TYPE_PATTERN = 3,
    POINTS_TYPE_TABLE_MATCH = 4,
    POINTS_TYPE_PENALTY = 5,
};

enum GameEventCode : int32_t {
    GAME_EVENT_CUSTOMER_SPAWNED = 0,
    GAME_EVENT_CUSTOMER_SEATED = 1,
    GAME_EVENT_CUSTOMER_ORDERS = 2,
    GAME_EVENT_CUSTOMER_EATING = 3,
    GAME_EVENT_CUSTOMER_PAYING = 4,
    GAME_EVENT_CUSTOMER_FIGHTING = 5,
    GAME_EVENT_CUSTOMER_LEFT = 6,
    GAME_EVENT_MURGA_LEFT = 7,
    GAME_EVENT_MURGA_LANDED = 8,
    GAME_EVENT_MURGA_ATTACKS = 9,
    GAME_EVENT_ORDER_READY = 10,
};

// Kept contiguous, because levelEnded() recognises a known code by comparing it with the first and
// the last value.
enum LevelEndCode : int32_t {
    LEVEL_END_CODE_TIME_UP = 0,
    LEVEL_END_CODE_TASKS_COMPLETE = 1,
    LEVEL_END_CODE_TOO_MANY_CUSTOMERS_LEFT_PISSED = 2,
    LEVEL_END_CODE_USER_ABORT = 3,
    LEVEL_END_CODE_TASKS_COMPLETE_WITH_FAIL_SCORE = 4,
};

enum TableOptionHighlight : int32_t {
    TABLE_OPTION_HIGHLIGHT_CLEAR = -1,
    TABLE_OPTION_HIGHLIGHT_MIN_CAPACITY = 0,
    TABLE_OPTION_HIGHLIGHT_MIN_OCCUPATION = 1,
    TABLE_OPTION_HIGHLIGHT_TABLESWAP = 2,
    TABLE_OPTION_HIGHLIGHT_DELIVER_FOOD = 3,
    TABLE_OPTION_HIGHLIGHT_MURGA_SPELL = 4,
    TABLE_OPTION_HIGHLIGHT_PATIENCE = 5,
    TABLE_OPTION_HIGHLIGHT_RAINCHECK = 6,
    TABLE_OPTION_HIGHLIGHT_ZOMBIFY = 7,
    TABLE_OPTION_HIGHLIGHT_QUEUEBACK = 8,
};

// Fixed point amounts (the scripts see the same numbers as POINTS_..._BONUS constants).
constexpr float POINTS_SEATED = 10.0f;
constexpr float POINTS_ORDER_TAKEN = 20.0f;
constexpr float POINTS_FOOD_SERVED = 30.0f;
constexpr float POINTS_BILL_COLLECTED = 40.0f;
constexpr float POINTS_CLEANING_STARTED = 30.0f;
constexpr float POINTS_TIP_BONUS = 100.0f;
constexpr float POINTS_STREAK_BONUS = 10.0f;
// Multiplied by the table's streak, so a second matching group brings 200 and a third 300.
constexpr float POINTS_TABLE_MATCH_BONUS = 100.0f;
constexpr float POINTS_PENALTY_CUSTOMER_LEFT = 300.0f;
// In seconds of level time; also the wait before an unanswered fight stop is sent again.
constexpr float FIGHT_DURATION = 10.0f;

struct CustomerTemplate;

struct Customer {
    int32_t id = 0;
    int32_t templateIndex = -1;  // -1: no template has this type
    std::string type;
    int32_t groupSize = 0;
    float arrivalTime = 0.0f;
    // Set once the guest has entered a queue or been sent to a table, so arrivals() does not
    // handle it twice.
    uint8_t arrived = 0;
    int32_t table = -1;
    int32_t queue = -1;
    // Set on the victim only, naming its attacker; stopFight() finds the pair through it.
    int32_t fightPartner = -1;
    float queuePatienceInterval = 0.0f;
    float orderingPatienceInterval = 0.0f;
    float foodPatienceInterval = 0.0f;
    float payingPatienceInterval = 0.0f;
    // Time between two penalties for the same disliked neighbours.
    float neighbourGraceTime = 0.0f;
    float satisfaction = 0.0f;
    float menuReadingTime = 0.0f;
    float eatingTime = 0.0f;
    int32_t state = CUSTOMER_CREATED;
    int32_t render = RENDER_IDLE;
    int32_t emotion = EMOTION_NONE;
    int32_t savedRender = RENDER_IDLE;
    int32_t savedEmotion = EMOTION_NONE;
    float queueDeadline = 0.0f;
    float menuDeadline = 0.0f;
    float orderingDeadline = 0.0f;
    float foodDeadline = 0.0f;
    float eatingEnd = 0.0f;
    float nextPlateStep = 0.0f;
    float payingDeadline = 0.0f;
    float disturbanceDeadline = 0.0f;
    float fightDeadline = 0.0f;
    // A grabbed fighter costs neither points nor a life when the fight stops.
    uint8_t grabbed = 0;
    uint8_t disturbed = 0;
    uint8_t hasOrder = 0;

    // Takes the template's index and times; the initial satisfaction is left to the caller.
    void takeTemplate(const CustomerTemplate& t);
};

struct Table {
    int32_t id = 0;
    int32_t capacity = 0;
    // May outlast the guest: with plates on the table it stays until the table has been cleaned.
    int32_t seatedCount = 0;
    std::string type;  // base type (without "angry") of the last group seated here
    // Runs from 1 to 3 when set by seating, and goes back to 1 when a group of another type sits
    // down.
    float matchStreak = 1.0f;
    int32_t customer = -1;
    std::set<int32_t> neighbours;
    int32_t render = TABLE_RENDER_EMPTY;
    int32_t icon = TABLE_ICON_NONE;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    uint32_t markers = 0;
    uint8_t disturbed = 0;
};

struct Queue {
    int32_t id = 0;
    std::deque<int32_t> customers;  // front first
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

struct Order {
    int32_t size = 0;
    int32_t state = ORDER_TAKEN;
    float readyTime = 0.0f;
    uint32_t serial = 0;  // identifies the order while rules walk the list
};

struct Fight {
    int32_t attacker = -1;
    int32_t victim = -1;
};

struct Murga {
    std::string customerType;
    float attackTime = 0.0f;
    // Cleared when the attack is launched, so each entry attacks once.
    uint8_t pending = 1;
};

struct PositionalData {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
};

struct Waiter {
    std::string type;
    int32_t busy = 0;
    int32_t secondHand = WAITER_HAND_RENDER_EMPTY;
    int32_t firstHand = WAITER_HAND_RENDER_EMPTY;
    float speed = 0.0f;
    int32_t location = TASK_LOCATION_KITCHEN_FOOD;
    int32_t lastAction = WAITER_ACTION_NONE;
    int32_t repeatCount = 0;
};

}  // namespace Zem
