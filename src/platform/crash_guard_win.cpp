#include <windows.h>
// After windows.h, which it needs.
#include <dbghelp.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>

#include "platform/crash_guard.h"
#include "platform/file_system.h"
#include "platform/system.h"
#include "platform/utf16_win.h"

namespace Zem::Platform {
namespace {

// The process's exit code after a crash: what the guarded call returns, -1.
constexpr UINT kCrashExitCode = static_cast<UINT>(-1);
// How long a faulting thread other than the guarded one waits for the guarded thread to take over
// (it does at its next frame), and then for the take-over to save what it can.
constexpr int kTakeOverWaitMs = 3000;
constexpr int kTakeOverRunMs = 10000;
// Stack kept back for the filter after a stack overflow, enough for the report.
constexpr ULONG kStackGuarantee = 64 * 1024;

enum HandOver : int { kNoHandOver, kWaiting, kTakenOver, kShowingMessage };

struct GuardState {
    void* jump[5] = {};  // __builtin_setjmp's buffer
    CrashHandler handler = nullptr;
    DWORD thread = 0;
    bool armed = false;
    std::atomic<bool> crashing{false};
    LPTOP_LEVEL_EXCEPTION_FILTER previousFilter = nullptr;
    std::terminate_handler previousTerminate = nullptr;
    void (*previousAbort)(int) = nullptr;
    char what[512] = {};
    std::string folder;
    CrashHandler takeOver = nullptr;
    std::atomic<int> handOver{kNoHandOver};
    CrashInfo pending;
    char pendingWhat[512] = {};
    // The exception being handled, for the minidump, and the thread it happened on.
    EXCEPTION_POINTERS* exception = nullptr;
    DWORD exceptionThread = 0;
    // The thread's list of exception frames when the guard was entered (see runGuarded).
    _EXCEPTION_REGISTRATION_RECORD* exceptionList = nullptr;
};

GuardState& guard() {
    static GuardState s;
    return s;
}

void writeText(const char* text) { writeStandardError(text, std::strlen(text)); }

[[noreturn]] void endProcess() {
    TerminateProcess(GetCurrentProcess(), kCrashExitCode);
    for (;;) Sleep(INFINITE);
}

const char* exceptionName(int code) {
    switch (static_cast<DWORD>(code)) {
    case EXCEPTION_ACCESS_VIOLATION: return "EXCEPTION_ACCESS_VIOLATION (invalid memory access)";
    case EXCEPTION_IN_PAGE_ERROR: return "EXCEPTION_IN_PAGE_ERROR (page could not be read)";
    case EXCEPTION_DATATYPE_MISALIGNMENT: return "EXCEPTION_DATATYPE_MISALIGNMENT (misaligned access)";
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED: return "EXCEPTION_ARRAY_BOUNDS_EXCEEDED";
    case EXCEPTION_INT_DIVIDE_BY_ZERO: return "EXCEPTION_INT_DIVIDE_BY_ZERO (arithmetic fault)";
    case EXCEPTION_INT_OVERFLOW: return "EXCEPTION_INT_OVERFLOW (arithmetic fault)";
    case EXCEPTION_FLT_DIVIDE_BY_ZERO: return "EXCEPTION_FLT_DIVIDE_BY_ZERO (arithmetic fault)";
    case EXCEPTION_FLT_INVALID_OPERATION: return "EXCEPTION_FLT_INVALID_OPERATION (arithmetic fault)";
    case EXCEPTION_ILLEGAL_INSTRUCTION: return "EXCEPTION_ILLEGAL_INSTRUCTION (illegal instruction)";
    case EXCEPTION_PRIV_INSTRUCTION: return "EXCEPTION_PRIV_INSTRUCTION (privileged instruction)";
    case EXCEPTION_STACK_OVERFLOW: return "EXCEPTION_STACK_OVERFLOW (stack overflow)";
    case EXCEPTION_BREAKPOINT: return "EXCEPTION_BREAKPOINT";
    default: break;
    }
    if (code == SIGABRT) return "SIGABRT (abort)";
    return "unknown exception";
}

LONG WINAPI onException(EXCEPTION_POINTERS* pointers);
void onAbort(int);
void onTerminate();

void disarm() {
    GuardState& g = guard();
    if (!g.armed) return;
    SetUnhandledExceptionFilter(g.previousFilter);
    std::signal(SIGABRT, g.previousAbort ? g.previousAbort : SIG_DFL);
    std::set_terminate(g.previousTerminate);
    g.armed = false;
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
        Sleep(10);
        const int stage = g.handOver.load();
        if (stage == kShowingMessage) continue;
        waited += 10;
        if (stage == kWaiting && waited >= kTakeOverWaitMs) {
            writeText("Fatal: the main thread did not take over the crash; ending with the report only\n");
            endProcess();
        }
        if (waited >= kTakeOverWaitMs + kTakeOverRunMs) {
            writeText("Fatal: the main thread did not finish the crash shutdown in time\n");
            endProcess();
        }
    }
}

[[noreturn]] void crash(int code, const char* what, void* address, EXCEPTION_POINTERS* pointers) {
    GuardState& g = guard();
    if (g.crashing.exchange(true)) {
        // A second fault while handling the first: nothing more can be trusted.
        writeText("Fatal: a fault happened while handling a crash\n");
        endProcess();
    }
    g.exception = pointers;
    g.exceptionThread = GetCurrentThreadId();
    CrashInfo info;
    info.signal = code;
    info.what = what;
    info.address = address;
    info.onGuardedThread = GetCurrentThreadId() == g.thread;
    if (g.handler) g.handler(info);
    if (!info.onGuardedThread) handOverToGuardedThread(info);
    disarm();
    // Back into runGuarded, leaving the frames of the fault and of the system's dispatch behind.
    __builtin_longjmp(g.jump, 1);
}

LONG WINAPI onException(EXCEPTION_POINTERS* pointers) {
    const EXCEPTION_RECORD* record = pointers ? pointers->ExceptionRecord : nullptr;
    if (!record) return EXCEPTION_CONTINUE_SEARCH;
    const int code = static_cast<int>(record->ExceptionCode);
    void* address = record->ExceptionAddress;
    // An invalid access names the address it tried to reach, as the fault address elsewhere does.
    if ((record->ExceptionCode == EXCEPTION_ACCESS_VIOLATION || record->ExceptionCode == EXCEPTION_IN_PAGE_ERROR) &&
        record->NumberParameters >= 2)
        address = reinterpret_cast<void*>(record->ExceptionInformation[1]);
    crash(code, exceptionName(code), address, pointers);
}

void onAbort(int) { crash(SIGABRT, exceptionName(SIGABRT), nullptr, nullptr); }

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
    crash(SIGABRT, g.what, nullptr, nullptr);
}

