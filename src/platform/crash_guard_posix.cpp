#include "platform/crash_guard.h"

#include <execinfo.h>
#include <fcntl.h>
#include <pthread.h>
#include <setjmp.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <vector>

namespace Zem::Platform {
namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr size_t kAltStackSize = 1 << 20;  // the crash path runs the whole shutdown on it
constexpr size_t kPathSize = 4096;

// Stages of handing a fault on another thread over to the guarded thread.
enum HandOver : int { kNoHandOver, kWaiting, kTakenOver };

// Everything the crash path uses is here, made before any fault.
struct GuardState {
    sigjmp_buf jump;
    CrashHandler handler = nullptr;
    pthread_t thread{};
    bool armed = false;
    std::atomic<int> crashing{0};
    struct sigaction previous[5];
    struct sigaction previousAlarm;
    std::terminate_handler previousTerminate = nullptr;
    char what[512] = {};
    CrashHandler takeOver = nullptr;
    std::atomic<int> handOver{kNoHandOver};
    CrashInfo pending;
    char pendingWhat[512] = {};
    // The report: its folder, the sources it quotes, and the buffers it is built in.
    char folder[kPathSize] = {};
    long utcOffset = 0;  // seconds east of UTC when the folder was set: no time-zone lookup later
    const uint32_t* buildNumber = nullptr;
    const char* (*comment)() = nullptr;
    char scratch[kPathSize] = {};
    char reportPath[kPathSize + 64] = {};
    char reportText[4096] = {};
};

GuardState& guard() {
    static GuardState s;
    return s;
}

void writeAll(int fd, const char* text, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, text, size);
        if (n <= 0) return;
        text += n;
        size -= static_cast<size_t>(n);
    }
}
void writeText(int fd, const char* text) { writeAll(fd, text, std::strlen(text)); }

const char* signalName(int sig) {
    switch (sig) {
    case SIGSEGV: return "SIGSEGV (invalid memory access)";
    case SIGBUS: return "SIGBUS (bus error)";
    case SIGFPE: return "SIGFPE (arithmetic fault)";
    case SIGILL: return "SIGILL (illegal instruction)";
    case SIGABRT: return "SIGABRT (abort)";
    default: return "unknown signal";
    }
}

// --- The watchdog: alarm() and a SIGALRM handler that only writes and ends, both safe in a signal
// handler. The alarm signal goes to the process, so it ends a hang on any thread; the crashing
// thread unblocks it, so at least one thread takes it (threads of libraries often block it).

void onWatchdog(int) {
    char buffer[160];
    CrashText text(buffer, sizeof buffer);
    if (guard().handOver.load() == kWaiting)
        text.add("Fatal: the main thread did not take over the crash; ending with the report only\n");
    else
        text.add("Fatal: the crash path did not finish within ").number(kCrashWatchdogSeconds).add(" s; ending\n");
    writeAll(STDERR_FILENO, text.text(), text.size());
    _exit(kCrashExitStatus);
}

void startWatchdog() {
    sigset_t alarmOnly;
    sigemptyset(&alarmOnly);
    sigaddset(&alarmOnly, SIGALRM);
    pthread_sigmask(SIG_UNBLOCK, &alarmOnly, nullptr);
    alarm(kCrashWatchdogSeconds);
}

void stopWatchdog() { alarm(0); }

void disarm() {
    GuardState& g = guard();
    if (!g.armed) return;
    for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i) sigaction(kSignals[i], &g.previous[i], nullptr);
    sigaction(SIGALRM, &g.previousAlarm, nullptr);
    std::set_terminate(g.previousTerminate);
    g.armed = false;
}

void copyText(char* to, size_t size, const char* from) { CrashText(to, size).add(from); }

// The faulting thread is not the guarded one: park it until the guarded thread has taken over and
// ended the process, or the watchdog ends it. Never returns.
[[noreturn]] void handOverToGuardedThread(const CrashInfo& info) {
    GuardState& g = guard();
    g.pending = info;
    copyText(g.pendingWhat, sizeof g.pendingWhat, info.what);
    g.pending.what = g.pendingWhat;
    g.handOver.store(kWaiting);
    for (;;) pause();
}

[[noreturn]] void crash(int sig, const char* what, void* address) {
    startWatchdog();
    GuardState& g = guard();
    if (g.crashing.exchange(1) != 0) {
        // A second fault while handling the first: nothing more can be trusted.
        writeText(STDERR_FILENO, "Fatal: a fault happened while handling a crash\n");
        _exit(kCrashExitStatus);
    }
    CrashInfo info;
    info.signal = sig;
    info.what = what;
    info.address = address;
    info.onGuardedThread = pthread_equal(pthread_self(), g.thread) != 0;
    info.report = writeCrashReport(info, g.buildNumber ? *g.buildNumber : 0, g.comment ? g.comment() : "");
    char line[kPathSize + 640];
    CrashText text(line, sizeof line);
    text.add("Crash: ").add(what).add("; report ").add(*info.report ? info.report : "not written").add("\n");
    writeAll(STDERR_FILENO, text.text(), text.size());
    // The jump target lives on the guarded thread's stack; any other thread hands over.
    if (!info.onGuardedThread) handOverToGuardedThread(info);
    if (g.handler) g.handler(info);
    stopWatchdog();
    disarm();
    siglongjmp(g.jump, 1);
}

