// Lua event filters: record layout, the filter table, sending from scripts, pushing to scripts.
#include "script/lua_filter.h"

#include <OGRE/OgreException.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "lua_fixture.h"
#include "script/event_manager.h"
#include "script/framework_events.h"
#include "script/lua_args.h"
#include "script/lua_host.h"

using namespace Zem;
using ZemTest::LuaFixture;

namespace {

// The record of a game event with signature "iiisfi", as a C++ sender writes it.
struct TableRecord {
    // Order and types must follow the signature letter by letter, because the filter reads and
    // writes fields by computed offset. The three integers take 12 bytes; where std::string is
    // aligned to 8, the name therefore starts at 16.
    int32_t id, x, y;
    std::string name;
    float scale;
    int32_t seats;
};
// Compares the computed layout with the compiler's own, padding included. Field indexes count from
// 0, so 3 is the string. A mismatch stops the build instead of corrupting a record at run time.
static_assert(sizeof(TableRecord) == luaRecordSize("iiisfi"));
static_assert(offsetof(TableRecord, name) == luaFieldOffset("iiisfi", 3));
static_assert(offsetof(TableRecord, scale) == luaFieldOffset("iiisfi", 4));
static_assert(sizeof(LoadFailedData) == luaRecordSize("ssi"));
static_assert(sizeof(PauseGameData) == luaRecordSize("ii"));
static_assert(luaRecordSize("") == 0 && luaRecordSize("iiif") == 16 && luaRecordSize("ix") == 4);

// Holds copies of the records, so the test can look at them after the send has returned. The raw
// pointer is kept only to compare it with null.
struct Capture {
    int count = 0;
    void* data = nullptr;
    LoadFailedData loadFailed;
    PauseGameData pause;
    GenericEventData generic;
};

// The record type is deduced from the chosen member, so the cast and the copy always agree with
// each other. Whether they agree with the event is up to the caller, since nothing checks the void
// pointer.
template <typename Record>
bool copyInto(Record Capture::*field, void* data, Capture* out) {
    ++out->count;
    out->data = data;
    out->*field = *static_cast<const Record*>(data);
    return false;
}

using LuaFilters = LuaFixture;

// Each callback is tied to one event and one field of the capture, and all three raise the same
// counter, so a final count of 3 means that each send arrived exactly once.
TEST_F(LuaFilters, ScriptsSendCoreEventsWithTheirRecords) {
    Capture got;
    addEventCallback(
        EVENT_TYPE_LOAD_FAILED,
        [](int32_t, void* d, void* u) { return copyInto(&Capture::loadFailed, d, static_cast<Capture*>(u)); }, &got);
    addEventCallback(
        EVENT_TYPE_PAUSE_GAME,
        [](int32_t, void* d, void* u) { return copyInto(&Capture::pause, d, static_cast<Capture*>(u)); }, &got);
    addEventCallback(
        EVENT_TYPE_GENERIC_EVENT,
        [](int32_t, void* d, void* u) { return copyInto(&Capture::generic, d, static_cast<Capture*>(u)); }, &got);

    // Strings longer than any small-string buffer, so that a string not freed shows as a leak.
    const std::string path(40, 'p'), error(50, 'e');
    ASSERT_EQ(run("core.sendEvent(core.EVENT_TYPE_LOAD_FAILED, '" + path + "', '" + error + "', 7)"), "");
    EXPECT_EQ(got.loadFailed.path, path);
    EXPECT_EQ(got.loadFailed.error, error);
    EXPECT_EQ(got.loadFailed.zero, 7);

    ASSERT_EQ(run("core.sendEvent(core.EVENT_TYPE_PAUSE_GAME, 1, 2)"), "");
    EXPECT_EQ(got.pause.first, 1);
    EXPECT_EQ(got.pause.second, 2);

    // Sent by number instead of by name; it arrives only because the generic event's constant has
    // this same value.
    ASSERT_EQ(run("core.sendEvent(-70, 'generic text that is rather long, too')"), "");
    EXPECT_EQ(got.generic.text, "generic text that is rather long, too");
    EXPECT_EQ(got.count, 3);
}

// An empty signature gives a record of 0 bytes, yet the receiver still gets a pointer that is not
// null. Surplus arguments such as 'ignored' are dropped without an error.
TEST_F(LuaFilters, EventsWithoutFieldsGetAnEmptyRecord) {
    Capture got;
    auto count = [](int32_t, void* d, void* u) {
        auto* c = static_cast<Capture*>(u);
        ++c->count;
        c->data = d;
        return false;
    };
    addEventCallback(EVENT_TYPE_SAVE_GAME, count, &got);
    addEventCallback(EVENT_TYPE_RESUME_GAME, count, &got);
    ASSERT_EQ(run("core.sendEvent(core.EVENT_TYPE_SAVE_GAME)"), "");
    ASSERT_EQ(run("core.sendEvent(core.EVENT_TYPE_RESUME_GAME, 'ignored')"), "");
    EXPECT_EQ(got.count, 2);
    EXPECT_NE(got.data, nullptr);
    // The table hands out the base type; the cast is needed to ask for the record size.
    auto* save = static_cast<SimpleLuaEventFilter*>(findFilter(EVENT_TYPE_SAVE_GAME));
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->dataSize(), 0u);
}