void arm(CrashHandler handler) {
    GuardState& g = guard();
    g.handler = handler;
    g.thread = GetCurrentThreadId();
    g.crashing.store(false);
    g.handOver.store(kNoHandOver);
    g.exception = nullptr;
    ULONG guarantee = kStackGuarantee;
    SetThreadStackGuarantee(&guarantee);
    g.previousFilter = SetUnhandledExceptionFilter(onException);
    g.previousAbort = std::signal(SIGABRT, onAbort);
    g.previousTerminate = std::set_terminate(onTerminate);
    g.armed = true;
}

// A minidump of the process, with the exception when this thread is handling one and the comment
// as a comment stream; false when it could not be written.
bool writeMiniDump(const std::string& path, const std::string& comment) {
    GuardState& g = guard();
    const HANDLE file =
        CreateFileW(widePath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    MINIDUMP_EXCEPTION_INFORMATION exception{};
    const bool withException = g.exception && g.exceptionThread == GetCurrentThreadId();
    if (withException) {
        exception.ThreadId = g.exceptionThread;
        exception.ExceptionPointers = g.exception;
        exception.ClientPointers = FALSE;
    }
    MINIDUMP_USER_STREAM stream{};
    stream.Type = CommentStreamA;
    stream.BufferSize = static_cast<ULONG>(comment.size() + 1);
    stream.Buffer = const_cast<char*>(comment.c_str());
    MINIDUMP_USER_STREAM_INFORMATION streams{};
    streams.UserStreamCount = 1;
    streams.UserStreamArray = &stream;
    const BOOL written = MiniDumpWriteDump(GetCurrentProcess(), GetCurrentProcessId(), file, MiniDumpNormal,
                                           withException ? &exception : nullptr, &streams, nullptr);
    CloseHandle(file);
    if (!written) DeleteFileW(widePath(path).c_str());
    return written != FALSE;
}

// The return addresses of the calling thread as module+offset, one per line.
void writeBacktrace(std::FILE* out) {
    void* frames[64];
    const USHORT count = CaptureStackBackTrace(0, 64, frames, nullptr);
    for (USHORT i = 0; i < count; ++i) {
        HMODULE module = nullptr;
        wchar_t name[MAX_PATH] = L"?";
        if (GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                               static_cast<LPCWSTR>(frames[i]), &module))
            GetModuleFileNameW(module, name, MAX_PATH);
        const std::string path = narrow(name);
        const size_t slash = path.find_last_of("\\/");
        std::fprintf(out, "%s+0x%llx\n", (slash == std::string::npos ? path : path.substr(slash + 1)).c_str(),
                     static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(frames[i]) -
                                                     reinterpret_cast<uintptr_t>(module)));
    }
}

}  // namespace

