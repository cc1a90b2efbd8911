#include "platform/crash_guard.h"

#include <execinfo.h>
#include <fcntl.h>
#include <pthread.h>
#include <setjmp.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <vector>

#include "platform/file_system.h"

namespace Zem::Platform {
namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr size_t kAltStackSize = 1 << 20;  // the crash path runs the whole shutdown on it
// How long a faulting thread other than the guarded one waits for the guarded thread to take over
// (it does at its next frame), and then for the take-over to save what it can.
constexpr int kTakeOverWaitMs = 3000;
constexpr int kTakeOverRunMs = 10000;

// Stages of handing a fault on another thread over to the guarded thread.
enum HandOver : int { kNoHandOver, kWaiting, kTakenOver, kShowingMessage };

struct GuardState {
    sigjmp_buf jump;
    CrashHandler handler = nullptr;
    pthread_t thread{};
    bool armed = false;
    volatile sig_atomic_t crashing = 0;
    struct sigaction previous[5];
    std::terminate_handler previousTerminate = nullptr;
    char what[512] = {};
    std::string folder;
    CrashHandler takeOver = nullptr;
    std::atomic<int> handOver{kNoHandOver};
    CrashInfo pending;
    char pendingWhat[512] = {};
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

void disarm() {
    GuardState& g = guard();
    if (!g.armed) return;
    for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i) sigaction(kSignals[i], &g.previous[i], nullptr);
    std::set_terminate(g.previousTerminate);
    g.armed = false;
}

void sleepMs(int ms) {
    timespec pause{ms / 1000, (ms % 1000) * 1000000L};
    while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
}

// The faulting thread is not the guarded one: park it until the guarded thread has taken over and
// ended the process, or end it here when that does not happen in time. Never returns.
[[noreturn]] void handOverToGuardedThread(const CrashInfo& info) {
    GuardState& g = guard();
    g.pending = info;
    std::snprintf(g.pendingWhat, sizeof g.pendingWhat, "%s", info.what ? info.what : "");
    g.pending.what = g.pendingWhat;
    g.handOver.store(kWaiting);
    int waited = 0;
    for (;;) {
        sleepMs(10);
        const int stage = g.handOver.load();
        if (stage == kShowingMessage) continue;
        waited += 10;
        if (stage == kWaiting && waited >= kTakeOverWaitMs) {
            writeText(STDERR_FILENO,
                      "Fatal: the main thread did not take over the crash; ending with the report only\n");
            _exit(255);
        }
        if (waited >= kTakeOverWaitMs + kTakeOverRunMs) {
            writeText(STDERR_FILENO, "Fatal: the main thread did not finish the crash shutdown in time\n");
            _exit(255);
        }
    }
}

[[noreturn]] void crash(int sig, const char* what, void* address) {
    GuardState& g = guard();
    if (g.crashing) {
        // A second fault while handling the first: nothing more can be trusted.
        writeText(STDERR_FILENO, "Fatal: a fault happened while handling a crash\n");
        _exit(255);
    }
    g.crashing = 1;
    CrashInfo info;
    info.signal = sig;
    info.what = what;
    info.address = address;
    info.onGuardedThread = pthread_equal(pthread_self(), g.thread) != 0;
    if (g.handler) g.handler(info);
    // The jump target lives on the guarded thread's stack; any other thread hands over.
    if (!info.onGuardedThread) handOverToGuardedThread(info);
    disarm();
    siglongjmp(g.jump, 1);
}

void onSignal(int sig, siginfo_t* info, void*) { crash(sig, signalName(sig), info ? info->si_addr : nullptr); }

void onTerminate() {
    GuardState& g = guard();
    std::snprintf(g.what, sizeof g.what, "uncaught exception");
    if (std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& e) {
            std::snprintf(g.what, sizeof g.what, "uncaught exception: %s", e.what());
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
    g.previousTerminate = std::set_terminate(onTerminate);
    g.armed = true;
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
    _exit(255);
}

void crashMessageShowing() {
    int expected = kTakenOver;
    guard().handOver.compare_exchange_strong(expected, kShowingMessage);
}

void setCrashReportFolder(const std::string& folder) { guard().folder = folder; }

std::string writeCrashReport(const CrashInfo& info, uint32_t buildNumber, const std::string& comment) {
    const std::string& folder = guard().folder;
    if (folder.empty() || !createFolders(folder)) return {};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char name[64];
    std::snprintf(name, sizeof name, "/crash-%04d%02d%02d-%02d%02d%02d-%d.txt", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(getpid()));
    const std::string path = folder + name;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return {};
    char text[1024];
    std::snprintf(text, sizeof text,
                  "Crash report\nTime: %04d-%02d-%02d %02d:%02d:%02d\nSignal: %d %s\nWhat: %s\nAddress: %p\n"
                  "Build number: %u\n\nComment (recent log lines):\n",
                  local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  info.signal, signalName(info.signal), info.what ? info.what : "", info.address, buildNumber);
    writeText(fd, text);
    writeAll(fd, comment.data(), comment.size());
    writeText(fd, "\nBacktrace:\n");
    void* frames[64];
    const int count = backtrace(frames, 64);
    backtrace_symbols_fd(frames, count, fd);
    ::close(fd);
    return path;
}

}  // namespace Zem::Platform
