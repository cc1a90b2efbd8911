#include <windows.h>
// After windows.h, which it needs.
#include <dbghelp.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <cwchar>
#include <exception>

#include "platform/crash_guard.h"
#include "platform/system.h"
#include "platform/utf16_win.h"

namespace Zem::Platform {
namespace {

// The minidump's own allowance on the watchdog: the system's writer reads the whole process (Wine's
// takes about 6 s for the game), which would leave the orderly part no time. The orderly part gets
// its full kCrashWatchdogSeconds after it.
constexpr int kMinidumpSeconds = 30;
// Stack kept back for the filter after a stack overflow, enough for the report.
constexpr ULONG kStackGuarantee = 64 * 1024;
constexpr size_t kPathChars = 4096;

// Stages of handing a fault on another thread over to the guarded thread.
enum HandOver : int { kNoHandOver, kWaiting, kTakenOver };

// Everything the crash path uses is here, made before any fault: the path may run with the heap's
// lock held by the faulting code.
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
    CrashHandler takeOver = nullptr;
    std::atomic<int> handOver{kNoHandOver};
    CrashInfo pending;
    char pendingWhat[512] = {};
    // The exception being handled, for the minidump, and the thread it happened on.
    EXCEPTION_POINTERS* exception = nullptr;
    DWORD exceptionThread = 0;
    // The thread's list of exception frames when the guard was entered (see runGuarded).
    _EXCEPTION_REGISTRATION_RECORD* exceptionList = nullptr;
    // The watchdog: a thread made at the first arm(), woken by start and stop, which ends the
    // process once the deadline (GetTickCount64) passes while running.
    HANDLE watchdogWake = nullptr;
    std::atomic<bool> watchdogRunning{false};
    std::atomic<ULONGLONG> watchdogDeadline{0};
    std::atomic<bool> dumping{false};  // the minidump is being written
    // The report: its folder (as given and for the API), the sources it quotes, its buffers.
    char folder[kPathChars] = {};
    wchar_t wideFolder[kPathChars] = {};
    const uint32_t* buildNumber = nullptr;
    const char* (*comment)() = nullptr;
    wchar_t wideScratch[kPathChars + 64] = {};
    char reportPath[kPathChars + 64] = {};
    char reportText[4096] = {};
    char line[kPathChars + 640] = {};
    wchar_t moduleName[MAX_PATH] = {};
    char moduleText[3 * MAX_PATH] = {};
};

GuardState& guard() {
    static GuardState s;
    return s;
}

void writeAll(HANDLE file, const char* text, size_t size) {
    while (size > 0) {
        DWORD written = 0;
        const DWORD chunk = size > 0x10000 ? 0x10000 : static_cast<DWORD>(size);
        if (!WriteFile(file, text, chunk, &written, nullptr) || written == 0) return;
        text += written;
        size -= written;
    }
}
void writeText(const char* text) { writeStandardError(text, std::strlen(text)); }

[[noreturn]] void endProcess() {
    TerminateProcess(GetCurrentProcess(), kCrashExitStatus);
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

// --- The watchdog. A thread made before any fault (making one, or a timer, while crashing could
// wait on the heap's lock) sleeps until the crash path starts it, then ends the process at the
// deadline unless crashMessageShowing() stopped it first. It ends a hang on any thread.

DWORD WINAPI watchdogThread(void*) {
    GuardState& g = guard();
    for (;;) {
        if (!g.watchdogRunning.load()) {
            WaitForSingleObject(g.watchdogWake, INFINITE);
            continue;
        }
        const ULONGLONG now = GetTickCount64();
        const ULONGLONG deadline = g.watchdogDeadline.load();
        if (now < deadline) {
            WaitForSingleObject(g.watchdogWake, static_cast<DWORD>(deadline - now));
            continue;
        }
        // Stopped, or started again, while this thread looked: look again.
        if (!g.watchdogRunning.load() || GetTickCount64() < g.watchdogDeadline.load()) continue;
        char buffer[160];
        CrashText text(buffer, sizeof buffer);
        if (g.dumping.load())
            text.add("Fatal: the minidump was not written within ").number(kMinidumpSeconds).add(" s; ending\n");
        else if (g.handOver.load() == kWaiting)
            text.add("Fatal: the main thread did not take over the crash; ending with the report only\n");
        else
            text.add("Fatal: the crash path did not finish within ").number(kCrashWatchdogSeconds).add(" s; ending\n");
        writeStandardError(text.text(), text.size());
        endProcess();
    }
}

void startWatchdog() {
    GuardState& g = guard();
    if (!g.watchdogWake) return;
    g.watchdogDeadline.store(GetTickCount64() + static_cast<ULONGLONG>(kCrashWatchdogSeconds) * 1000);
    g.watchdogRunning.store(true);
    SetEvent(g.watchdogWake);
}

// A running watchdog now ends the process `seconds` from now.
void moveWatchdogDeadline(int seconds) {
    GuardState& g = guard();
    if (!g.watchdogWake || !g.watchdogRunning.load()) return;
    g.watchdogDeadline.store(GetTickCount64() + static_cast<ULONGLONG>(seconds) * 1000);
    SetEvent(g.watchdogWake);
}

void stopWatchdog() {
    GuardState& g = guard();
    if (g.watchdogWake && g.watchdogRunning.exchange(false)) SetEvent(g.watchdogWake);
}

void prepareWatchdog() {
    GuardState& g = guard();
    if (g.watchdogWake) return;
    g.watchdogWake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!g.watchdogWake) return;
    const HANDLE thread = CreateThread(nullptr, 64 * 1024, watchdogThread, nullptr, 0, nullptr);
    if (!thread) {
        CloseHandle(g.watchdogWake);
        g.watchdogWake = nullptr;
        return;
    }
    CloseHandle(thread);
}

void disarm() {
    GuardState& g = guard();
    if (!g.armed) return;
    SetUnhandledExceptionFilter(g.previousFilter);
    std::signal(SIGABRT, g.previousAbort ? g.previousAbort : SIG_DFL);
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
    for (;;) Sleep(INFINITE);
}

[[noreturn]] void crash(int code, const char* what, void* address, EXCEPTION_POINTERS* pointers) {
    startWatchdog();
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
    info.report = writeCrashReport(info, g.buildNumber ? *g.buildNumber : 0, g.comment ? g.comment() : "");
    CrashText text(g.line, sizeof g.line);
    text.add("Crash: ").add(what).add("; report ").add(*info.report ? info.report : "not written").add("\n");
    writeStandardError(text.text(), text.size());
    if (!info.onGuardedThread) handOverToGuardedThread(info);
    if (g.handler) g.handler(info);
    stopWatchdog();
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
    crash(SIGABRT, g.what, nullptr, nullptr);
}

void arm(CrashHandler handler) {
    GuardState& g = guard();
    g.handler = handler;
    g.thread = GetCurrentThreadId();
    g.crashing.store(false);
    g.handOver.store(kNoHandOver);
    g.exception = nullptr;
    prepareWatchdog();
    ULONG guarantee = kStackGuarantee;
    SetThreadStackGuarantee(&guarantee);
    // The first stack capture loads what the unwinder needs; do it now rather than while crashing.
    void* frames[4];
    CaptureStackBackTrace(0, 4, frames, nullptr);
    g.previousFilter = SetUnhandledExceptionFilter(onException);
    g.previousAbort = std::signal(SIGABRT, onAbort);
    g.previousTerminate = std::set_terminate(onTerminate);
    g.armed = true;
}

// CreateDirectoryW of every folder on the way to the report folder; what fails shows when the
// report's file cannot be created.
void createFolders() {
    GuardState& g = guard();
    wchar_t* path = g.wideScratch;
    std::wcscpy(path, g.wideFolder);
    for (wchar_t* p = path + 1; *p; ++p) {
        if (*p != L'\\' || p[-1] == L':' || p[-1] == L'\\') continue;
        *p = L'\0';
        CreateDirectoryW(path, nullptr);
        *p = L'\\';
    }
    CreateDirectoryW(path, nullptr);
}

// The wide path of the file `name` (ASCII) in the report folder, in the scratch buffer.
const wchar_t* wideFilePath(const char* name) {
    GuardState& g = guard();
    size_t n = 0;
    const size_t last = sizeof g.wideScratch / sizeof g.wideScratch[0] - 1;
    for (const wchar_t* f = g.wideFolder; *f && n < last; ++f) g.wideScratch[n++] = *f;
    if (n < last) g.wideScratch[n++] = L'\\';
    for (const char* c = name; *c && n < last; ++c) g.wideScratch[n++] = static_cast<wchar_t>(*c);
    g.wideScratch[n] = L'\0';
    return g.wideScratch;
}

// A minidump of the process, with the exception when this thread is handling one and the comment
// as a comment stream; false when it could not be written.
bool writeMiniDump(const wchar_t* path, const char* comment) {
    GuardState& g = guard();
    const HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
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
    stream.BufferSize = static_cast<ULONG>(std::strlen(comment) + 1);
    stream.Buffer = const_cast<char*>(comment);
    MINIDUMP_USER_STREAM_INFORMATION streams{};
    streams.UserStreamCount = 1;
    streams.UserStreamArray = &stream;
    const BOOL written = MiniDumpWriteDump(GetCurrentProcess(), GetCurrentProcessId(), file, MiniDumpNormal,
                                           withException ? &exception : nullptr, &streams, nullptr);
    CloseHandle(file);
    if (!written) DeleteFileW(path);
    return written != FALSE;
}

// The return addresses of the calling thread as module+offset, one per line.
void writeBacktrace(HANDLE out) {
    GuardState& g = guard();
    void* frames[64];
    const USHORT count = CaptureStackBackTrace(0, 64, frames, nullptr);
    for (USHORT i = 0; i < count; ++i) {
        HMODULE module = nullptr;
        g.moduleName[0] = L'?';
        g.moduleName[1] = L'\0';
        if (GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                               static_cast<LPCWSTR>(frames[i]), &module))
            GetModuleFileNameW(module, g.moduleName, MAX_PATH);
        const wchar_t* base = g.moduleName;
        for (const wchar_t* c = g.moduleName; *c; ++c)
            if (*c == L'\\' || *c == L'/') base = c + 1;
        const int size = WideCharToMultiByte(CP_UTF8, 0, base, -1, g.moduleText, sizeof g.moduleText, nullptr, nullptr);
        if (size <= 0) copyText(g.moduleText, sizeof g.moduleText, "?");
        char buffer[3 * MAX_PATH + 32];
        CrashText line(buffer, sizeof buffer);
        line.add(g.moduleText)
            .add("+")
            .hex(reinterpret_cast<uintptr_t>(frames[i]) - reinterpret_cast<uintptr_t>(module));
        line.add("\n");
        writeAll(out, line.text(), line.size());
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

void crashMessageShowing() { stopWatchdog(); }

void setCrashReportFolder(const std::string& folder) {
    GuardState& g = guard();
    // A folder too long for the buffers is no folder: a cut path would put reports elsewhere.
    const std::wstring wide = widePath(folder);
    const bool fits = folder.size() < sizeof g.folder && wide.size() < kPathChars;
    copyText(g.folder, sizeof g.folder, fits ? folder.c_str() : "");
    size_t n = 0;
    if (fits)
        for (; n < wide.size(); ++n) g.wideFolder[n] = wide[n];
    g.wideFolder[n] = L'\0';
}

void setCrashReportSources(const uint32_t* buildNumber, const char* (*comment)()) {
    guard().buildNumber = buildNumber;
    guard().comment = comment;
}

const char* writeCrashReport(const CrashInfo& info, uint32_t buildNumber, const char* comment) {
    GuardState& g = guard();
    g.reportPath[0] = '\0';
    if (!g.folder[0]) return g.reportPath;
    if (!comment) comment = "";
    createFolders();

    SYSTEMTIME now{};
    GetLocalTime(&now);
    CrashReportHead head;
    head.time.year = now.wYear;
    head.time.month = now.wMonth;
    head.time.day = now.wDay;
    head.time.hour = now.wHour;
    head.time.minute = now.wMinute;
    head.time.second = now.wSecond;
    head.signal = info.signal;
    head.signalInHex = info.signal != SIGABRT;
    head.signalName = exceptionName(info.signal);
    head.what = info.what ? info.what : "";
    head.address = info.address;
    head.buildNumber = buildNumber;
    head.comment = comment;
    char name[64];
    CrashText fileName(name, sizeof name);
    crashFileName(fileName, head.time, static_cast<int64_t>(GetCurrentProcessId()));
    CrashText path(g.reportPath, sizeof g.reportPath);
    path.add(g.folder).add("/").add(fileName.text());

    // The report first, so it exists whatever happens in the minidump's writer.
    const HANDLE file =
        CreateFileW(wideFilePath(name), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        g.reportPath[0] = '\0';
        return g.reportPath;
    }
    CrashText text(g.reportText, sizeof g.reportText);
    crashReportHead(text, head);
    writeAll(file, text.text(), text.size());
    writeAll(file, "\nBacktrace:\n", 12);
    writeBacktrace(file);
    FlushFileBuffers(file);

    char dumpName[64];
    CrashText(dumpName, sizeof dumpName).add(name, fileName.size() - 3).add("dmp");  // "crash-....dmp"
    g.dumping.store(true);
    moveWatchdogDeadline(kMinidumpSeconds);
    const bool dumped = writeMiniDump(wideFilePath(dumpName), comment);
    moveWatchdogDeadline(kCrashWatchdogSeconds);
    g.dumping.store(false);
    CrashText dumpLine(g.line, sizeof g.line);
    dumpLine.add("\nMinidump: ");
    if (dumped)
        dumpLine.add(g.folder).add("/").add(dumpName);
    else
        dumpLine.add("not written");
    dumpLine.add("\n");
    writeAll(file, dumpLine.text(), dumpLine.size());
    CloseHandle(file);
    return g.reportPath;
}

}  // namespace Zem::Platform
