/*
 * Checks the preferences tree, a Lua table named Preferences in the main state, from three sides:
 * the host's typed readers and writers, the script library, and the text that saves and restores
 * the tree. Dotted keys such as a.b.c walk through nested groups. The Preferences fixture makes
 * the main state, records the keys of the change events and captures the log; a test sets up the
 * tree in Lua, acts on one side and looks at the result from another. PreferencesFile adds a
 * temporary data folder, so that saving reaches a real file whose text can be run again as a
 * chunk.
 */
#include "script/preferences.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "base/app_state.h"
#include "base/user_files.h"
#include "script/event_manager.h"
#include "script/lua_filter.h"
#include "script/lua_host.h"
#include "script/preferences_lib.h"
#include "support/partial_framework.h"
#include "support/test_support.h"

using namespace Zem;

namespace {

// The event hands over the full dotted key as a std::string. A copy goes into the vector given at
// registration, so the tests can check the order of the changes and any repeats.
bool recordKey(int32_t, void* data, void* userData) {
    static_cast<std::vector<std::string>*>(userData)->push_back(*static_cast<std::string*>(data));
    return false;
}

// Lua visits the keys of a table in no fixed order, so saved texts are compared line by line after
// sorting.
std::vector<std::string> sortedLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    return lines;
}

// A main Lua state with the preferences library, a bus (a partial framework) that records every
// change, a log capture.
class Preferences : public ::testing::Test {
protected:
    void SetUp() override {
        framework.createBus();
        addEventCallback(EVENT_TYPE_PREFS_CHANGED, recordKey, &changes);
        L = newState();
        setMainLuaState(L);
    }
    void TearDown() override {
        // The host forgets the main state before it is closed. L is one of the entries in states,
        // so the loop closes it too and it must not be closed apart.
        setMainLuaState(nullptr);
        for (lua_State* state : states) lua_close(state);
    }

    lua_State* newState() {
        lua_State* state = createLuaState({&preferencesLibrary});
        states.push_back(state);
        return state;
    }

