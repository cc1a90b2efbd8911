/*
 * Gives the Lua tests a real state in a temporary content folder, with ways to run chunks and read
 * values back. SetUp makes the folders, enters them, points the application state at them, hands
 * over the libraries and only then creates the state. TearDown closes the state first, while the
 * framework still exists. Chunks and expressions share that one state, so a global set by one call
 * is there for the next.
 */
#include "lua_fixture.h"

#include "base/app_state.h"
#include "script/core_lib.h"
#include "script/lua_filter.h"
#include "script/lua_host.h"
#include "script/resource_lib.h"

namespace ZemTest {

void LuaFixture::SetUp() {
    writeContent("scripts/.keep", "");
    writeContent("scriptLib/.keep", "");
    writeContent("media/.keep", "");
    cwd_ = new WorkingDirectory(content.path());
    Zem::AppState& app = Zem::appState();
    app.scriptsDir = "./scripts";
    app.scriptLibDir = "./scriptLib";
    app.mediaDir = "./media";
    app.quit = 0;
    app.buildNumber = 0;
    Zem::clearLuaEventFilters();
    framework_ = std::make_unique<PartialFramework>();
    framework_->createBus();
    Zem::ScriptLibraries libraries;
    libraries.everyState = {&Zem::coreLibrary, &Zem::resourceLibrary};
    framework_->useLibraries(std::move(libraries));
    L = Zem::createLuaState();
    // A failure here ends SetUp early and skips the test body, but TearDown still runs, hence its
    // check of L.
    ASSERT_NE(L, nullptr);
}

void LuaFixture::TearDown() {
    if (L) lua_close(L);
    framework_.reset();
    Zem::clearLuaEventFilters();
    delete cwd_;
}

namespace {
// Lua puts the caller's position before an error raised by a library function
// ([string "code"]:1: message); the tests compare the message itself.
std::string withoutPosition(std::string message) {
    if (message.rfind("[string \"", 0) == 0) {
        const size_t end = message.find("\"]:");
        // In [string "x"]:1: boom the search starts behind "]: and finds the colon after the 1,
        // which leaves boom.
        const size_t colon = end == std::string::npos ? end : message.find(": ", end + 3);
        if (colon != std::string::npos) message.erase(0, colon + 2);
    }
    return message;
}
}  // namespace

std::string LuaFixture::run(const std::string& code) {
    // The || keeps a chunk that did not compile from being called; either failure leaves one
    // message on the stack.
    if (luaL_loadstring(L, code.c_str()) != 0 || lua_pcall(L, 0, 0, 0) != 0) {
        std::string message = lua_tostring(L, -1) ? lua_tostring(L, -1) : "(no message)";
        lua_pop(L, 1);
        return withoutPosition(message);
    }
    return "";
}

std::string LuaFixture::eval(const std::string& expression) {
    const int base = lua_gettop(L);
    const std::string code = "return tostring(" + expression + ")";
    std::string result;
    if (luaL_loadstring(L, code.c_str()) != 0 || lua_pcall(L, 0, 1, 0) != 0) {
        result = std::string("error: ") + (lua_tostring(L, -1) ? lua_tostring(L, -1) : "(no message)");
    } else {
        result = lua_tostring(L, -1);
    }
    lua_settop(L, base);
    return result;
}

void LuaFixture::writeContent(const std::string& relative, const std::string& text) {
    writeFile(content.file(relative), text);
}

}  // namespace ZemTest
