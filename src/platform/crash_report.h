#pragma once
// The parts of the crash path that do not depend on the operating system: the report's text and
// file name, built in buffers prepared before any fault, and the watchdog's limits. Nothing here
// allocates, locks or calls the C library's formatting: it runs where the heap's own lock may be
// held by the faulting code.
#include <cstddef>
#include <cstdint>

namespace Zem::Platform {

// The whole crash path, from its first line to the message shown to the player, must finish
// within this many seconds, or the watchdog ends the process with kCrashExitStatus. The report
// is written first, so it exists whatever happens after.
constexpr int kCrashWatchdogSeconds = 5;
// The process status of a crash (the run's result -1).
constexpr int kCrashExitStatus = 255;

// Text appended to a fixed buffer, always zero-terminated; what does not fit is cut.
class CrashText {
public:
    CrashText(char* buffer, size_t capacity);
    CrashText& add(const char* text);
    CrashText& add(const char* text, size_t size);
    CrashText& number(int64_t value);
    // At least width digits, zero-padded.
    CrashText& padded(uint64_t value, int width);
    CrashText& hex(uintptr_t value);
    const char* text() const { return buffer_; }
    size_t size() const { return size_; }

private:
    char* buffer_;
    size_t capacity_;
    size_t size_ = 0;
};

struct CrashTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};
// Seconds since 1970 (already moved to the local zone, if wanted) as a calendar time.
CrashTime crashTimeOf(int64_t seconds);

// "crash-YYYYMMDD-HHMMSS-PID.txt"
void crashFileName(CrashText& out, const CrashTime& time, int64_t pid);

// The report's head: time, signal (number and name), what happened, the faulting address, the
// build number, then the comment (the recent log lines). The backtrace follows, written by the
// platform's own means.
struct CrashReportHead {
    CrashTime time;
    int signal = 0;
    bool signalInHex = false;  // an exception code rather than a signal number
    const char* signalName = "";
    const char* what = "";
    const void* address = nullptr;
    uint32_t buildNumber = 0;
    const char* comment = "";
};
void crashReportHead(CrashText& out, const CrashReportHead& head);

}  // namespace Zem::Platform
