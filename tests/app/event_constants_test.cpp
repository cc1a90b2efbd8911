// The libraries' EVENT_TYPE_ constants against the event lists: each library names exactly the
// events its list gives it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/audio_lib.h"
#include "game/client_fixture.h"
#include "game/client_lib.h"
#include "game/event_rows.h"
#include "screens/gui_lib.h"
#include "script/core_lib.h"
#include "script/lua_host.h"
#include "script/preferences_lib.h"
#include "sprites/sprite_lib.h"

namespace ZemTest {
namespace {

using namespace Zem;

using EventConstants = ClientTest;

TEST_F(EventConstants, EachLibraryTableNamesItsEventsAndNoOthers) {
    // Replaces the fixture's state with one that holds the six libraries together. The old one is
    // closed first, as its pointer is about to be overwritten.
    lua_close(L);
    L = createLuaState({&coreLibrary, &preferencesLibrary, &audioLibrary, &guiLibrary, &spriteLibrary, &clientLibrary});
    ASSERT_NE(L, nullptr);
    for (const char* library : {"core", "preferences", "audio", "gui", "sprite", "client"}) {
        const std::string lib = library;
        // Gathers entries such as 'core.NAME=value' from the string keys that begin with the 11
        // characters of EVENT_TYPE_. pairs has no fixed order, hence the sort before comparing.
        ASSERT_EQ(run("found = {} for k, v in pairs(" + lib +
                      ") do if type(k) == 'string' and k:sub(1, 11) == 'EVENT_TYPE_' then "
                      "found[#found + 1] = '" +
                      lib + ".' .. k .. '=' .. v end end table.sort(found)"),
                  "");
        std::string expected;
        // Joins the names with blanks behind one opening quote, because call returns a string in
        // single quotes. A library without events therefore has to give '' below.
        for (const std::string& named : namedEvents(library)) expected += (expected.empty() ? "'" : " ") + named;
        EXPECT_EQ(call("table.concat(found, ' ')"), expected.empty() ? "''" : expected + "'") << library;
    }
}

}  // namespace
}  // namespace ZemTest