    // Runs the chunk in the state; the test fails with Lua's message when it raises.
    void run(const std::string& code, lua_State* state = nullptr) {
        // A default argument cannot name the member L, so a null state stands for it.
        state = state ? state : L;
        if (luaL_dostring(state, code.c_str()) != 0) {
            ADD_FAILURE() << lua_tostring(state, -1) << "\nin: " << code;
            lua_pop(state, 1);
        }
    }
    // The value of a Lua expression as text (tostring).
    std::string eval(const std::string& expression, lua_State* state = nullptr) {
        state = state ? state : L;
        // run hands nothing back, so the value travels through a global. If the expression raises,
        // __result keeps its earlier value, but run has already failed the test by then.
        run("__result = tostring(" + expression + ")", state);
        lua_getglobal(state, "__result");
        std::string result = lua_tostring(state, -1) ? lua_tostring(state, -1) : "";
        lua_pop(state, 1);
        return result;
    }
    // A canonical text of the Preferences tree (keys sorted), for comparing trees between states.
    std::string dumpTree(lua_State* state) {
        // The type stands before each value, so 1 and "1" differ: {a = {x = 1}} gives
        // "a"={"x"=number:"1"}. Keys are compared as text alone. Preferences must be a table, and
        // one that does not contain itself, as nothing would stop the recursion.
        run(R"(
            local function dump(t)
                local keys = {}
                for k in pairs(t) do keys[#keys + 1] = k end
                table.sort(keys, function(a, b) return tostring(a) < tostring(b) end)
                local out = {}
                for _, k in ipairs(keys) do
                    local v = t[k]
                    out[#out + 1] = string.format("%q=", tostring(k)) ..
                        (type(v) == "table" and "{" .. dump(v) .. "}" or type(v) .. ":" .. string.format("%q", tostring(v)))
                end
                return table.concat(out, ",")
            end
            __tree = dump(Preferences))",
            state);
        lua_getglobal(state, "__tree");
        std::string tree = lua_tostring(state, -1);
        lua_pop(state, 1);
        return tree;
    }

    // Members are destroyed after TearDown has run, so the framework outlives the Lua states
    // closed there.
    ZemTest::PartialFramework framework;
    lua_State* L = nullptr;
    std::vector<lua_State*> states;
    std::vector<std::string> changes;
    ZemTest::LogCapture log;
};

TEST_F(Preferences, WritingADeepKeyCreatesTheGroups) {
    run("Preferences = {}");
    ASSERT_TRUE(writePrefInt("a.b.c", 7));
    EXPECT_EQ(eval("type(Preferences.a) .. type(Preferences.a.b) .. Preferences.a.b.c"), "tabletable7");
    // One write makes two groups and one value but sends a single event, with the full key.
    EXPECT_EQ(changes, std::vector<std::string>{"a.b.c"});
}

TEST_F(Preferences, WritingBelowAValueThatIsNoGroupFails) {
    run("Preferences = {a = 5}");
    EXPECT_FALSE(writePrefString("a.b", "x"));
    EXPECT_TRUE(log.contains("Error: Key a is not a table"));
    EXPECT_EQ(eval("Preferences.a"), "5");
    EXPECT_TRUE(changes.empty());
}

TEST_F(Preferences, BadKeysAreLoggedAndChangeNothing) {
    struct Case {
        const char* setup;
        const char* key;
        const char* message;
    };
    const Case cases[] = {
        {"Preferences = {a = {}}", "", "Error: Empty preference key"},
        {"Preferences = {a = {}}", "a..b", "Error: Empty Key in Preference access"},
        {"Preferences = {a = {}}", "a.", "Error: Empty Key in Preference access"},
        {"Preferences = {a = {}}", ".a", "Error: Empty Key in Preference access"},
        {"Preferences = nil", "a", "Error: Preferences not found"},
        {"Preferences = 'not a table'", "a", "Error: Preferences not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        run(c.setup);
        const bool tree = eval("type(Preferences)") == "table";
        const std::string before = tree ? dumpTree(L) : "";
        log.clear();
        EXPECT_FALSE(writePrefBool(c.key, true));
        // Write and read check the key alike: the first logs the message once, the second brings
        // the count to 2 and leaves the caller's string as it was.
        EXPECT_EQ(log.count(c.message), 1u);
        std::string value = "kept";
        EXPECT_FALSE(readPrefString(c.key, value));
        EXPECT_EQ(value, "kept");
        EXPECT_EQ(log.count(c.message), 2u);
        if (tree) {
            EXPECT_EQ(dumpTree(L), before);
        }
    }
    // A write checks every component before it creates a group.
    run("Preferences = {}");
    EXPECT_FALSE(writePrefInt("new.group..x", 1));
    EXPECT_EQ(eval("next(Preferences)"), "nil");
    EXPECT_TRUE(changes.empty());
}

TEST_F(Preferences, MissingEntriesAreNamedByTheirComponent) {
    run("Preferences = {graphics = {}, a = 5}");
    // The overload with a default returns it when the lookup fails. The log names the component
    // where the lookup stopped, not the whole key: for graphics._resolution that is _resolution.
    EXPECT_EQ(readPrefString("graphics._resolution", "1024x768"), "1024x768");
    EXPECT_EQ(log.count("Error: Key _resolution not found"), 1u);
    EXPECT_EQ(readPrefInt("nothing.here", 3), 3);
    EXPECT_TRUE(log.contains("Error: Key nothing not found"));
    // A value that is not a group has no entries.
    EXPECT_FALSE(readPrefBool("a.b", false));
    EXPECT_TRUE(log.contains("Error: Key b not found"));
}

TEST_F(Preferences, HostReadersConvertByType) {
    run(R"(Preferences = {v = {t = true, f = false, half = 0.5, big = 3.9, neg = -2, numeric = "12",
            word = "text", group = {}, fn = print}})");
    struct Case {
        const char* key;
        bool found;
        const char* text;
        int type;
        int32_t asInt;
        float asFloat;
        bool asBool;
    };
    // -1 marks a row that fell back to the default. Integers are cut toward zero, 0.5 to 0 and 3.9
    // to 3, and the string "12" converts as a number, but booleans do not. v.f is the one row that
    // reads as false.
    const Case cases[] = {
        {"v.t", true, "1", LUA_TBOOLEAN, -1, -1.f, true},      {"v.f", true, "0", LUA_TBOOLEAN, -1, -1.f, false},
        {"v.half", true, "0.5", LUA_TNUMBER, 0, 0.5f, true},   {"v.big", true, "3.9", LUA_TNUMBER, 3, 3.9f, true},
        {"v.neg", true, "-2", LUA_TNUMBER, -2, -2.f, true},    {"v.numeric", true, "12", LUA_TSTRING, 12, 12.f, true},
        {"v.word", true, "text", LUA_TSTRING, -1, -1.f, true}, {"v.group", false, "", LUA_TNIL, -1, -1.f, true},
        {"v.fn", false, "", LUA_TNIL, -1, -1.f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        std::string text;
        int type = LUA_TNIL;
        EXPECT_EQ(readPrefString(c.key, text, &type), c.found);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(readPrefString(c.key, "default"), c.found ? c.text : "default");
        EXPECT_EQ(readPrefInt(c.key, -1), c.asInt);
        EXPECT_FLOAT_EQ(readPrefFloat(c.key, -1.f), c.asFloat);
        EXPECT_EQ(readPrefBool(c.key, true), c.asBool);
    }
    EXPECT_TRUE(log.contains("Error: Value for key v.group is not of requested type!"));
    EXPECT_TRUE(log.contains("Error: Value for key v.fn is not of requested type!"));
}

TEST_F(Preferences, HostWritersStoreTypedValuesAndAnnounceEach) {
    run("Preferences = {}");
    EXPECT_TRUE(writePrefString("player.name", "Ann"));
    EXPECT_TRUE(writePrefInt("graphics.frameRate", 30));
    // Widened to a double, 0.8f is 0.800000011920929, which tostring would show as
    // 0.80000001192093. The check below expects 0.8, so the value must not be stored in that
    // widened form.
    EXPECT_TRUE(writePrefFloat("audio.masterVolume", 0.8f));
    EXPECT_TRUE(writePrefBool("graphics.fullScreen", true));
    EXPECT_TRUE(removePref("player.name"));
    EXPECT_EQ(eval("type(Preferences.player.name)"), "nil");
    EXPECT_EQ(eval("Preferences.graphics.frameRate"), "30");
    // A float is kept in the decimal form that reads back as the same float.
    EXPECT_EQ(eval("Preferences.audio.masterVolume"), "0.8");
    EXPECT_FLOAT_EQ(readPrefFloat("audio.masterVolume", 0.f), 0.8f);
    EXPECT_EQ(eval("Preferences.graphics.fullScreen"), "true");
    EXPECT_EQ(changes, (std::vector<std::string>{"player.name", "graphics.frameRate", "audio.masterVolume",
                                                 "graphics.fullScreen", "player.name"}));
}

TEST_F(Preferences, ScriptLibraryReadsAndWrites) {
    run(R"(Preferences = {audio = {musicVolume = 0.5}, graphics = {fullScreen = false}, g = {f = print}})");
    // Numbers reach the script as strings, hence "string0.5", while a boolean stays a boolean. A
    // missing key and a function both give nil.
    EXPECT_EQ(eval("type(preferences.readPref('audio.musicVolume')) .. preferences.readPref('audio.musicVolume')"),
              "string0.5");
    EXPECT_EQ(eval("preferences.readPref('graphics.fullScreen') == false"), "true");
    EXPECT_EQ(eval("preferences.readPref('graphics.nothing') == nil"), "true");
    EXPECT_EQ(eval("preferences.readPref('g.f') == nil"), "true");
    EXPECT_TRUE(log.contains("Error: Value for key g.f is not of requested type!"));

    run(R"(
        local p = preferences.writePref
        p("s.text", "hi"); p("s.num", 2.25); p("s.flag", true); p("s.gone", 1); p("s.gone", nil); p("s.gone2")
        p("s.bad", {}); p("s.bad2", print))");
    EXPECT_EQ(eval("Preferences.s.text .. Preferences.s.num .. tostring(Preferences.s.flag)"), "hi2.25true");
    EXPECT_EQ(eval("type(Preferences.s.gone) .. type(Preferences.s.bad) .. type(Preferences.s.bad2)"), "nilnilnil");
    EXPECT_TRUE(log.contains("ERROR: Unknown prefs type for s.bad"));
    EXPECT_TRUE(log.contains("ERROR: Unknown prefs type for s.bad2"));
    // s.gone is listed for its write and for its removal. s.gone2 never existed, yet removing it
    // is announced too. The table and the function are refused, so s.bad and s.bad2 send nothing.
    EXPECT_EQ(changes, (std::vector<std::string>{"s.text", "s.num", "s.flag", "s.gone", "s.gone", "s.gone2"}));

    // A missing key argument is Lua's argument error.
    EXPECT_EQ(eval("select(2, pcall(preferences.readPref)):match('bad argument #1') ~= nil"), "true");
    EXPECT_EQ(eval("select(2, pcall(preferences.writePref)):match('bad argument #1') ~= nil"), "true");
}

// Restoring a saved file: a value of another type than the entry's keeps the entry (a group stays
// a group); new entries and values of the same type are written as by writePref.
TEST_F(Preferences, RestoreKeepsEntriesOfAnotherType) {
    run(R"(Preferences = {player = {slot = 0}, graphics = {fullScreen = false, frameRate = 60}})");
    // The first three calls bring a number for a group, a string for a boolean and a string for a
    // number, and are refused. The last three fit: 30 and 2 replace numbers, and player.name is
    // new.
    run(R"(
        local p = preferences.restorePref
        p("player", 5); p("graphics.fullScreen", "yes"); p("graphics.frameRate", "fast")
        p("graphics.frameRate", 30); p("player.slot", 2); p("player.name", "Ada"))");
    EXPECT_EQ(eval("type(Preferences.player) .. ' ' .. Preferences.player.slot .. ' ' .. Preferences.player.name"),
              "table 2 Ada");
    EXPECT_EQ(eval("tostring(Preferences.graphics.fullScreen) .. ' ' .. Preferences.graphics.frameRate"), "false 30");
    EXPECT_TRUE(log.contains("Error: the saved player is a number, not a table: the default stays"));
    EXPECT_TRUE(log.contains("Error: the saved graphics.fullScreen is a string, not a boolean: the default stays"));
    EXPECT_EQ(changes, (std::vector<std::string>{"graphics.frameRate", "player.slot", "player.name"}));
}

TEST_F(Preferences, LibraryConstants) {
    EXPECT_EQ(eval("preferences.EVENT_TYPE_PREFS_CHANGED"), "-50");
    EXPECT_EQ(eval("preferences.PREFS_AUDIO_FXVOLUME"), "audio.fxVolume");
    EXPECT_EQ(eval("preferences.PREFS_AUDIO_MUSICVOLUME"), "audio.musicVolume");
    EXPECT_EQ(eval("preferences.PREFS_AUDIO_MASTERVOLUME"), "audio.masterVolume");
    EXPECT_EQ(eval("preferences.PREFS_GRAPHICS_FULLSCREEN"), "graphics.fullscreen");
}

// The change event reaches scripts through its filter as the full key, and scripts can send it.
TEST_F(Preferences, ChangeEventFilterCarriesTheKey) {
    auto* filter = dynamic_cast<SimpleLuaEventFilter*>(findFilter(EVENT_TYPE_PREFS_CHANGED));
    ASSERT_NE(filter, nullptr);
    EXPECT_STREQ(filter->signature(), "s");

    struct Pushed {
        lua_State* L;
        ILuaEventFilter* filter;
        std::vector<std::string> keys;
    } pushed{L, filter, {}};
    // The lambda captures nothing, so it can serve as a plain callback, and its data comes through
    // the user pointer. It pops the argument that pushArguments left, because it may run in the
    // middle of a script's own call on the same state.
    auto push = [](int32_t id, void* data, void* user) {
        auto* p = static_cast<Pushed*>(user);
        EXPECT_EQ(p->filter->pushArguments(p->L, id, data), 1);
        p->keys.push_back(lua_tostring(p->L, -1));
        lua_pop(p->L, 1);
        return false;
    };
    addEventCallback(EVENT_TYPE_PREFS_CHANGED, push, &pushed);
    run("Preferences = {}");
    ASSERT_TRUE(writePrefBool("graphics.fullScreen", true));
    lua_register(L, "send", sendLuaEvent);
    run("send(preferences.EVENT_TYPE_PREFS_CHANGED, 'audio.musicVolume')");
    EXPECT_EQ(pushed.keys, (std::vector<std::string>{"graphics.fullScreen", "audio.musicVolume"}));
    // pushed is a local of the test, so the callback is removed before its address goes stale.
    removeEventCallback(EVENT_TYPE_PREFS_CHANGED, push, &pushed);
}

TEST_F(Preferences, OtherStatesReachTheMainStatesTree) {
    run("Preferences = {audio = {}}");
    lua_State* layer = newState();
    // The layer state has no Preferences of its own, so the write can only succeed in the main
    // state's table. The value is then visible from both states.
    run("preferences.writePref('audio.musicVolume', 0.25)", layer);
    EXPECT_EQ(eval("Preferences.audio.musicVolume"), "0.25");
    EXPECT_EQ(eval("preferences.readPref('audio.musicVolume')", layer), "0.25");
    EXPECT_EQ(eval("Preferences == nil", layer), "true");
}

TEST_F(Preferences, TextLeavesOutTransientEntries) {
    run(R"(Preferences = {
        graphics = {fullScreen = true, frameRate = 30, _resolution = "1024x768"},
        player = {name = "Zoë"},
        audio = {_debug = true, masterVolume = 1},
        _temp = {kept = "no", inner = {deep = 1}},
        misc = {_temp = {x = 1}, [1] = "numeric key", [true] = "boolean key", fn = print, empty = {}},
    })");
    std::string text;
    ASSERT_TRUE(buildPreferencesText(text));
    ASSERT_EQ(text.substr(0, 30), "local p=preferences.writePref\n");
    // Keys with a leading underscore are gone at each level, with all they contain. misc
    // disappears as a whole: its other members are a number key, a boolean key, a function and an
    // empty group. The ë comes out as its two UTF-8 bytes, 195 and 171, in decimal escapes.
    EXPECT_EQ(sortedLines(text.substr(30)), (std::vector<std::string>{
                                                "p(\"audio.masterVolume\",1)",
                                                "p(\"graphics.frameRate\",30)",
                                                "p(\"graphics.fullScreen\",true)",
                                                "p(\"player.name\",\"Zo\\195\\171\")",
                                            }));
    EXPECT_EQ(eval("preferences.getPrefsString()"), text);
}

