// docs/scripting.md against the libraries the host registers. The reference lists every function
// as a table row whose first cell is `lib.name(arguments)` and every constant as a row whose first
// cell is `lib.NAME` followed by its value; this test reads those rows and compares them with the
// library tables of a main-script state and a layer state built as the program builds them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/libraries.h"
#include "screens/screens_fixture.h"
#include "script/lua_filter.h"
#include "script/lua_host.h"

namespace ZemTest {
namespace {

const char* const kReference = "docs/scripting.md";

// For a function the value stays empty, because only its name and kind are compared; for a
// constant it holds the text that sameValue compares.
struct Member {
    bool function = false;
    std::string value;  // constants: 12, 0.5, "text", true
};
using Library = std::map<std::string, Member>;
using Libraries = std::map<std::string, Library>;

// Every library table a state holds: luaL_register files each one under package.loaded as well.
void collectHostLibraries(lua_State* L, Libraries& out) {
    // Lua files its own libraries, and the global table as _G, under package.loaded too. Skipping
    // them keeps the comparison to what the host adds.
    static const char* const kStandard[] = {"_G",    "package",   "table", "string", "math",
                                            "debug", "coroutine", "io",    "os"};
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "loaded");
    // lua_next takes the previous key from the top of the stack and pushes the next key and value.
    // The nil starts the walk; after each step the key is at -2 and the value at -1.
    lua_pushnil(L);
    while (lua_next(L, -2)) {
        // "Standard" here means "skip": entries with a non-string key or a non-table value count
        // as well, since neither can be a library of named members.
        bool standard = lua_type(L, -2) != LUA_TSTRING || !lua_istable(L, -1);
        // The type is tested before lua_tostring because that call turns a number key into a
        // string in place, which would break the next lua_next.
        const std::string name = lua_type(L, -2) == LUA_TSTRING ? lua_tostring(L, -2) : "";
        for (const char* s : kStandard) standard = standard || name == s;
        if (!standard) {
            // Entries are added to what out already holds, so calls for several states build one
            // union. A library with no members still gets an entry here.
            Library& library = out[name];
            lua_pushnil(L);
            while (lua_next(L, -2)) {
                if (lua_type(L, -2) == LUA_TSTRING) {
                    Member member;
                    switch (lua_type(L, -1)) {
                    case LUA_TFUNCTION: member.function = true; break;
                    case LUA_TBOOLEAN: member.value = lua_toboolean(L, -1) ? "true" : "false"; break;
                    case LUA_TNUMBER: {
                        std::ostringstream text;
                        // Nine significant digits are enough to tell any two single-precision
                        // values apart: 0.1 stored as a float becomes 0.100000001, while 3 stays
                        // 3.
                        text.precision(9);
                        text << lua_tonumber(L, -1);
                        member.value = text.str();
                        break;
                    }
                    // The quotes match the way the reference writes strings and keep sameValue
                    // from reading a string of digits as a number.
                    case LUA_TSTRING: member.value = std::string("\"") + lua_tostring(L, -1) + "\""; break;
                    // Any other type is recorded by its type name, so a nested table gets the
                    // value table and needs a row of its own.
                    default: member.value = lua_typename(L, lua_type(L, -1)); break;
                    }
                    library[lua_tostring(L, -2)] = member;
                }
                // Only the value is popped; the key must stay on the stack for the next lua_next.
                // The outer loop does the same.
                lua_pop(L, 1);
            }
        }
        lua_pop(L, 1);
    }
    // Removes loaded and package, leaving the stack as the caller had it.
    lua_pop(L, 2);
}

// The rows `lib.name(...)` | ... and `lib.NAME` | value | ... of the reference.
Libraries documentedLibraries(const std::string& text) {
    // Groups 1 and 2 are library and name, group 3 is a parenthesis directly after the name, and
    // group 4 is the second cell. The row | `lib.run(a [, b])` | nothing | gives lib, run, ( and "
    // nothing ". The line must start with the bar, and the second cell must be closed by one.
    static const std::regex row(R"(^\|\s*`([A-Za-z_]\w*)\.([A-Za-z_]\w*)(\()?[^`]*`\s*\|([^|]*)\|)");
    Libraries out;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::smatch m;
        if (!std::regex_search(line, m, row)) continue;
        Member member;
        member.function = m[3].matched;
        // Strips blanks and backticks from both ends only, so a cell holding `"x.y"` becomes "x.y"
        // with its quotes kept.
        if (!member.function) member.value = std::regex_replace(m[4].str(), std::regex(R"(^[\s`]+|[\s`]+$)"), "");
        // If a name has two rows, the later one replaces the earlier.
        out[m[1]][m[2]] = member;
    }
    return out;
}

