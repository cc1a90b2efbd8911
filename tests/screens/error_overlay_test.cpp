// Wrapping the overlay's text to the view.
#include "screens/error_overlay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Zem;

namespace {

Utf32 u(const std::string& ascii) { return Utf32(ascii.begin(), ascii.end()); }

std::vector<std::string> wrapped(const std::string& text, float width) {
    std::vector<std::string> out;
    // Every character one unit wide, "W" two.
    for (const Utf32& line : wrapText(u(text), width, [](uint32_t c) { return c == 'W' ? 2.0f : 1.0f; })) {
        // Narrowing back to char loses nothing only because the inputs are ASCII; u() does no
        // UTF-8 decoding either.
        out.emplace_back(line.begin(), line.end());
    }
    return out;
}

TEST(WrapText, LinesBreakBetweenWordsAtLineFeedsAndInsideOverlongWords) {
    // In "WWW x" at width 4, two Ws use up the 4 units, then the third W, the space and x make 2 +
    // 1 + 1 = 4 on the next line. A tab becomes two spaces of indentation that are kept, while a
    // run of spaces between words shrinks to one. Empty text still gives one empty line.
    const struct {
        const char* text;
        float width;
        std::vector<std::string> lines;
    } cases[] = {
        {"one two three", 7, {"one two", "three"}},
        {"one two three", 13, {"one two three"}},
        {"a\nb\n\nc", 10, {"a", "b", "", "c"}},
        {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
        {"WWW x", 4, {"WW", "W x"}},
        {"\t[C]: in function 'error'", 12, {"  [C]: in", "function", "'error'"}},
        {"x  y", 10, {"x y"}},
        {"", 5, {""}},
        {"a\r\nb", 5, {"a", "b"}},
    };
    for (const auto& c : cases) EXPECT_EQ(wrapped(c.text, c.width), c.lines) << c.text;
}

TEST(WrapText, NoLineIsWiderThanTheView) {
    const std::string traceback =
        "./scripts/level.lua:120: attempt to index field 'tables' (a nil value)\nstack traceback:\n"
        "\t./scripts/level.lua:120: in function 'seatGuest'\n\t./scripts/level.lua:88: in function <x>";
    // The 24-character path word must be split at 9 and 17 but fits at 40. Comparing size() with
    // the width holds only while the text has no "W".
    for (const float width : {9.0f, 17.0f, 40.0f}) {
        for (const std::string& line : wrapped(traceback, width)) EXPECT_LE(line.size(), width) << line;
    }
}

}  // namespace