TEST_F(Preferences, SavedTextRestoresTheSameTreeInAFreshState) {
    run(R"(Preferences = {
        text = {quote = 'say "hi"', backslash = [[C:\path\]], newline = "one\ntwo", control = "a\tb\1c\127",
                utf8 = "Grüße, 日本", plain = "plain", empty = ""},
        numbers = {half = 0.5, negative = -3, big = 1e300, tiny = 1e-300, whole = 30},
        flags = {on = true, off = false},
        deep = {er = {still = {ok = "yes"}}},
        ['odd"key\\'] = {['with\nnewline'] = 1},
    })");
    std::string text;
    ASSERT_TRUE(buildPreferencesText(text));
    const std::string original = dumpTree(L);

    lua_State* fresh = newState();
    // The chunk's writes go to the main state's tree, so the fresh state must be the main one, and
    // it needs an empty Preferences first, since a write without one fails.
    setMainLuaState(fresh);
    run("Preferences = {}", fresh);
    changes.clear();
    ASSERT_EQ(luaL_loadbuffer(fresh, text.data(), text.size(), "prefs.txt"), 0) << lua_tostring(fresh, -1);
    ASSERT_EQ(lua_pcall(fresh, 0, 0, 0), 0) << lua_tostring(fresh, -1);
    EXPECT_EQ(dumpTree(fresh), original);
    // Seven texts, five numbers, two flags, the deep entry and the odd key make 16.
    EXPECT_EQ(changes.size(), 16u);  // one per restored entry
    std::string again;
    ASSERT_TRUE(buildPreferencesText(again));
    EXPECT_EQ(sortedLines(again), sortedLines(text));
}

