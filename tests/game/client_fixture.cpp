/*
 * Runs Lua text against a state that holds the client library and turns the outcome into one
 * string a test can compare. SetUp builds the game first, since the library is bound to an owner
 * record held by the framework, and TearDown closes the Lua state before the game goes. run() and
 * call() load and execute a chunk, share popError for failures and leave the stack as high as they
 * found it.
 */
#include "client_fixture.h"

#include "game/client_lib.h"
#include "script/lua_host.h"

namespace ZemTest {

void ClientTest::SetUp() {
    GameFixture::SetUp();
    L = Zem::createLuaState({{&Zem::clientLibrary, &framework->libraryOwners().client}});
    ASSERT_NE(L, nullptr);
}

void ClientTest::TearDown() {
    if (L) lua_close(L);
    L = nullptr;
    GameFixture::TearDown();
}

namespace {
// Lua puts the caller's position before an error raised by a library function
// ([string "code"]:1: message); the tests compare the message itself.
std::string withoutPosition(std::string message) {
    if (message.rfind("[string \"", 0) == 0) {
        const size_t end = message.find("\"]:");
        // The search starts behind the closing bracket because the quoted chunk text may itself
        // hold a colon and a space.
        const size_t colon = end == std::string::npos ? end : message.find(": ", end + 3);
        if (colon != std::string::npos) message.erase(0, colon + 2);
    }
    return message;
}

std::string popError(lua_State* L) {
    std::string message = lua_tostring(L, -1) ? lua_tostring(L, -1) : "(no message)";
    lua_pop(L, 1);
    return withoutPosition(message);
}
}  // namespace

std::string ClientTest::run(const std::string& code) {
    if (luaL_loadstring(L, code.c_str()) != 0 || lua_pcall(L, 0, 0, 0) != 0) return popError(L);
    return "";
}

std::string ClientTest::call(const std::string& expression) {
    const int base = lua_gettop(L);
    const std::string code = "return " + expression;
    if (luaL_loadstring(L, code.c_str()) != 0 || lua_pcall(L, 0, LUA_MULTRET, 0) != 0) return "error: " + popError(L);
    std::string out;
    for (int i = base + 1; i <= lua_gettop(L); ++i) {
        if (i > base + 1) out += "|";
        switch (lua_type(L, i)) {
        case LUA_TSTRING: out += "'" + std::string(lua_tostring(L, i)) + "'"; break;
        case LUA_TNIL: out += "nil"; break;
        case LUA_TBOOLEAN: out += lua_toboolean(L, i) ? "true" : "false"; break;
        default:
            lua_getglobal(L, "tostring");
            lua_pushvalue(L, i);
            lua_call(L, 1, 1);
            out += lua_tostring(L, -1);
            // Popping the text keeps the top at the last result, which the loop condition reads
            // anew each time round.
            lua_pop(L, 1);
        }
    }
    lua_settop(L, base);
    return out;
}

}  // namespace ZemTest