struct SendErrorCase {
    const char* call;
    const char* error;
};

TEST_F(LuaFilters, BadSendsRaiseErrorsAndSendNothing) {
    Capture got;
    // Listens on the wildcard id, so any event that slipped out would be counted, whatever its
    // type.
    addEventCallback(
        0, [](int32_t, void*, void* u) { return ++static_cast<Capture*>(u)->count, false; }, &got);
    // Argument numbers in the messages count the event id as #1, so field n of the record is
    // argument n + 1: 'seven' is the third field and is reported as #4.
    const SendErrorCase cases[] = {
        {"core.sendEvent(4242)", "ERROR: Unable to send event 4242. Unknown type!"},
        {"core.sendEvent(-50, 'prefs has no filter here')", "ERROR: Unable to send event -50. Unknown type!"},
        {"core.sendEvent('x')", "bad argument #1 to 'sendEvent' (number expected, got string)"},
        {"core.sendEvent(-60, 1)", "bad argument #3 to 'sendEvent' (number expected, got no value)"},
        // The first string is already built when the third argument is refused: it must be freed.
        {"core.sendEvent(-51, string.rep('a', 64), string.rep('b', 64), 'seven')",
         "bad argument #4 to 'sendEvent' (number expected, got string)"},
        {"core.sendEvent(-51, string.rep('a', 64), {})", "bad argument #3 to 'sendEvent' (string expected, got table)"},
    };
    for (const SendErrorCase& c : cases) {
        // The whole text can be compared because Lua adds no script position to an error raised
        // directly inside a C function.
        EXPECT_EQ(run(c.call), c.error) << c.call;
    }
    EXPECT_EQ(got.count, 0);
}

TEST_F(LuaFilters, ARecordIsPushedAsOneValuePerLetter) {
    SimpleLuaEventFilter filter(202, "iiisfi");
    ASSERT_TRUE(filter.registerFilter());
    EXPECT_EQ(filter.dataSize(), sizeof(TableRecord));
    TableRecord record{4, -20, 300, "booth", 1.5f, 6};

    // The returned count must equal the number of values left on the stack, as a handler call
    // relies on it.
    EXPECT_EQ(findFilter(202)->pushArguments(L, 202, &record), 6);
    ASSERT_EQ(lua_gettop(L), 6);
    // Each call pops the top value, so the names are taken in reverse order of the signature, last
    // field first.
    lua_setglobal(L, "seats");
    lua_setglobal(L, "scale");
    lua_setglobal(L, "name");
    lua_setglobal(L, "y");
    lua_setglobal(L, "x");
    lua_setglobal(L, "id");
    // Types are checked separately because joining with ".." would show the number 4 and the
    // string "4" alike.
    EXPECT_EQ(eval("type(id) .. type(x) .. type(y) .. type(name) .. type(scale) .. type(seats)"),
              "numbernumbernumberstringnumbernumber");
    EXPECT_EQ(eval("id .. ',' .. x .. ',' .. y .. ',' .. name .. ',' .. scale .. ',' .. seats"),
              "4,-20,300,booth,1.5,6");
}