TEST_F(Preferences, NonFiniteNumbersSurviveTheText) {
    // If the text held a bare inf, Lua would read it as the name of a global, get nil, and
    // writePref would remove the entry.
    run("Preferences = {n = {up = 1/0, down = -1/0}}");
    std::string text;
    ASSERT_TRUE(buildPreferencesText(text));
    run("Preferences = {}");
    run(text);
    EXPECT_EQ(eval("Preferences.n.up == math.huge and Preferences.n.down == -math.huge"), "true");
}

TEST_F(Preferences, GroupHoldingItselfFailsTheText) {
    run("Preferences = {a = {x = 1}}; Preferences.a.again = Preferences.a");
    std::string text = "untouched";
    // The cycle is reported under the key where the group comes round again, and the caller's
    // string is left alone on failure.
    EXPECT_FALSE(buildPreferencesText(text));
    EXPECT_EQ(text, "untouched");
    EXPECT_TRUE(log.contains("Error: Preference group a.again contains itself"));
    EXPECT_EQ(eval("preferences.getPrefsString() == nil"), "true");
    // The same group under two names is no cycle.
    run("Preferences = {a = {x = 1}}; Preferences.b = Preferences.a");
    // Only a group met again inside itself is an error. A shared one is written out under each of
    // its names, so x appears twice.
    ASSERT_TRUE(buildPreferencesText(text));
    EXPECT_EQ(sortedLines(text.substr(30)), (std::vector<std::string>{"p(\"a.x\",1)", "p(\"b.x\",1)"}));
}