// The faulting address only for a fault the kernel reports (si_code > 0); a signal sent by
// kill() or raise() carries the sender's process id there.
void onSignal(int sig, siginfo_t* info, void*) {
    crash(sig, signalName(sig), info && info->si_code > 0 ? info->si_addr : nullptr);
}

void onTerminate() {
    startWatchdog();
    GuardState& g = guard();
    copyText(g.what, sizeof g.what, "uncaught exception");
    if (std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& e) {
            CrashText(g.what, sizeof g.what).add("uncaught exception: ").add(e.what());
        } catch (...) {
        }
    }
    crash(SIGABRT, g.what, nullptr);
}

void arm(CrashHandler handler) {
    GuardState& g = guard();
    g.handler = handler;
    g.thread = pthread_self();
    g.crashing = 0;
    g.handOver.store(kNoHandOver);

    static std::vector<char> altStack(kAltStackSize);
    stack_t stack{};
    stack.ss_sp = altStack.data();
    stack.ss_size = altStack.size();
    sigaltstack(&stack, nullptr);

    // The first backtrace() loads the unwinder; do it now rather than inside a signal handler.
    void* frames[4];
    backtrace(frames, 4);

    struct sigaction action {};
    action.sa_sigaction = onSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i) sigaction(kSignals[i], &action, &g.previous[i]);
    struct sigaction watchdog {};
    watchdog.sa_handler = onWatchdog;
    sigemptyset(&watchdog.sa_mask);
    sigaction(SIGALRM, &watchdog, &g.previousAlarm);
    g.previousTerminate = std::set_terminate(onTerminate);
    g.armed = true;
}

// mkdir of every folder on the way; what fails shows when the report's file cannot be opened.
void createFolders(const char* path) {
    GuardState& g = guard();
    CrashText copy(g.scratch, sizeof g.scratch);
    copy.add(path);
    for (char* p = g.scratch + 1; *p; ++p) {
        if (*p != '/') continue;
        *p = '\0';
        ::mkdir(g.scratch, 0755);
        *p = '/';
    }
    ::mkdir(g.scratch, 0755);
}

}  // namespace

bool isDebuggerAttached() {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return false;
    char line[256];
    bool attached = false;
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, "TracerPid:", 10) == 0) {
            attached = std::atoi(line + 10) != 0;
            break;
        }
    }
    std::fclose(f);
    return attached;
}

int runGuarded(int (*body)(), CrashHandler handler) {
    GuardState& g = guard();
    // Restores the signal mask on the jump back, so the caught signal is not left blocked.
    if (sigsetjmp(g.jump, 1) != 0) {
        g.crashing = 0;
        return -1;
    }
    arm(handler);
    const int result = body();
    disarm();
    return result;
}

void setCrashTakeOver(CrashHandler takeOver) { guard().takeOver = takeOver; }

void takeOverPendingCrash() {
    GuardState& g = guard();
    if (g.handOver.load(std::memory_order_relaxed) != kWaiting || !g.armed) return;
    if (pthread_equal(pthread_self(), g.thread) == 0) return;
    int expected = kWaiting;
    if (!g.handOver.compare_exchange_strong(expected, kTakenOver)) return;
    if (g.takeOver) g.takeOver(g.pending);
    _exit(kCrashExitStatus);
}

void crashMessageShowing() { stopWatchdog(); }

void setCrashReportFolder(const std::string& folder) {
    GuardState& g = guard();
    // A folder too long for the buffer is no folder: a cut path would put reports elsewhere.
    copyText(g.folder, sizeof g.folder, folder.size() < sizeof g.folder ? folder.c_str() : "");
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    g.utcOffset = localtime_r(&now, &local) ? local.tm_gmtoff : 0;
}

void setCrashReportSources(const uint32_t* buildNumber, const char* (*comment)()) {
    guard().buildNumber = buildNumber;
    guard().comment = comment;
}

const char* writeCrashReport(const CrashInfo& info, uint32_t buildNumber, const char* comment) {
    GuardState& g = guard();
    g.reportPath[0] = '\0';
    if (!g.folder[0]) return g.reportPath;
    createFolders(g.folder);
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    CrashReportHead head;
    head.time = crashTimeOf(static_cast<int64_t>(now.tv_sec) + g.utcOffset);
    head.signal = info.signal;
    head.signalName = signalName(info.signal);
    head.what = info.what ? info.what : "";
    head.address = info.address;
    head.buildNumber = buildNumber;
    head.comment = comment ? comment : "";
    CrashText path(g.reportPath, sizeof g.reportPath);
    path.add(g.folder).add("/");
    crashFileName(path, head.time, getpid());
    const int fd = ::open(g.reportPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        g.reportPath[0] = '\0';
        return g.reportPath;
    }
    CrashText text(g.reportText, sizeof g.reportText);
    crashReportHead(text, head);
    writeAll(fd, text.text(), text.size());
    writeText(fd, "\nBacktrace:\n");
    void* frames[64];
    const int count = backtrace(frames, 64);
    backtrace_symbols_fd(frames, count, fd);
    ::close(fd);
    return g.reportPath;
}

}  // namespace Zem::Platform
