// Input recordings (the text a replay reads back), screenshot names and the fixed frame clock.
#include "app/author_tools.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "base/clock.h"
#include "support/test_support.h"

using namespace Zem;

namespace {

// Events are compared as formatted text, so a field the formatter leaves out goes unchecked: a
// mouse_move line carries two values, and its last two array entries never reach the text.
TEST(Recording, EveryEventReadsBackAsItWasWritten) {
    std::vector<RecordedInput> written(5);
    written[0] = {0, RecordedInput::MouseMove, {300, 200, 0, 0}};
    written[1] = {7, RecordedInput::MouseClick, {300, 200, 1, 0}};
    // Shares frame 7 with the click above: frame numbers may repeat but not go back.
    written[2] = {7, RecordedInput::KeyPress, {97, 65, 0, 0}};
    // The -1 must survive the round trip; a minus sign is refused only in the frame number.
    written[3] = {12, RecordedInput::KeyRelease, {-1, 65, 0, 0}};
    written[4] = {30, RecordedInput::Quit, {0, 0, 0, 0}};
    // The parser has to skip the comment and the blank line, or the count of five below would not
    // match.
    std::string text = "# comment\n\n";
    for (const RecordedInput& input : written) text += formatRecordedInput(input) + "\n";
    EXPECT_EQ(formatRecordedInput(written[1]), "7 mouse_click 300 200 1 0");
    EXPECT_EQ(formatRecordedInput(written[4]), "30 quit");

    std::istringstream in(text);
    std::vector<RecordedInput> read;
    std::string error;
    ASSERT_TRUE(parseRecording(in, read, error)) << error;
    ASSERT_EQ(read.size(), written.size());
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(formatRecordedInput(read[i]), formatRecordedInput(written[i]));
    }
}

TEST(Recording, AFaultyLineIsRefusedWithItsNumber) {
    const struct {
        const char* text;
        // Compared in full, so rewording a parser message means changing it here too.
        const char* error;
    } cases[] = {
        {"1 mouse_move 3 4\nx mouse_move 1 2\n", "line 2: the frame number 'x' is not a count"},
        {"-1 key_press 1 2\n", "line 1: the frame number '-1' is not a count"},
        {"5 mouse_move 1 1\n4 mouse_move 1 1\n", "line 2: frame 4 comes after frame 5"},
        {"1 mouse_wheel 1 2\n", "line 1: unknown event 'mouse_wheel'"},
        {"1 mouse_click 1 2 1\n", "line 1: mouse_click needs 4 whole numbers"},
        {"1 key_release 1 two\n", "line 1: key_release needs 2 whole numbers"},
        {"1 mouse_move 1 2 3\n", "line 1: unexpected '3' at the end"},
        {"1\n", "line 1: unknown event ''"},
        {"9 quit now\n", "line 1: unexpected 'now' at the end"},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.text);
        // Starts with one element, so the emptiness check proves that a failed parse clears the
        // vector, including events accepted before the faulty line.
        std::vector<RecordedInput> read(1);
        std::string error;
        EXPECT_FALSE(parseRecording(in, read, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_TRUE(read.empty()) << c.text;
    }
}

// Input without end (as /dev/zero gives) is refused at once, not read into memory; a frame of
// more events than any player makes is refused, as it would never end.
TEST(Recording, LinesAndFramesAreBounded) {
    struct Zeros : std::streambuf {
        char block[4096] = {};
        // Hands out the same block again whenever it is used up. The returned 0 is an ordinary
        // character, not end of file, so only the parser's own length limit can stop the read.
        int underflow() override {
            setg(block, block, block + sizeof block);
            return 0;
        }
    } zeros;
    std::istream endless(&zeros);
    std::vector<RecordedInput> read;
    std::string error;
    EXPECT_FALSE(parseRecording(endless, read, error));
    EXPECT_EQ(error, "line 1: longer than 200 characters");

    std::string full = "3 mouse_move 1 1\n";
    for (int i = 0; i < 256; ++i) full += "4 mouse_click 10 10 " + std::to_string(i % 2) + " 0\n";
    std::istringstream fits(full);
    EXPECT_TRUE(parseRecording(fits, read, error)) << error;
    EXPECT_EQ(read.size(), 257u);
    std::istringstream crowded(full + "4 mouse_move 2 2\n");
    EXPECT_FALSE(parseRecording(crowded, read, error));
    EXPECT_EQ(error, "line 258: more than 256 events in frame 4");
}

TEST(Screenshots, TheNameCarriesTheTimeAndNeverReplacesAFile) {
    ZemTest::TempDir folder;
    setenv("TZ", "UTC", 1);
    // Makes the C library take up the new TZ; otherwise the expected name would depend on the
    // machine's time zone.
    tzset();
    const long long when = 1767225600 + 3 * 3600 + 4 * 60 + 5;  // 2026-01-01 03:04:05 UTC
    const std::string first = screenshotPath(folder.path(), when);
    EXPECT_EQ(first, folder.path() + "/screenshot-20260101-030405.png");
    // The name must be taken on disk before the second call, which then adds -2 for the same
    // second.
    ZemTest::writeFile(first, "x");
    EXPECT_EQ(screenshotPath(folder.path(), when), folder.path() + "/screenshot-20260101-030405-2.png");
}

TEST(FixedClock, TimeFollowsFramesExactlyAndReturnsToTheTimerWhenSwitchedOff) {
    setFixedFrameDelta(0.05);
    EXPECT_EQ(getTime(), 0.0f);
    // 2000 frames of 0.05 s make 100 s.
    for (int i = 0; i < 2000; ++i) advanceFixedClock();
    EXPECT_EQ(getTime(), 100.0f);  // counted, not summed: no drift
    setFixedFrameDelta(0);
    EXPECT_FALSE(hasFixedFrameDelta());
    advanceFixedClock();
    // The bound assumes the program's timer has run for less than 50 s.
    EXPECT_LT(getTime(), 50.0f);  // the program's timer again, not 100 s of frames
}

}  // namespace
