#include "navigation/navmesh_lib.h"

#include <memory>

#include "base/log.h"
#include "navigation/nav_mesh.h"
#include "script/lua_args.h"
#include "script/lua_host.h"

namespace Zem {
namespace {

std::unique_ptr<NavMesh>& graph() {
    static std::unique_ptr<NavMesh> mesh;
    return mesh;
}

// The graph, or none after logging the misuse; the caller then answers nil.
NavMesh* requireGraph(const char* function) {
    NavMesh* mesh = graph().get();
    if (!mesh) logFormat("Error: Calling navmesh.%s without navmesh", function);
    return mesh;
}

int withoutGraph(lua_State* L) {
    lua_pushnil(L);
    return 1;
}

int create(lua_State*) {
    graph() = std::make_unique<NavMesh>();
    return 0;
}

int destroy(lua_State*) {
    deleteNavMesh();
    return 0;
}

int addNode(lua_State* L) {
    const float x = LuaArgs::checkFloat(L, 1), y = LuaArgs::checkFloat(L, 2);
    const float z = LuaArgs::checkFloat(L, 3), radius = LuaArgs::checkFloat(L, 4);
    NavMesh* mesh = requireGraph("addNode");
    if (!mesh) return withoutGraph(L);
    lua_pushinteger(L, mesh->addNode(x, y, z, radius));
    return 1;
}

int addEdge(lua_State* L) {
    const int a = LuaArgs::checkInt(L, 1), b = LuaArgs::checkInt(L, 2);
    NavMesh* mesh = requireGraph("addEdge");
    if (!mesh) return withoutGraph(L);
    mesh->addEdge(a, b);
    return 0;
}

int findPath(lua_State* L) {
    const int start = LuaArgs::checkInt(L, 1), goal = LuaArgs::checkInt(L, 2);
    NavMesh* mesh = requireGraph("findPath");
    if (!mesh) return withoutGraph(L);
    const bool found = mesh->findPath(start, goal);
    if (!found) logMessage("Error: navmesh.findPath did not return a path");
    lua_pushboolean(L, found);
    return 1;
}

int execPath(lua_State* L) {
    const float speed = LuaArgs::checkFloat(L, 1), time = LuaArgs::checkFloat(L, 2);
    NavMesh* mesh = requireGraph("execPath");
    if (!mesh) return withoutGraph(L);
    NavMesh::Step step;
    if (!mesh->exePath(speed, time, step)) return 0;
    lua_pushnumber(L, step.remainingTime);
    lua_pushnumber(L, step.x);
    lua_pushnumber(L, step.y);
    lua_pushnumber(L, step.z);
    lua_pushinteger(L, step.node);
    return 5;
}

int getDXDY(lua_State* L) {
    NavMesh* mesh = requireGraph("getDXDY");
    if (!mesh) return withoutGraph(L);
    const auto [dx, dy] = mesh->getDXDY();
    lua_pushnumber(L, dx);
    lua_pushnumber(L, dy);
    return 2;
}

const luaL_Reg functions[] = {
    {"create", create},     {"delete", destroy},    {"addNode", addNode}, {"addEdge", addEdge},
    {"findPath", findPath}, {"execPath", execPath}, {"getDXDY", getDXDY}, {nullptr, nullptr},
};

}  // namespace

const LibraryDescriptor navmeshLibrary{"navmesh", functions, nullptr};

NavMesh* currentNavMesh() { return graph().get(); }
void deleteNavMesh() { graph().reset(); }

}  // namespace Zem
