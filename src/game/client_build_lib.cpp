// The `client` functions that build a level: queues, tables, customers, the Murga's visits,
// templates, neighbours, places and markers, and placing customers in queues and at tables.
#include "game/client_lib_common.h"
#include "game/game_events.h"

namespace Zem::ClientLib {
namespace {

// The level is looked up before the argument is read, so without a level the call does nothing and
// does not check its argument either.
int createQueue(lua_State* L) {
    if (Level* l = level(L)) l->createQueue(checkInt(L, 1));
    return 0;
}

int createDinerTable(lua_State* L) {
    Level* l = level(L);
    if (!l) return 0;
    const int32_t id = checkTruncated(L, 1);
    const int32_t capacity = checkTruncated(L, 2);
    const int32_t seated = checkTruncated(L, 3);
    const std::string type = checkString(L, 4);
    const int32_t streak = checkInt(L, 5);
    checkInt(L, 6);  // an integer is required here, and nothing is done with it
    l->createDinerTable(id, capacity, seated, type, static_cast<float>(streak));
    return 0;
}

// The arguments are read into locals one by one because C++ leaves the evaluation order inside a
// call's argument list open; this way they are checked from 1 to 6.
int createCustomer(lua_State* L) {
    Level* l = level(L);
    if (!l) return 0;
    const int32_t id = checkTruncated(L, 1);
    const std::string type = checkString(L, 2);
    const int32_t groupSize = checkTruncated(L, 3);
    const int32_t arrival = checkInt(L, 4);
    const int32_t queue = checkInt(L, 5);
    const int32_t table = checkInt(L, 6);
    l->createCustomer(id, type, groupSize, arrival, queue, table);
    return 0;
}

int createMurga(lua_State* L) {
    Level* l = level(L);
    if (!l) return 0;
    const std::string type = checkString(L, 1);
    l->createMurga(type, checkInt(L, 2));
    return 0;
}

// The arguments are read before the game is looked up, so they are checked even when there is no
// game to receive the template.
int addCustomerTemplate(lua_State* L) {
    const std::string name = checkString(L, 1);
    const std::string second = checkString(L, 2);
    const std::string third = checkString(L, 3);
    float n[8];
    // Script arguments 4 to 11 land in n[0] to n[7].
    for (int i = 0; i < 8; ++i) n[i] = checkFloat(L, 4 + i);
    // The times are handed over by position, so the order of the script's arguments and the order
    // TemplateTimes expects have to change together.
    const TemplateTimes times{n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7]};
    if (Game* g = game(L)) g->addCustomerTemplate(name, second, third, times);
    return 0;
}

int setAttraction(lua_State* L) {
    const std::string a = checkString(L, 1);
    const std::string b = checkString(L, 2);
    const float value = checkFloat(L, 3);
    if (Game* g = game(L)) g->setAttraction(a, b, value);
    return 0;
}

int moveQueueCustomer(lua_State* L) {
    Level* l = level(L);
    if (!l) return 0;
    const int32_t customer = checkInt(L, 1);
    const int32_t from = checkInt(L, 2);
    // Only the last argument is read inside the call; customer and from are already checked, which
    // keeps the checks in order.
    l->rules().moveCustomerAmongstQueues(customer, from, checkInt(L, 3));
    return 0;
}

int clearTableNeighbourhood(lua_State* L) {
    if (Level* l = level(L)) l->clearTableNeighbourhood();
    return 0;
}

int writePosition(lua_State* L) {
    Level* l = level(L);
    if (!l) return 0;
    const int32_t id = checkInt(L, 1);
    const float x = checkFloat(L, 2), y = checkFloat(L, 3);
    // z and w may be left out or nil and then count as 0, while x and y are required.
    const float z = static_cast<float>(luaL_optnumber(L, 4, 0.0));
    const float w = static_cast<float>(luaL_optnumber(L, 5, 0.0));
    l->writePosition(id, x, y, z, w);
    return 0;
}

int setTableMarker(lua_State* L) {
    Level* l = level(L);
    if (!l) return 0;
    const int32_t table = checkInt(L, 1);
    const int32_t marker = checkInt(L, 2);
    l->setTableMarker(table, marker, truthy(L, 3));
    return 0;
}

int setWaiterMarker(lua_State* L) {
    Level* l = level(L);
    if (!l) return 0;
    const int32_t marker = checkInt(L, 1);
    l->setWaiterMarker(marker, truthy(L, 2));
    return 0;
}

int setWaiterType(lua_State* L) {
    // The type is written straight into the level's state, with no Level method in between as
    // there is for the marker.
    if (Level* l = level(L)) l->state().waiter.type = checkString(L, 1);
    return 0;
}

}  // namespace

// The string is the name scripts call, so the C++ function can be renamed freely but the string
// cannot. The templated entries take the member function as a template argument and need no
// wrapper of their own here. The null pair at the end stops the loop in mergedFunctions; without
// it that loop would run past the array.
const luaL_Reg clientBuildFunctions[] = {
    {"createQueue", createQueue},
    {"createDinerTable", createDinerTable},
    {"createCustomer", createCustomer},
    {"createMurga", createMurga},
    {"addCustomerTemplate", addCustomerTemplate},
    {"setAttraction", setAttraction},
    {"appendQueueCustomer", levelCallInts<&LevelRules::appendQueueCustomer>},
    {"removeQueueCustomer", levelCallInts<&LevelRules::removeQueueCustomer>},
    {"moveQueueCustomer", moveQueueCustomer},
    {"seatCustomer", levelCallInts<&LevelRules::seatCustomer>},
    {"clearTableNeighbourhood", clearTableNeighbourhood},
    {"addNeighbourTable", levelCallInts<&Level::addNeighbourTable>},
    {"setTablePosition", setPlacePosition<Table, &LevelState::findTable>},
    {"setQueuePosition", setPlacePosition<Queue, &LevelState::findQueue>},
    {"writePosition", writePosition},
    {"setTableMarker", setTableMarker},
    {"setWaiterMarker", setWaiterMarker},
    {"setWaiterType", setWaiterType},
    {nullptr, nullptr},
};

}  // namespace Zem::ClientLib
