/*
 * Checks that runGuarded turns a fatal signal inside a body into a handler call and the result -1,
 * and otherwise passes on the body's own result. Small functions each end in a chosen way, and
 * recordCrash copies what it is told into two globals that the tests read afterwards. The report
 * tests call writeCrashReport directly, without a crash, and depend on the folder set just before.
 */
#include "platform/crash_guard.h"

#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>

#include "support/test_support.h"

using namespace Zem::Platform;

namespace {

int gSeenSignal = 0;
std::string gSeenWhat;

// The tests read these globals once runGuarded has returned, so the handler has to run in this
// process; values set in a child would be lost.
void recordCrash(const CrashInfo& info) {
    gSeenSignal = info.signal;
    gSeenWhat = info.what;
}

int segfault() {
    std::raise(SIGSEGV);
    return 7;
}
int trap() { __builtin_trap(); }
int abortNow() { std::abort(); }
void serve() { throw std::runtime_error("kitchen on fire"); }
// Nothing above catches it: the exception ends in std::terminate.
int uncaught() noexcept {
    serve();
    return 0;
}
int fine() { return 7; }

struct GuardCase {
    const char* name;
    int (*body)();
    int signal;
};

class CrashGuard : public ::testing::TestWithParam<GuardCase> {};

TEST_P(CrashGuard, FaultRunsTheHandlerAndGivesMinusOne) {
    // Cleared so that the signal of an earlier case cannot satisfy the check.
    gSeenSignal = 0;
    EXPECT_EQ(runGuarded(GetParam().body, recordCrash), -1);
    EXPECT_EQ(gSeenSignal, GetParam().signal);
}

INSTANTIATE_TEST_SUITE_P(Cases, CrashGuard,
                         ::testing::Values(GuardCase{"segfault", segfault, SIGSEGV}, GuardCase{"trap", trap, SIGILL},
                                           GuardCase{"abort", abortNow, SIGABRT},
                                           GuardCase{"uncaught", uncaught, SIGABRT}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CrashGuardRun, UncaughtExceptionTextReachesTheHandler) {
    runGuarded(uncaught, recordCrash);
    EXPECT_NE(gSeenWhat.find("kitchen on fire"), std::string::npos);
}

TEST(CrashGuardRun, NormalRunGivesTheResultAndCanRunAgain) {
    gSeenSignal = 0;
    EXPECT_EQ(runGuarded(fine, recordCrash), 7);
    // A crash between two normal runs shows that the guard is usable again after it has caught
    // one.
    EXPECT_EQ(runGuarded(segfault, recordCrash), -1);
    EXPECT_EQ(runGuarded(fine, recordCrash), 7);
}

TEST(CrashReport, HoldsSignalBuildCommentAndBacktrace) {
    ZemTest::TempDir dir;
    setCrashReportFolder(dir.file("crashes"));
    CrashInfo info;
    info.signal = SIGSEGV;
    info.what = "SIGSEGV";
    const std::string path = writeCrashReport(info, 2015, "line one\nline two\n");
    ASSERT_FALSE(path.empty());
    const std::string text = ZemTest::readFile(path);
    EXPECT_NE(text.find("Signal: 11"), std::string::npos) << text;
    EXPECT_NE(text.find("Build number: 2015"), std::string::npos);
    EXPECT_NE(text.find("line one\nline two\n"), std::string::npos);
    EXPECT_NE(text.find("Backtrace:\n"), std::string::npos);
    // The heading with its line break is 11 characters, so a size above its position plus 12 means
    // at least two characters follow it.
    EXPECT_GT(text.size(), text.find("Backtrace:\n") + 12);  // at least one frame
    // The folder setting outlasts the test, while the temporary folder does not.
    setCrashReportFolder("");
}

TEST(CrashReport, NoFolderNoReport) {
    setCrashReportFolder("");
    EXPECT_TRUE(writeCrashReport(CrashInfo{}, 0, "x").empty());
}

}  // namespace