TEST_F(LuaFilters, ScriptArgumentsBuildTheRecordACxxReceiverExpects) {
    SimpleLuaEventFilter filter(202, "iiisfi");
    SimpleLuaEventFilter wide(203, "udfs");
    ASSERT_TRUE(filter.registerFilter());
    ASSERT_TRUE(wide.registerFilter());
    TableRecord seen{};
    addEventCallback(
        202,
        [](int32_t, void* d, void* u) { return *static_cast<TableRecord*>(u) = *static_cast<TableRecord*>(d), false; },
        &seen);
    // Mixes alignments on purpose: the double after a 4-byte integer and the string after a float
    // may both need padding, which the assertion below compares with the filter's figure.
    struct Wide {
        uint32_t u;
        double d;
        float f;
        std::string s;
    } wideSeen{};
    static_assert(sizeof(Wide) == luaRecordSize("udfs"));
    addEventCallback(
        203, [](int32_t, void* d, void* u) { return *static_cast<Wide*>(u) = *static_cast<Wide*>(d), false; },
        &wideSeen);

    ASSERT_EQ(run("core.sendEvent(202, 4, -20, 300, 'booth', 1.5, 6)"), "");
    EXPECT_EQ(seen.id, 4);
    EXPECT_EQ(seen.x, -20);
    EXPECT_EQ(seen.y, 300);
    EXPECT_EQ(seen.name, "booth");
    EXPECT_EQ(seen.scale, 1.5f);
    EXPECT_EQ(seen.seats, 6);

    // "u" keeps the low 32 bits of the number; -1 becomes 0xFFFFFFFF.
    ASSERT_EQ(run("core.sendEvent(203, -1, 0.1, 0.1, 'w')"), "");
    EXPECT_EQ(wideSeen.u, 0xFFFFFFFFu);
    // Passing the value through a float on the way would lose digits and fail here, while the next
    // field is expected to be rounded to float.
    EXPECT_EQ(wideSeen.d, 0.1);
    EXPECT_EQ(wideSeen.f, 0.1f);
    EXPECT_EQ(wideSeen.s, "w");
    struct Case {
        const char* number;
        uint32_t bits;
    };
    // The fraction is cut off first and then the low 32 bits are kept: 2^32 + 5 gives 5, 7.9 gives
    // 7, and -2.5 becomes -2, which is 0xFFFFFFFE. 1e300 is a multiple of 2^32 and leaves 0; NaN
    // gives 0 as well.
    for (const Case& c : {Case{"4294967296 + 5", 5u}, Case{"7.9", 7u}, Case{"-2.5", 0xFFFFFFFEu}, Case{"2^40 + 3", 3u},
                          Case{"1e300", 0u}, Case{"0/0", 0u}}) {
        ASSERT_EQ(run(std::string("core.sendEvent(203, ") + c.number + ", 0, 0, '')"), "");
        EXPECT_EQ(wideSeen.u, c.bits) << c.number;
    }
}

// A letter that is no field type takes no space and pushes nothing, and the count says so (a
// handler call passes exactly that many values); such a filter is refused at registration.
TEST_F(LuaFilters, UnknownLettersPushNothingAndAreRefusedAtRegistration) {
    SimpleLuaEventFilter filter(300, "ixi");
    // Two integers of 4 bytes; the 'x' between them adds nothing, so the second is read right
    // behind the first.
    EXPECT_EQ(filter.dataSize(), 8u);
    int32_t record[2] = {10, 20};
    EXPECT_EQ(filter.pushArguments(L, 300, record), 2);
    EXPECT_EQ(lua_gettop(L), 2);
    EXPECT_EQ(lua_tointeger(L, 1), 10);
    EXPECT_EQ(lua_tointeger(L, 2), 20);

    // Has to exist before the registration, whose message it captures.
    ZemTest::LogCapture log;
    EXPECT_FALSE(filter.registerFilter());
    EXPECT_FALSE(filter.registered());
    EXPECT_EQ(findFilter(300), nullptr);
    EXPECT_TRUE(log.contains("Error: Event filter 300 refused: 'x' in its signature \"ixi\" is not a field type"));
    // The same check applies when the signature is supplied later: the valid 's' does not save the
    // '?' behind it.
    SimpleLuaEventFilter other;
    EXPECT_FALSE(other.configureAndRegister(301, "s?"));
    EXPECT_EQ(findFilter(301), nullptr);
}