bool isDebuggerAttached() { return IsDebuggerPresent() != FALSE; }

int runGuarded(int (*body)(), CrashHandler handler) {
    GuardState& g = guard();
    NT_TIB* tib = reinterpret_cast<NT_TIB*>(NtCurrentTeb());
    g.exceptionList = tib->ExceptionList;
    if (__builtin_setjmp(g.jump) != 0) {
        // The jump left the system's exception dispatch without unwinding it. Windows itself keeps
        // nothing of it on x64, but Wine keeps frames of the dispatch on the thread's exception
        // list, which would then point into the abandoned stack: take them off.
        tib->ExceptionList = g.exceptionList;
        g.crashing.store(false);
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
    if (GetCurrentThreadId() != g.thread) return;
    int expected = kWaiting;
    if (!g.handOver.compare_exchange_strong(expected, kTakenOver)) return;
    if (g.takeOver) g.takeOver(g.pending);
    endProcess();
}

void crashMessageShowing() {
    int expected = kTakenOver;
    guard().handOver.compare_exchange_strong(expected, kShowingMessage);
}

void setCrashReportFolder(const std::string& folder) { guard().folder = folder; }

std::string writeCrashReport(const CrashInfo& info, uint32_t buildNumber, const std::string& comment) {
    const std::string& folder = guard().folder;
    if (folder.empty() || !createFolders(folder)) return {};
    const std::tm local = localTime(std::time(nullptr));
    char name[64];
    std::snprintf(name, sizeof name, "/crash-%04d%02d%02d-%02d%02d%02d-%d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, processId());
    const std::string path = folder + name + ".txt";
    const std::string dumpPath = folder + name + ".dmp";
    const bool dumped = writeMiniDump(dumpPath, comment);
    std::FILE* out = openFile(path, "wb");
    if (!out) return {};
    std::fprintf(out,
                 "Crash report\nTime: %04d-%02d-%02d %02d:%02d:%02d\nException: 0x%08X %s\nWhat: %s\nAddress: %p\n"
                 "Build number: %u\nMinidump: %s\n\nComment (recent log lines):\n",
                 local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                 static_cast<unsigned>(info.signal), exceptionName(info.signal), info.what ? info.what : "",
                 info.address, buildNumber, dumped ? dumpPath.c_str() : "not written");
    std::fwrite(comment.data(), 1, comment.size(), out);
    std::fputs("\nBacktrace:\n", out);
    writeBacktrace(out);
    std::fclose(out);
    return path;
}

}  // namespace Zem::Platform
