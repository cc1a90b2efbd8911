#pragma once
// A GameFixture with a real Lua state holding the client library, as every script state of the
// program has it.
#include <string>

#include "game_fixture.h"
#include "script/lua.h"

namespace ZemTest {

class ClientTest : public GameFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs a chunk; "" on success, else the error message without its position prefix.
    std::string run(const std::string& code);
    // The results of "return <expression>", joined by "|": strings in single quotes, numbers and
    // booleans as tostring() shows them, nil as nil; nothing gives "", an error "error: <message>".
    std::string call(const std::string& expression);

    lua_State* L = nullptr;
};

}  // namespace ZemTest
