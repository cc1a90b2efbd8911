#pragma once
// A real Lua state with the real core and resource libraries, in a temporary content folder
// (scripts/, scriptLib/, media/) that is the working directory: a partial framework of the event
// bus and those two libraries.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "script/lua.h"
#include "support/partial_framework.h"
#include "support/test_support.h"

namespace ZemTest {

class LuaFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs a chunk; returns "" on success, else the error message (without the position prefix).
    std::string run(const std::string& code);
    // The value of a Lua expression as tostring() shows it, or "error: <message>".
    std::string eval(const std::string& expression);
    // Writes a file below the content folder (relative path).
    void writeContent(const std::string& relative, const std::string& text);

    TempDir content;
    LogCapture log;
    lua_State* L = nullptr;

private:
    std::unique_ptr<PartialFramework> framework_;
    WorkingDirectory* cwd_ = nullptr;
};

}  // namespace ZemTest
