#pragma once
// The guard around the run: faults (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) and uncaught C++
// exceptions are caught, the crash handler runs, and the guarded call returns -1 instead of the
// process dying. Without a guard (a debugger attached) faults reach the debugger.
//
// A fault on another thread (the music thread, say) never runs the shutdown there: that thread may
// hold locks the shutdown takes, and the scripts, screens and game belong to the guarded (main)
// thread. The handler runs on the faulting thread for the report only; the thread then parks and
// the guarded thread takes over at its next takeOverPendingCrash(), which runs the take-over handler
// and ends the process with status 255. When the guarded thread does not come within a few
// seconds, the faulting thread ends the process with status 255 itself (the report alone).
#include <cstdint>
#include <string>

namespace Zem::Platform {

struct CrashInfo {
    int signal = 0;               // the signal (SIGABRT for an uncaught exception); on Windows the exception code
    const char* what = "";        // the signal's name, or the exception's text
    void* address = nullptr;      // the faulting address, when the system reports one
    bool onGuardedThread = true;  // false: the fault happened on another thread
};

using CrashHandler = void (*)(const CrashInfo& info);

// True when a tracer is attached (TracerPid of /proc/self/status is not 0; IsDebuggerPresent on Windows).
bool isDebuggerAttached();

// Runs body; a fault or an uncaught exception inside it runs handler (on the faulting thread, on
// an alternate stack) and then makes runGuarded return -1. A fault inside the handler ends the
// process at once with status 255.
int runGuarded(int (*body)(), CrashHandler handler);

// Runs on the guarded thread after a fault on another thread (see above); the process then ends.
void setCrashTakeOver(CrashHandler takeOver);
// Called by the guarded thread where it holds no locks (between frames): after a fault on another
// thread it runs the take-over handler and ends the process with status 255; otherwise nothing.
void takeOverPendingCrash();
// The take-over is done with everything that could hang and shows the message now, which may wait
// for the player: the faulting thread stops counting down.
void crashMessageShowing();

// Where crash reports go; the folder is created when the first report is written.
void setCrashReportFolder(const std::string& folder);
// Writes a report (time, signal, build number, comment, backtrace) and returns its path, empty
// when it could not be written. Uses only what is safe inside a signal handler, except the
// backtrace, which is prepared when the guard is installed.
std::string writeCrashReport(const CrashInfo& info, uint32_t buildNumber, const std::string& comment);

}  // namespace Zem::Platform
