#include "platform/crash_report.h"

namespace Zem::Platform {

CrashText::CrashText(char* buffer, size_t capacity) : buffer_(buffer), capacity_(capacity) {
    if (capacity_ > 0) buffer_[0] = '\0';
}

CrashText& CrashText::add(const char* text, size_t size) {
    if (!text || capacity_ == 0) return *this;
    for (size_t i = 0; i < size && size_ + 1 < capacity_; ++i) buffer_[size_++] = text[i];
    buffer_[size_] = '\0';
    return *this;
}

CrashText& CrashText::add(const char* text) {
    size_t size = 0;
    if (text)
        while (text[size]) ++size;
    return add(text, size);
}

CrashText& CrashText::padded(uint64_t value, int width) {
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0 && n < 24);
    while (n < width && n < 24) digits[n++] = '0';
    char ordered[24];
    for (int i = 0; i < n; ++i) ordered[i] = digits[n - 1 - i];
    return add(ordered, static_cast<size_t>(n));
}

CrashText& CrashText::number(int64_t value) {
    if (value < 0) {
        add("-");
        return padded(static_cast<uint64_t>(-(value + 1)) + 1, 1);
    }
    return padded(static_cast<uint64_t>(value), 1);
}

CrashText& CrashText::hex(uintptr_t value) {
    char digits[2 + 2 * sizeof value] = {'0', 'x'};
    int n = 2;
    bool started = false;
    for (int shift = 8 * static_cast<int>(sizeof value) - 4; shift >= 0; shift -= 4) {
        const unsigned digit = (value >> shift) & 0xF;
        if (digit == 0 && !started && shift > 0) continue;
        started = true;
        digits[n++] = "0123456789abcdef"[digit];
    }
    return add(digits, static_cast<size_t>(n));
}

CrashTime crashTimeOf(int64_t seconds) {
    // Days since 1970 to a civil date in the proleptic Gregorian calendar (eras of 400 years).
    int64_t days = seconds / 86400;
    int64_t rest = seconds % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    CrashTime t;
    t.day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    t.month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    t.year = static_cast<int>(yearOfEra + era * 400 + (t.month <= 2 ? 1 : 0));
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest % 3600 / 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

void crashFileName(CrashText& out, const CrashTime& t, int64_t pid) {
    out.add("crash-").padded(static_cast<uint64_t>(t.year), 4).padded(static_cast<uint64_t>(t.month), 2);
    out.padded(static_cast<uint64_t>(t.day), 2).add("-").padded(static_cast<uint64_t>(t.hour), 2);
    out.padded(static_cast<uint64_t>(t.minute), 2).padded(static_cast<uint64_t>(t.second), 2);
    out.add("-").number(pid).add(".txt");
}

void crashReportHead(CrashText& out, const CrashReportHead& h) {
    const CrashTime& t = h.time;
    out.add("Crash report\nTime: ").padded(static_cast<uint64_t>(t.year), 4).add("-");
    out.padded(static_cast<uint64_t>(t.month), 2).add("-").padded(static_cast<uint64_t>(t.day), 2).add(" ");
    out.padded(static_cast<uint64_t>(t.hour), 2).add(":").padded(static_cast<uint64_t>(t.minute), 2).add(":");
    out.padded(static_cast<uint64_t>(t.second), 2);
    out.add("\nSignal: ");
    if (h.signalInHex)
        out.hex(static_cast<uint32_t>(h.signal));
    else
        out.number(h.signal);
    out.add(" ").add(h.signalName);
    out.add("\nWhat: ").add(h.what);
    out.add("\nAddress: ").hex(reinterpret_cast<uintptr_t>(h.address));
    out.add("\nBuild number: ").number(h.buildNumber);
    out.add("\n\nComment (recent log lines):\n").add(h.comment);
}

}  // namespace Zem::Platform