TEST_F(Preferences, ScriptMetatablesNeverRunFromTheHost) {
    run(R"(setmetatable(_G, {__index = function(_, k) error("undeclared " .. k) end}))");
    EXPECT_EQ(readPrefInt("a.b", 4), 4);
    EXPECT_TRUE(log.contains("Error: Preferences not found"));
    run(R"(rawset(_G, "Preferences", setmetatable({}, {__index = function() error("boom") end,
                                                        __newindex = function() error("boom") end})))");
    EXPECT_EQ(readPrefInt("a", 4), 4);
    // The new key would set off __newindex, which raises, so the value has to be stored without
    // it; rawget then shows the 5.
    EXPECT_TRUE(writePrefInt("a", 5));
    EXPECT_EQ(eval("rawget(Preferences, 'a')"), "5");
}

class PreferencesFile : public Preferences {
protected:
    void SetUp() override {
        Preferences::SetUp();
        // User files go below this folder, so the tests write to a temporary directory and not to
        // the user's own data. It must be set before anything is saved.
        setenv("XDG_DATA_HOME", home.path().c_str(), 1);
        setApplicationNames("Gravelight Supper", "Ferngrove Studio");
    }
    void TearDown() override {
        unsetenv("XDG_DATA_HOME");
        Preferences::TearDown();
    }
    // Spaces are dropped from both names: "Ferngrove Studio" becomes FerngroveStudio, with the
    // application's folder inside it.
    std::string prefsPath() const { return home.file("FerngroveStudio/GravelightSupper/prefs.txt"); }
    ZemTest::TempDir home;
};

