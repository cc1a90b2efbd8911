/*
 * Checks a short in-memory text of recent lines and a log file opened by startLogging, with
 * LogCapture listening beside it. Trace messages pass only if their channel is switched on. The
 * channels and the recent lines are process-wide, so the tests that use them clear them before or
 * after use.
 */
#include "base/log.h"

#include <gtest/gtest.h>

#include <thread>

#include "base/command_line.h"
#include "support/test_support.h"

using namespace Zem;

namespace {

TEST(RecentLogLines, KeepsTheNewestWholeLines) {
    clearRecentLogLines();
    for (int i = 0; i < 200; ++i) {
        // Ten characters and the terminator; the log adds a newline, so each entry takes 11.
        char line[11];
        std::snprintf(line, sizeof line, "line%06d", i);
        addRecentLogLine(line);
    }
    std::string recent = recentLogLines();
    // At most 1024 characters are kept and lines leave whole: 93 lines fill 1023, a 94th would
    // need 1034. The oldest number left is therefore 200 - 93 = 107.
    EXPECT_EQ(recent.size(), 93u * 11u);
    EXPECT_EQ(recent.substr(0, 11), "line000107\n");
    EXPECT_EQ(recent.substr(recent.size() - 11), "line000199\n");
}

TEST(RecentLogLines, LongLineKeepsItsFirst1024Characters) {
    clearRecentLogLines();
    addRecentLogLine("short");
    std::string longLine(2000, 'x');
    longLine[1023] = 'y';
    longLine[1024] = 'z';
    addRecentLogLine(longLine);
    std::string recent = recentLogLines();
    // A line that fills the text alone gets no newline: the character at index 1023 is the last
    // one kept, and the z after it is gone.
    ASSERT_EQ(recent.size(), 1024u);
    EXPECT_EQ(recent.back(), 'y');
}

TEST(RecentLogLines, EmptyLineChangesNothingAndFullBufferDropsFromTheFront) {
    clearRecentLogLines();
    addRecentLogLine("");
    EXPECT_EQ(recentLogLines(), "");
    addRecentLogLine(std::string(1000, 'a'));
    addRecentLogLine(std::string(30, 'b'));  // does not fit: the 1000-character line goes
    EXPECT_EQ(recentLogLines(), std::string(30, 'b') + "\n");
}

TEST(Tracing, OptionWithAnEmptyPieceEnablesExactlyTheNamedChannels) {
    clearTracing();
    setCommandLineText("gravelight --trace=ai,,sound");
    addTracingList(getCommandLineOption("trace"));
    EXPECT_TRUE(isTracing("ai"));
    EXPECT_TRUE(isTracing("sound"));
    EXPECT_FALSE(isTracing(""));
    addTracing("ai");
    removeTracing("ai");
    EXPECT_FALSE(isTracing("ai"));  // adding twice left one entry
    clearTracing();
}

TEST(Logging, LinesAreStampedAndTraceRespectsChannels) {
    ZemTest::LogCapture capture;
    ZemTest::TempDir dir;
    std::string path = startLogging(dir.file("app.log"));
    logMessage("hello");
    logFormat("value %d", 7);
    traceMessage("quiet", "not logged");
    addTracing("loud");
    traceFormat("loud", "traced %s", "yes");
    clearTracing();
    // No call ends the logging before the file is read, so each line has to reach the file at the
    // time it is logged.
    std::string text = ZemTest::readFile(path);
    EXPECT_NE(text.find(": hello\n"), std::string::npos);
    EXPECT_NE(text.find(": value 7\n"), std::string::npos);
    EXPECT_NE(text.find(": traced yes\n"), std::string::npos);
    EXPECT_EQ(text.find("not logged"), std::string::npos);
    ASSERT_GE(text.size(), 10u);
    // A line starts with an eight-character time in the shape 00:00:00, then a colon and a blank,
    // so the message begins at index 10.
    EXPECT_EQ(text[2], ':');
    EXPECT_EQ(text[5], ':');
    EXPECT_EQ(text.substr(8, 2), ": ");
    EXPECT_TRUE(capture.contains("value 7"));
}

TEST(Logging, SecondStartEmptiesTheFile) {
    ZemTest::LogCapture capture;
    ZemTest::TempDir dir;
    startLogging(dir.file("app.log"));
    logMessage("first run");
    startLogging(dir.file("app.log"));
    logMessage("second run");
    std::string text = ZemTest::readFile(dir.file("app.log"));
    EXPECT_EQ(text.find("first run"), std::string::npos);
    EXPECT_NE(text.find("second run"), std::string::npos);
}

TEST(Logging, FormattedTextIsCutAt1023Characters) {
    ZemTest::LogCapture capture;
    std::string big(3000, 'q');
    logFormat("%s", big.c_str());
    ASSERT_FALSE(capture.lines().empty());
    EXPECT_EQ(capture.lines().back().size(), 1023u);
}

TEST(Logging, LineFromAnotherThreadArrivesWhole) {
    ZemTest::LogCapture capture;
    ZemTest::TempDir dir;
    startLogging(dir.file("app.log"));
    std::thread other([] {
        for (int i = 0; i < 100; ++i) logFormat("from thread %d", i);
    });
    for (int i = 0; i < 100; ++i) logFormat("from main %d", i);
    other.join();
    std::string text = ZemTest::readFile(dir.file("app.log"));
    // Matching from the end of the stamp to the newline shows that the other thread's text was not
    // mixed into the line.
    EXPECT_NE(text.find(": from thread 99\n"), std::string::npos);
    EXPECT_NE(text.find(": from main 99\n"), std::string::npos);
    EXPECT_EQ(capture.count("from thread 50"), 1u);
}

TEST(Logging, DefaultPathIsBelowTheStateFolder) {
    ZemTest::TempDir dir;
    setenv("XDG_STATE_HOME", dir.path().c_str(), 1);
    EXPECT_EQ(defaultLogPath("FerngroveStudio", "GravelightSupper"),
              dir.path() + "/FerngroveStudio/GravelightSupper/app.log");
    unsetenv("XDG_STATE_HOME");
}

}  // namespace
