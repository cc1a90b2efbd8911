// The `client` functions that read the running level: customers, tables, queues, places,
// markers, the waiter, Rollo, the kitchen and the clock.
#include "game/client_lib_common.h"
#include "game/task_location.h"

namespace Zem::ClientLib {
namespace {

// Returns eight values, and scripts take them by position, so a new one belongs at the end.
// Without a level or for an unknown id the script gets no values at all, not eight nils.
int getCustomerState(lua_State* L) {
    const Customer* c = checkedArgument<Customer, &LevelState::findCustomer>(L, "customer");
    if (!c) return 0;
    lua_pushinteger(L, c->groupSize);
    lua_pushnumber(L, c->satisfaction);
    lua_pushinteger(L, c->render);
    lua_pushinteger(L, c->emotion);
    lua_pushinteger(L, c->table);
    lua_pushinteger(L, c->queue);
    lua_pushinteger(L, c->fightPartner);
    pushString(L, c->type);
    return 8;
}

int isCustomerGrabbed(lua_State* L) {
    const Customer* c = checkedArgument<Customer, &LevelState::findCustomer>(L, "customer");
    if (!c) return 0;
    // Compared with 0 so that Lua gets a real boolean: the number 0 counts as true in Lua.
    lua_pushboolean(L, c->grabbed != 0);
    return 1;
}

int getTableState(lua_State* L) {
    const Table* t = checkedArgument<Table, &LevelState::findTable>(L, "table");
    if (!t) return 0;
    lua_pushinteger(L, t->capacity);
    lua_pushinteger(L, t->seatedCount);
    pushString(L, t->type);
    lua_pushnumber(L, t->matchStreak);
    lua_pushinteger(L, t->customer);
    lua_pushinteger(L, t->render);
    lua_pushinteger(L, t->icon);
    lua_pushboolean(L, t->disturbed != 0);
    return 8;
}

int getQueueCount(lua_State* L) {
    Level* l = checkedLevel(L);
    if (!l) return 0;
    // The id goes straight to the state: unlike getQueueState, an unknown queue is not logged
    // here.
    lua_pushinteger(L, l->state().queueCount(checkInt(L, 1)));
    return 1;
}

// The queue's state has no fields of its own yet: nil for an existing queue.
int getQueueState(lua_State* L) {
    Level* l = checkedLevel(L);
    if (!l) return 0;
    const int32_t id = checkInt(L, 1);
    // Read only for the argument check; the value is dropped.
    checkInt(L, 2);
    // An existing queue gives one nil, an unknown one no value.
    return known(l->state().findQueue(id), "queue", id) ? pushNil(L) : 0;
}

int getQueueCustomer(lua_State* L) {
    Level* l = checkedLevel(L);
    if (!l) return 0;
    const int32_t queue = checkInt(L, 1);
    const int32_t position = checkInt(L, 2);
    // Scripts count positions from 1 and the state from 0: position 1 asks for index 0. Position 0
    // or below gives -1 without asking the state.
    lua_pushinteger(L, position < 1 ? -1 : l->state().queueCustomer(queue, position - 1));
    return 1;
}

int readPosition(lua_State* L) {
    Level* l = level(L);
    if (!l) return pushNil(L);
    const int32_t id = checkInt(L, 1);
    const PositionalData* p = l->readPosition(id);
    // A missing position raises a Lua error that ends the calling script function, where the
    // customer and table lookups only log. luaL_error does not return; the `return` just satisfies
    // the signature.
    if (!p) return luaL_error(L, "Unable to read position %d", id);
    // The count of 3 that pushPosition returns is ignored, because w follows as a fourth value.
    pushPosition(L, p->x, p->y, p->z);
    lua_pushnumber(L, p->w);
    return 4;
}

int getTableMarker(lua_State* L) {
    Level* l = level(L);
    if (!l) return pushNil(L);
    // Read into a local first because C++ leaves the order of call arguments open: argument 1 is
    // thus checked before argument 2.
    const int32_t table = checkInt(L, 1);
    lua_pushboolean(L, l->getTableMarker(table, checkInt(L, 2)));
    return 1;
}

int getWaiterMarker(lua_State* L) {
    Level* l = level(L);
    if (!l) return pushNil(L);
    lua_pushboolean(L, l->getWaiterMarker(checkInt(L, 1)));
    return 1;
}

int getWaiterState(lua_State* L) {
    Level* l = level(L);
    if (!l) return pushNil(L);
    const Waiter& w = l->state().waiter;
    // An empty first hand swaps the two, so whatever is carried comes first. With the first hand
    // empty and the second full, the script sees the second hand's value, then empty; with both
    // full the order stays.
    const bool firstEmpty = w.firstHand == WAITER_HAND_RENDER_EMPTY;
    lua_pushinteger(L, w.busy);
    lua_pushinteger(L, firstEmpty ? w.secondHand : w.firstHand);
    lua_pushinteger(L, firstEmpty ? w.firstHand : w.secondHand);
    lua_pushnumber(L, w.speed);
    pushString(L, taskLocationCode(w.location));
    return 5;
}

int getRolloState(lua_State* L) {
    Level* l = level(L);
    if (!l) return pushNil(L);
    const std::string& first = l->state().rolloGrabTexts[0];
    const std::string& second = l->state().rolloGrabTexts[1];
    // The same rule as for the waiter's hands: if only the second text is set, it is returned
    // first and the empty one after it. The texts are only read in swapped order; the state keeps
    // its own.
    const bool swap = first.empty();
    lua_pushinteger(L, l->state().rolloState);
    lua_pushinteger(L, l->state().rolloTargetTable);
    // An integer, not a boolean: scripts must compare it with 0 or 1, since 0 is true in Lua.
    lua_pushinteger(L, l->state().lightningRod() ? 1 : 0);
    pushString(L, swap ? second : first);
    pushString(L, swap ? first : second);
    return 5;
}

int getPreparedOrderSize(lua_State* L) {
    Level* l = level(L);
    if (!l) return pushNil(L);
    const int32_t size = l->state().preparedOrderSize(checkInt(L, 1));
    // A negative size means there is no such order and becomes nil; a size of 0 is still returned
    // as a number.
    if (size < 0) return pushNil(L);
    lua_pushinteger(L, size);
    return 1;
}

}  // namespace

// The type given to levelGet picks the pushValue specialisation, and one without a specialisation
// does not link. The levelGet entries give nil without a level; the two position getters give 0,
// 0, 0 for an unknown id.
const luaL_Reg clientQueryFunctions[] = {
    {"getCustomerState", getCustomerState},
    {"isCustomerGrabbed", isCustomerGrabbed},
    {"getTableState", getTableState},
    {"getQueueCount", getQueueCount},
    {"getQueueState", getQueueState},
    {"getQueueCustomer", getQueueCustomer},
    {"getSelectedQueue", levelGet<int32_t, &LevelState::selectedQueue>},
    {"customersFighting", levelGet<bool, &LevelState::customersFighting>},
    {"getTablePosition", getPlacePosition<Table, &LevelState::findTable>},
    {"getQueuePosition", getPlacePosition<Queue, &LevelState::findQueue>},
    {"readPosition", readPosition},
    {"getTableMarker", getTableMarker},
    {"getWaiterMarker", getWaiterMarker},
    {"getWaiterState", getWaiterState},
    {"getRolloState", getRolloState},
    {"getNumberOfPreparedOrders", levelGet<int32_t, &LevelState::numberOfPreparedOrders>},
    {"getPreparedOrderSize", getPreparedOrderSize},
    {"getGameTime", levelGet<float, &LevelState::now>},
    {"getGameTimeLeft", levelGet<float, &LevelRules::gameTimeLeft>},
    {"getGameTimeTotal", levelGet<double, &LevelState::totalTime>},
    {nullptr, nullptr},
};

}  // namespace Zem::ClientLib
