// The `client` functions that read the running level: customers, tables, queues, places,
// markers, the waiter, Rollo, the kitchen and the clock.
#include "game/client_lib_common.h"
#include "game/task_location.h"

namespace Zem::ClientLib {
namespace {

int getCustomerState(lua_State* L) {
    const Customer* c = checkedArgument<Customer, &Level::findCustomer>(L, "customer");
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
    const Customer* c = checkedArgument<Customer, &Level::findCustomer>(L, "customer");
    if (!c) return 0;
    lua_pushboolean(L, c->grabbed != 0);
    return 1;
}

int getTableState(lua_State* L) {
    const Table* t = checkedArgument<Table, &Level::findTable>(L, "table");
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
    lua_pushinteger(L, l->queueCount(checkInt(L, 1)));
    return 1;
}

// The queue's state has no fields of its own yet: nil for an existing queue.
int getQueueState(lua_State* L) {
    Level* l = checkedLevel(L);
    if (!l) return 0;
    const int32_t id = checkInt(L, 1);
    checkInt(L, 2);
    return known(l->findQueue(id), "queue", id) ? pushNil(L) : 0;
}

int getQueueCustomer(lua_State* L) {
    Level* l = checkedLevel(L);
    if (!l) return 0;
    const int32_t queue = checkInt(L, 1);
    const int32_t position = checkInt(L, 2);
    lua_pushinteger(L, position < 1 ? -1 : l->queueCustomer(queue, position - 1));
    return 1;
}

int readPosition(lua_State* L) {
    Level* l = level(L);
    if (!l) return pushNil(L);
    const int32_t id = checkInt(L, 1);
    const PositionalData* p = l->readPosition(id);
    if (!p) return luaL_error(L, "Unable to read position %d", id);
    pushPosition(L, p->x, p->y, p->z);
    lua_pushnumber(L, p->w);
    return 4;
}

int getTableMarker(lua_State* L) {
    Level* l = level(L);
    if (!l) return pushNil(L);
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
    const Waiter& w = l->waiter();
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
    const std::string& first = l->rolloGrabText(0);
    const std::string& second = l->rolloGrabText(1);
    const bool swap = first.empty();
    lua_pushinteger(L, l->rolloState());
    lua_pushinteger(L, l->rolloTargetTable());
    lua_pushinteger(L, l->lightningRodFlag() ? 1 : 0);
    pushString(L, swap ? second : first);
    pushString(L, swap ? first : second);
    return 5;
}

int getPreparedOrderSize(lua_State* L) {
    Level* l = level(L);
    if (!l) return pushNil(L);
    const int32_t size = l->preparedOrderSize(checkInt(L, 1));
    if (size < 0) return pushNil(L);
    lua_pushinteger(L, size);
    return 1;
}

}  // namespace

const luaL_Reg clientQueryFunctions[] = {
    {"getCustomerState", getCustomerState},
    {"isCustomerGrabbed", isCustomerGrabbed},
    {"getTableState", getTableState},
    {"getQueueCount", getQueueCount},
    {"getQueueState", getQueueState},
    {"getQueueCustomer", getQueueCustomer},
    {"getSelectedQueue", levelGet<int32_t, &Level::selectedQueue>},
    {"customersFighting", levelGet<bool, &Level::customersFighting>},
    {"getTablePosition", getPlacePosition<Table, &Level::findTable>},
    {"getQueuePosition", getPlacePosition<Queue, &Level::findQueue>},
    {"readPosition", readPosition},
    {"getTableMarker", getTableMarker},
    {"getWaiterMarker", getWaiterMarker},
    {"getWaiterState", getWaiterState},
    {"getRolloState", getRolloState},
    {"getNumberOfPreparedOrders", levelGet<int32_t, &Level::numberOfPreparedOrders>},
    {"getPreparedOrderSize", getPreparedOrderSize},
    {"getGameTime", levelGet<float, &Level::gameTime>},
    {"getGameTimeLeft", levelGet<float, &Level::gameTimeLeft>},
    {"getGameTimeTotal", levelGet<double, &Level::gameTimeTotal>},
    {nullptr, nullptr},
};

}  // namespace Zem::ClientLib