TEST_F(PreferencesFile, SavingWithoutPreferencesWritesNoFile) {
    EXPECT_FALSE(savePreferencesFile());
    EXPECT_TRUE(log.contains("Error: Preferences not found"));
    EXPECT_FALSE(std::filesystem::exists(prefsPath()));
}

TEST_F(PreferencesFile, SavedFileIsTheTextAndRestoresThroughLoadUserFile) {
    run("Preferences = {graphics = {fullScreen = true}, player = {name = 'a \"b\" \\\\ c'}}");
    ASSERT_TRUE(savePreferencesFile());
    std::string text;
    ASSERT_TRUE(buildPreferencesText(text));
    EXPECT_EQ(ZemTest::readFile(prefsPath()), text);

    run("Preferences = {}");
    std::string saved;
    ASSERT_TRUE(loadUserFile("prefs.txt", saved, false));
    run(saved);
    EXPECT_EQ(eval("Preferences.player.name"), "a \"b\" \\ c");
    EXPECT_TRUE(readPrefBool("graphics.fullScreen", false));
}

// A text the next start could not load must not replace the player's file: 300 000 bytes of
// "\n" are 1.2 MB once escaped.
TEST_F(PreferencesFile, TextLargerThanALoadAcceptsKeepsThePreviousFile) {
    run("Preferences = {audio = {musicVolume = 0.25}, player = {name = 'Ada'}}");
    ASSERT_TRUE(savePreferencesFile());
    const std::string previous = ZemTest::readFile(prefsPath());
    run("Preferences.player.name = string.rep('\\n', 300000)");
    EXPECT_FALSE(savePreferencesFile());
    EXPECT_EQ(ZemTest::readFile(prefsPath()), previous);
    // Each line break takes four bytes in the text, so 300000 of them make 1200000. The other
    // lines add a little, so the reported size is matched by its first digits only.
    EXPECT_TRUE(log.containsText("Error: User file " + prefsPath() + " not saved: 1200"));
}

}  // namespace