// A documented value in italics (*the view width*) depends on the run and is not compared.
bool sameValue(const std::string& documented, const std::string& registered) {
    // The length test keeps a lone asterisk from passing as italics.
    if (documented.size() > 1 && documented.front() == '*' && documented.back() == '*') return true;
    char* end = nullptr;
    const double d = std::strtod(documented.c_str(), &end);
    // strtod stops at the first character it can't use, so reaching the terminator means the whole
    // text is a number. An empty text would reach it too and is ruled out first.
    if (!documented.empty() && *end == '\0') {
        // The registered text must be a number to its end as well. Documented 0.1 and registered
        // 0.100000001 round to the same float and match; 4 and 3 do not.
        const double r = std::strtod(registered.c_str(), &end);
        // Float constants are published as single-precision numbers.
        return !registered.empty() && *end == '\0' && static_cast<float>(d) == static_cast<float>(r);
    }
    return documented == registered;
}

// One line per difference, each saying what to change in the reference.
std::vector<std::string> referenceProblems(const Libraries& host, const Libraries& documented) {
    // The first pass walks the host and finds missing rows, wrong kinds and wrong values; the
    // second walks the reference and finds rows without a registration. The branches exclude each
    // other, so a member gives at most one line per pass, and the maps keep the lines sorted by
    // library and name.
    std::vector<std::string> problems;
    for (const auto& [library, members] : host) {
        for (const auto& [name, member] : members) {
            const std::string full = library + "." + name;
            auto docLibrary = documented.find(library);
            // Stays null both when the whole library is undocumented and when only this member is.
            const Member* doc = nullptr;
            if (docLibrary != documented.end()) {
                auto found = docLibrary->second.find(name);
                if (found != docLibrary->second.end()) doc = &found->second;
            }
            if (!doc) {
                // The suggested row has the form documentedLibraries reads. For LIMIT it is |
                // `lib.LIMIT` | 3 | meaning |, which parses back to the value 3 and so settles the
                // difference.
                const std::string row = member.function
                                            ? "| `" + full + "(arguments)` | results | what it does and how it fails |"
                                            : "| `" + full + "` | " + member.value + " | meaning |";
                problems.push_back(full + " is a registered " + (member.function ? "function" : "constant") +
                                   " missing from " + kReference + "; add this row to the section ## `" + library +
                                   "`:  " + row);
            } else if (doc->function != member.function) {
                problems.push_back(
                    full + " is registered as a " + (member.function ? "function" : "constant") + " but " + kReference +
                    " lists it as a " + (doc->function ? "function" : "constant") +
                    (member.function ? ": write it as `" + full + "(arguments)`"
                                     : ": write it as `" + full + "` followed by its value " + member.value));
            } else if (!member.function && !sameValue(doc->value, member.value)) {
                // Reached only when both sides agree that the name is a constant, so both values
                // are meaningful here.
                problems.push_back(full + " is documented as " + doc->value + " in " + kReference +
                                   " but registered as " + member.value + ": correct the value in its row");
            }
        }
    }
    for (const auto& [library, members] : documented) {
        auto hostLibrary = host.find(library);
        for (const auto& [name, member] : members) {
            // A library the host lacks altogether gives one line for each of its documented
            // members, as other.X does in the test below.
            if (hostLibrary == host.end() || !hostLibrary->second.count(name))
                problems.push_back(library + "." + name + " is in " + kReference +
                                   " but the host registers no such name: remove its row or correct the name");
        }
    }
    return problems;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

TEST(ScriptingReferenceCheck, NamesEachDifferenceAndWhatToChange) {
    // A hand-written table lets the messages be checked without a Lua state. RATE holds the text
    // collectHostLibraries makes of a float 0.1.
    const Libraries host{{"lib",
                          {{"run", {true, ""}},
                           {"LIMIT", {false, "3"}},
                           {"RATE", {false, "0.100000001"}},
                           {"NAME", {false, "\"x.y\""}},
                           {"WIDTH", {false, "800"}}}}};
    // Covers the forms that must pass unreported: a heading line, brackets among the arguments, a
    // float written short, a string in backticks and a value in italics.
    const std::string complete =
        "## `lib`\n| `lib.run(a [, b])` | nothing | runs |\n| `lib.LIMIT` | 3 | a limit |\n"
        "| `lib.RATE` | 0.1 | float |\n| `lib.NAME` | `\"x.y\"` | key |\n"
        "| `lib.WIDTH` | *view width* | varies |\n";
    struct Case {
        const char* what;
        std::string doc;
        std::vector<std::string> expected;  // substrings, one per expected problem
    };
    const Case cases[] = {
        {"complete", complete, {}},
        {"function missing",
         "| `lib.LIMIT` | 3 | |\n| `lib.RATE` | 0.1 | |\n| `lib.NAME` | \"x.y\" | |\n| `lib.WIDTH` | 800 | |\n",
         {"lib.run is a registered function missing from docs/scripting.md; add this row to the section ## `lib`:  "
          "| `lib.run(arguments)` | results |"}},
        {"constant missing",
         "| `lib.run()` | | |\n| `lib.RATE` | 0.1 | |\n| `lib.NAME` | \"x.y\" | |\n| `lib.WIDTH` | 800 | |\n",
         {"lib.LIMIT is a registered constant missing from docs/scripting.md; add this row to the section ## `lib`:  "
          "| `lib.LIMIT` | 3 | meaning |"}},
        {"not registered",
         complete + "| `lib.gone(x)` | | |\n| `other.X` | 1 | |\n",
         {"lib.gone is in docs/scripting.md but the host registers no such name",
          "other.X is in docs/scripting.md but the host registers no such name"}},
        {"wrong value",
         "| `lib.run()` | | |\n| `lib.LIMIT` | 4 | |\n| `lib.RATE` | 0.1 | |\n| `lib.NAME` | \"x.z\" | |\n| "
         "`lib.WIDTH` | 80 | |\n",
         {"lib.LIMIT is documented as 4 in docs/scripting.md but registered as 3",
          "lib.NAME is documented as \"x.z\" in docs/scripting.md but registered as \"x.y\"",
          "lib.WIDTH is documented as 80 in docs/scripting.md but registered as 800"}},
        {"wrong kind",
         "| `lib.run` | 1 | |\n| `lib.LIMIT()` | | |\n| `lib.RATE` | 0.1 | |\n| `lib.NAME` | \"x.y\" | |\n| "
         "`lib.WIDTH` | 800 | |\n",
         {"lib.LIMIT is registered as a constant but docs/scripting.md lists it as a function",
          "lib.run is registered as a function but docs/scripting.md lists it as a constant"}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> problems = referenceProblems(host, documentedLibraries(c.doc));
        // The count is checked first because the substring search below would not notice an extra
        // problem.
        ASSERT_EQ(problems.size(), c.expected.size()) << c.what << ":\n" << joined(problems);
        for (const std::string& expected : c.expected)
            EXPECT_THAT(joined(problems), ::testing::HasSubstr(expected)) << c.what;
    }
}

class ScriptingReferenceTest : public ScreensTest {
protected:
    void TearDown() override {
        // The filters go last, once the base fixture has finished its own teardown.
        ScreensTest::TearDown();
        Zem::clearLuaEventFilters();
    }
    // The program's table in place of the probe library of the layer states.
    Zem::LibraryOwners owners;
    // Must be declared after owners: its initializer uses them, and members are destroyed in
    // reverse order, so the scope ends while the owners still exist.
    Zem::ScriptLibrariesScope program{Zem::programLibraries(owners)};
};

TEST_F(ScriptingReferenceTest, ListsEveryRegisteredFunctionAndConstantAndNothingElse) {
    std::ifstream file(std::string(ZEM_SOURCE_DIR) + "/" + kReference);
    ASSERT_TRUE(file) << kReference << " is missing";
    std::stringstream text;
    text << file.rdbuf();

    // Both states are collected into one map, so a library found in only one of them still counts
    // as registered.
    Libraries host;
    lua_State* main = Zem::createLuaState();
    ASSERT_NE(main, nullptr);
    collectHostLibraries(main, host);
    // The map holds copies of the names and values, so the state can be closed before the
    // comparison.
    lua_close(main);
    Zem::Layer* layer = load("reference_layer", "");
    ASSERT_NE(layer, nullptr);
    collectHostLibraries(layer->luaState(), host);
    // If a state were built without one of these libraries, its rows would be reported below as
    // ones to remove. This check names the real cause, and as an EXPECT it lets the full
    // comparison run as well.
    for (const char* library :
         {"core", "preferences", "resource", "audio", "client", "navmesh", "gui", "sprite", "graphics"})
        EXPECT_TRUE(host.count(library)) << library << " is not registered in the states built here";

    const std::vector<std::string> problems = referenceProblems(host, documentedLibraries(text.str()));
    EXPECT_TRUE(problems.empty()) << problems.size() << " difference(s) between " << kReference
                                  << " and the registered libraries:\n"
                                  << joined(problems);
}

}  // namespace
}  // namespace ZemTest
