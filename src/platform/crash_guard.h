#pragma once
// The guard around the run: faults (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) and uncaught C++
// exceptions are caught, the crash path runs, and the guarded call returns -1 instead of the
// process dying. Without a guard (a debugger attached) faults reach the debugger.
//
// The crash path, on the faulting thread:
// 1. The watchdog starts (kCrashWatchdogSeconds, crash_report.h): if the path has not reached
//    crashMessageShowing() by then, the process ends with status 255, wherever it hangs.
// 2. The report is written without allocating or taking a lock (the fault may have happened
//    inside the allocator, with its lock held): a path and buffers prepared by
//    setCrashReportFolder(), the comment and build number read from the sources given to
//    setCrashReportSources(), plain system calls.
// 3. On the guarded (main) thread the handler runs: the orderly part (preferences, shutdown,
//    message). A fault on another thread (the music thread, say) never runs it there: that thread
//    may hold locks the shutdown takes, and the scripts, screens and game belong to the guarded
//    thread. The faulting thread parks, and the guarded thread takes over at its next
//    takeOverPendingCrash(), which runs the take-over handler and ends the process with status 255.
#include <cstdint>
#include <string>

#include "platform/crash_report.h"

namespace Zem::Platform {

struct CrashInfo {
    int signal = 0;               // the signal (SIGABRT for an uncaught exception); on Windows the exception code
    const char* what = "";        // the signal's name, or the exception's text
    void* address = nullptr;      // the faulting address, when the system reports one
    bool onGuardedThread = true;  // false: the fault happened on another thread
    const char* report = "";      // the report's path, empty when none could be written
};

using CrashHandler = void (*)(const CrashInfo& info);

// True when a tracer is attached (TracerPid of /proc/self/status is not 0; IsDebuggerPresent on Windows).
bool isDebuggerAttached();

// Runs body; a fault or an uncaught exception inside it runs the crash path above, then makes
// runGuarded return -1 (the watchdog is stopped then). A fault inside the crash path ends the
// process at once with status 255.
int runGuarded(int (*body)(), CrashHandler handler);

// Runs on the guarded thread after a fault on another thread (see above); the process then ends.
void setCrashTakeOver(CrashHandler takeOver);
// Called by the guarded thread where it holds no locks (between frames): after a fault on another
// thread it runs the take-over handler and ends the process with status 255; otherwise nothing.
void takeOverPendingCrash();
// The orderly part is done and the message is shown now, which may wait for the player: the
// watchdog stops.
void crashMessageShowing();

// Where crash reports go (kept in a buffer prepared now); the folder is created by the first
// report. Empty: no reports.
void setCrashReportFolder(const std::string& folder);
// What the report quotes, read while crashing without a lock: the build number (read through the
// pointer, so later changes count) and a function returning the recent log lines (a buffer that
// stays valid and zero-terminated). Either may be null.
void setCrashReportSources(const uint32_t* buildNumber, const char* (*comment)());
// Writes a report (time, signal, build number, comment, backtrace) and returns its path, empty
// when it could not be written. Safe inside a signal handler; the path's buffer is reused by the
// next report.
const char* writeCrashReport(const CrashInfo& info, uint32_t buildNumber, const char* comment);

}  // namespace Zem::Platform
