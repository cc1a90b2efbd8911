// The event lists against what scripts rely on: the filters' signatures, unique ids and names, and
// the scripting reference's tables (the libraries' constants: tests/app/event_constants_test.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "event_rows.h"

namespace ZemTest {
namespace {

using namespace Zem;

TEST(EventList, FiltersKeepTheSignaturesScriptsRelyOn) {
    // Scripts send and receive by these; a change here breaks every content script that uses one.
    const std::string expected =
        "-50:s -51:ssi -60:ii -61: -62: -70:s -200: -201: -202:is -300:i -301:i "
        "100:si 150:iiis 151:i 200:ii 201:isifii 202:iiisfi 203:i 204:i 205:i 206: 207: 208:ss 300:i 302:i "
        "400:ii 401:ii 402:ii 403:ii 404:i 405:i 406:i 407:i 410:iii 411:i 500:s 501:s 600: 601:i 602:i 603:i "
        "604:i 700:iiif 750:ii 801:siiii 803:iii 804:i 805:iii 806:i 807:ii 808: 809:ss 810: 900:i 901:i ";
    // The string follows row order, framework events before game events, so moving a row fails
    // this test as surely as changing a signature. Rows with a null signature are left out, while
    // an empty one still prints its id, as in "-61:".
    std::string actual;
    for (const EventRow& row : allEvents()) {
        if (row.signature) actual += std::to_string(row.id) + ":" + row.signature + " ";
    }
    EXPECT_EQ(actual, expected);
}

TEST(EventList, IdsAndNamesAreUnique) {
    std::vector<int32_t> ids;
    std::vector<std::string> names;
    for (const EventRow& row : allEvents()) {
        ids.push_back(row.id);
        // Names are compared without their library, so two libraries cannot share one either.
        names.push_back(row.name);
    }
    // adjacent_find sees only neighbours, so equal values must first be sorted next to each other.
    std::sort(ids.begin(), ids.end());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
}

TEST(EventList, TheScriptingReferenceListsEveryNamedEventOnce) {
    std::ifstream doc(ZEM_SOURCE_DIR "/docs/scripting.md");
    // Stops here if the file can't be opened; otherwise every listed event would be reported as
    // undocumented.
    ASSERT_TRUE(doc) << "docs/scripting.md";
    // A table row of the reference: | `gui.EVENT_TYPE_FRAME_ENTER` | -1 | ...
    const std::regex row(R"(^\| `(\w+)\.(EVENT_TYPE_\w+)` \| (-?\d+) \|)");
    std::vector<std::string> documented;
    std::smatch match;
    for (std::string line; std::getline(doc, line);) {
        // The sample row above becomes "gui.EVENT_TYPE_FRAME_ENTER=-1", the same form
        // namedEvents() builds.
        if (std::regex_search(line, match, row))
            documented.push_back(match[1].str() + "." + match[2].str() + "=" + match[3].str());
    }
    // set_difference needs both ranges sorted alike; namedEvents() already returns its own sorted.
    std::sort(documented.begin(), documented.end());
    const std::vector<std::string> listed = namedEvents();
    std::vector<std::string> undocumented, unknown;
    // The id is part of the text, so a row with a wrong id turns up in both differences.
    std::set_difference(listed.begin(), listed.end(), documented.begin(), documented.end(),
                        std::back_inserter(undocumented));
    std::set_difference(documented.begin(), documented.end(), listed.begin(), listed.end(),
                        std::back_inserter(unknown));
    // Comparing the printed form makes a failure show the entries themselves; an empty vector
    // prints as "{}".
    EXPECT_EQ(::testing::PrintToString(undocumented), "{}") << "listed but not in the reference";
    EXPECT_EQ(::testing::PrintToString(unknown), "{}") << "in the reference but not listed";
    EXPECT_EQ(documented.size(), listed.size()) << "a row appears twice";
}

}  // namespace
}  // namespace ZemTest