TEST_F(LuaFilters, TheTableHoldsOneFilterPerId) {
    SimpleLuaEventFilter first(500, "s");
    SimpleLuaEventFilter second(500, "i");
    EXPECT_TRUE(first.registerFilter());
    EXPECT_TRUE(first.registerFilter());  // idempotent
    // The id is taken, so the newcomer is refused and the earlier filter stays in place.
    EXPECT_FALSE(second.registerFilter());
    EXPECT_FALSE(second.registered());
    EXPECT_EQ(findFilter(500), &first);

    // Once registered, configureAndRegister changes nothing.
    EXPECT_TRUE(first.configureAndRegister(501, "ii"));
    // The call returned true, yet id and signature are the old ones: true means that the filter is
    // registered, not that the new settings were taken.
    EXPECT_EQ(first.eventId(), 500);
    EXPECT_STREQ(first.signature(), "s");

    first.unregisterFilter();
    EXPECT_EQ(findFilter(500), nullptr);
    // The refused filter was never registered, so it can still be given a new signature; "ii"
    // makes its record 8 bytes instead of 4.
    EXPECT_TRUE(second.configureAndRegister(500, "ii"));
    EXPECT_EQ(second.dataSize(), 8u);
    EXPECT_EQ(findFilter(500), &second);
    {
        SimpleLuaEventFilter scoped;
        EXPECT_TRUE(scoped.configureAndRegister(502, ""));
        EXPECT_EQ(findFilter(502), &scoped);
    }
    EXPECT_EQ(findFilter(502), nullptr);  // a destroyed filter leaves the table
}

TEST_F(LuaFilters, ClearingTheTableLetsLibrariesRegisterAgain) {
    ASSERT_NE(findFilter(EVENT_TYPE_LOAD_FAILED), nullptr);
    clearLuaEventFilters();
    for (int32_t id : {-51, -60, -61, -62, -70}) EXPECT_EQ(findFilter(id), nullptr) << id;
    // Creating a second state makes the libraries register their filters again. The fixture's own
    // state stays open meanwhile, and this one is closed by the test.
    lua_State* again = createLuaState();
    for (int32_t id : {-51, -60, -61, -62, -70}) EXPECT_NE(findFilter(id), nullptr) << id;
    lua_close(again);
}

// A Lua error raised inside a binding unwinds the C++ frames between it and the protected call:
// the objects alive there are destroyed (the sanitizer build proves nothing leaks).
TEST_F(LuaFilters, ErrorsRaisedInBindingsDestroyLiveObjects) {
    // Static because the destructor of a local struct cannot use the function's ordinary locals.
    static int destroyed = 0;
    struct Tracked {
        std::string text = std::string(100, 't');
        std::vector<int> values = std::vector<int>(100, 1);
        ~Tracked() { ++destroyed; }
    };
    lua_register(L, "raises", [](lua_State* s) -> int {
        Tracked alive;
        // Does not return. The object above is destroyed only because the error travels as a C++
        // exception; a longjmp would skip its destructor.
        return luaL_error(s, "raised with %d live bytes", static_cast<int>(alive.text.size()));
    });
    lua_register(L, "throwsEngine", [](lua_State* s) -> int {
        // Turns the engine's exception into a Lua error, so that the script's protected call
        // receives it as text.
        return LuaArgs::guarded(s, [&]() -> int {
            Tracked alive;
            OGRE_EXCEPT(Ogre::Exception::ERR_ITEM_NOT_FOUND, "no element " + alive.text.substr(0, 3), "test");
        });
    });
    // The static keeps its value when the test is repeated in one process.
    destroyed = 0;
    EXPECT_EQ(run("raises()"), "raised with 100 live bytes");
    EXPECT_EQ(destroyed, 1);
    const std::string engine = run("throwsEngine()");
    // Searches for a part of the text, since Ogre puts its own details around the description.
    EXPECT_NE(engine.find("no element ttt"), std::string::npos) << engine;
    EXPECT_EQ(destroyed, 2);
}

}  // namespace
