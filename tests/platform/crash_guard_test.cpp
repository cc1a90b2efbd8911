/*
 * Runs functions that fault on purpose under runGuarded and checks the result, the handler's data,
 * the report file and the time limit on a hanging crash path. The bodies and handlers are plain
 * functions, so recordCrash passes what it saw to the tests through two globals. The report folder
 * is also shared state: tests that set it clear it again at the end. The watchdog tests end their
 * process, so they run as death tests in a child.
 */
#include "platform/crash_guard.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <csignal>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "support/test_files.h"

using namespace Zem::Platform;

namespace {

int gSeenSignal = 0;
std::string gSeenWhat;

void recordCrash(const CrashInfo& info) {
    gSeenSignal = info.signal;
    gSeenWhat = info.what;
}

// The 7 is what a run would return if the signal did not end the body, so it cannot be mistaken
// for the expected -1.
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
    // Cleared first, so that a signal recorded by an earlier case cannot pass for this one.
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
    // The fault sits between two normal runs to show that the guard works again after it has
    // caught something.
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
    EXPECT_NE(path.find("/crashes/crash-"), std::string::npos) << path;
    ASSERT_FALSE(path.empty());
    const std::string text = ZemTest::readFile(path);
    EXPECT_NE(text.find("Signal: 11"), std::string::npos) << text;
    EXPECT_NE(text.find("Build number: 2015"), std::string::npos);
    EXPECT_NE(text.find("line one\nline two\n"), std::string::npos);
    EXPECT_NE(text.find("Backtrace:\n"), std::string::npos);
    // The heading with its line break is 11 characters long, so this asks for at least two more
    // after it.
    EXPECT_GT(text.size(), text.find("Backtrace:\n") + 12);  // at least one frame
    setCrashReportFolder("");
}

TEST(CrashReport, NoFolderNoReport) {
    setCrashReportFolder("");
    EXPECT_STREQ(writeCrashReport(CrashInfo{}, 0, "x"), "");
}

TEST(CrashReport, BuildsItsTextWithoutTheCLibrary) {
    struct Case {
        int64_t seconds;
        const char* name;  // the file name at that time, process 42
    };
    // The dates are computed by hand, so the cases sit at the edges: one second before 1970, where
    // division must round down, the leap day of 2000, and a time beyond the range of 32-bit signed
    // seconds.
    for (const Case& c :
         {Case{0, "crash-19700101-000000-42.txt"}, Case{-1, "crash-19691231-235959-42.txt"},
          Case{951782400, "crash-20000229-000000-42.txt"}, Case{4102444799, "crash-20991231-235959-42.txt"}}) {
        char buffer[64];
        CrashText name(buffer, sizeof buffer);
        crashFileName(name, crashTimeOf(c.seconds), 42);
        EXPECT_STREQ(name.text(), c.name) << c.seconds;
    }
    char small[8];
    CrashText cut(small, sizeof small);
    // The whole text would be "ab-420x1fmore". The cut falls inside the hex number, and later
    // pieces are dropped without writing past the buffer.
    cut.add("ab").number(-42).hex(0x1f).add("more");
    EXPECT_STREQ(cut.text(), "ab-420x");  // 7 characters and the terminating zero
}

// The orderly part of the crash path hangs (here on a lock its own thread holds, as the heap's lock
// after an abort inside malloc): the watchdog ends the process with 255 within its limit, and the
// report was written before.
pthread_mutex_t heldLock = PTHREAD_MUTEX_INITIALIZER;
void hangInHandler(const CrashInfo&) {
    // The first lock succeeds and the second waits for it on the same thread, so the handler does
    // not return.
    pthread_mutex_lock(&heldLock);
    pthread_mutex_lock(&heldLock);
}
int faultWithTheLockHeld() { return segfault(); }
// The fault happens on another thread while the guarded thread waits for that thread for ever, so it
// never comes to take over.
int faultOnAnotherThreadAndWait() {
    std::thread([] { std::raise(SIGSEGV); }).join();
    return 0;
}

class CrashWatchdog : public ::testing::Test {
protected:
    void SetUp() override { setCrashReportFolder(dir.file("crashes")); }
    void TearDown() override { setCrashReportFolder(""); }
    size_t reports() const {
        // directory_iterator throws on a missing folder, so a folder that was not created counts
        // as no reports.
        if (!std::filesystem::exists(dir.file("crashes"))) return 0;
        const auto files = std::filesystem::directory_iterator(dir.file("crashes"));
        return static_cast<size_t>(std::distance(begin(files), end(files)));
    }
    ZemTest::TempDir dir;
};

TEST_F(CrashWatchdog, EndsAHangOnTheGuardedThread) {
    // The pattern is matched against the child's error output. The report's path comes before the
    // fatal line, which shows that the file was written before the hang. The child writes into
    // this fixture's folder, so the parent can count the file.
    EXPECT_EXIT(runGuarded(faultWithTheLockHeld, hangInHandler), ::testing::ExitedWithCode(kCrashExitStatus),
                "Crash: SIGSEGV .*; report .*/crash-.*Fatal: the crash path did not finish within 5 s");
    EXPECT_EQ(reports(), 1u);
}

TEST_F(CrashWatchdog, EndsAFaultOnAnotherThreadThatIsNeverTakenOver) {
    EXPECT_EXIT(runGuarded(faultOnAnotherThreadAndWait, recordCrash), ::testing::ExitedWithCode(kCrashExitStatus),
                "Fatal: the main thread did not take over the crash");
    // The faulting thread's report has to exist even though the guarded thread stays in join and
    // does not take part.
    EXPECT_EQ(reports(), 1u);
}

}  // namespace
