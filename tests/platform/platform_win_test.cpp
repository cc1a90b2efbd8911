// The Windows side of the platform layer: UTF-8 paths reaching the wide-character API intact,
// known folders, atomic replacement, the crash guard with its minidump, keys and window messages.
#include <windows.h>
// After windows.h, which they need.
#include <dbghelp.h>
#include <shlobj.h>
#include <wtsapi32.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/crash_guard.h"
#include "platform/file_system.h"
#include "platform/key_map.h"
#include "platform/shell_native.h"
#include "platform/system.h"
#include "platform/utf16_win.h"
#include "platform/window.h"
#include "platform/window_messages_win.h"

using namespace Zem::Platform;

namespace {

// "Grüße", a CJK word and an emoji outside the basic plane (a surrogate pair in UTF-16).
const std::string kUnicodeName =
    "Gr\xC3\xBC\xC3\x9F"
    "e-\xE6\x97\xA5\xE6\x9C\xAC-\xF0\x9F\x8D\xB2";
// The same name as kUnicodeName in UTF-16, 11 code units against 19 UTF-8 bytes, since the emoji
// takes two units here and four bytes there. The two constants must change together, because the
// tests compare one with the conversion of the other.
const std::wstring kUnicodeWide = L"Gr\u00FC\u00DFe-\u65E5\u672C-\U0001F372";

// A fresh folder below the system's temporary folder, made with the wide API itself and removed
// with everything in it.
class WinTempDir {
public:
    WinTempDir() {
        wchar_t base[MAX_PATH];
        GetTempPathW(MAX_PATH, base);
        static int counter = 0;
        // The process id keeps test processes running side by side apart, the counter keeps apart
        // the folders made within one process. GetTempPathW gives a path that ends in a backslash,
        // so no separator is added before "zem-".
        wide_ = std::wstring(base) + L"zem-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                std::to_wstring(++counter) + L"-" + kUnicodeWide;
        // CreateDirectoryW fails on a folder that already exists, so success also means that the
        // folder is new and empty. When this throws, the destructor does not run and nothing is
        // deleted.
        if (!CreateDirectoryW(wide_.c_str(), nullptr)) throw std::runtime_error("no temporary folder");
    }
    // Errors are ignored here. Files below the folder should be closed by then, since Windows
    // refuses to delete a file that is open without delete sharing.
    ~WinTempDir() { removeTree(wide_); }
    // A copy would delete the same tree a second time, possibly while the other object still uses
    // it.
    WinTempDir(const WinTempDir&) = delete;
    WinTempDir& operator=(const WinTempDir&) = delete;

    const std::wstring& wide() const { return wide_; }
    // The form that the functions under test take: UTF-8 with forward slashes. Tests append
    // "/name" to it, but L"\\name" to wide().
    std::string path() const { return utf8Path(wide_.c_str()); }

private:
    // Empties the folder depth first, then removes it, because RemoveDirectoryW refuses a folder
    // that still has entries.
    static void removeTree(const std::wstring& folder) {
        WIN32_FIND_DATAW entry{};
        const HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &entry);
        if (find != INVALID_HANDLE_VALUE) {
            do {
                const std::wstring name = entry.cFileName;
                // Following "." or ".." would recurse into the same folder again or climb out of
                // it. In a do-while loop, continue goes to the condition, so the next entry is
                // still fetched.
                if (name == L"." || name == L"..") continue;
                const std::wstring full = folder + L"\\" + name;
                if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                    removeTree(full);
                } else {
                    // DeleteFileW refuses a read-only file, so the attribute is cleared first.
                    SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
                    DeleteFileW(full.c_str());
                }
            } while (FindNextFileW(find, &entry));
            // The search handle keeps the folder in use, so it is closed before RemoveDirectoryW.
            FindClose(find);
        }
        RemoveDirectoryW(folder.c_str());
    }

    std::wstring wide_;
};

// A file that is missing or cannot be opened reads as an empty string. The shell test polls with
// this until another process has written its file.
std::string readWide(const std::wstring& path) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream closes at the end of the function, so the bytes are written and the file is free
// again when the caller goes on.
void writeWide(const std::wstring& path, const std::string& bytes) {
    std::ofstream out(std::filesystem::path(path), std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A set, because the order in which a folder lists its entries is not fixed. "." and ".." are
// kept, so the expected sets name them too.
std::set<std::string> namesIn(const std::string& folder) {
    std::set<std::string> names;
    enumerateFolder(folder, [&](const FolderEntry& entry) { names.insert(entry.name); });
    return names;
}

TEST(WinText, Utf8AndUtf16RoundTripIncludingSurrogatePairs) {
    EXPECT_EQ(widen(kUnicodeName), kUnicodeWide);
    EXPECT_EQ(narrow(kUnicodeWide), kUnicodeName);
    EXPECT_EQ(widen(""), L"");
    EXPECT_EQ(narrow(L""), "");
    // Bytes that are no UTF-8 become the replacement character instead of vanishing.
    EXPECT_EQ(widen("a\xFF"
                    "b"),
              L"a\uFFFDb");
    // widePath also turns the slashes into backslashes, and utf8Path below turns them back, so a
    // path changes both its encoding and its separators on the way.
    EXPECT_EQ(widePath("C:/Users/" + kUnicodeName + "/x.txt"), L"C:\\Users\\" + kUnicodeWide + L"\\x.txt");
    EXPECT_EQ(utf8Path(L"C:\\Users\\x"), "C:/Users/x");
}

TEST(WinFileSystem, UnicodeNamesReachTheDiskAsTheyAre) {
    WinTempDir dir;
    const std::string nested = dir.path() + "/" + kUnicodeName + "/deeper";
    // Two levels are missing at this point, the Unicode folder and "deeper" inside it, so one call
    // has to make both.
    ASSERT_TRUE(createFolders(nested));
    EXPECT_TRUE(createFolders(nested));  // an existing folder counts as created
    EXPECT_TRUE(isFolder(nested));
    // The folder really carries the Unicode name, not its bytes read in the ANSI code page.
    const std::wstring wideNested = dir.wide() + L"\\" + kUnicodeWide + L"\\deeper";
    // Asked of the system directly, so that a mistake made both in creating and in looking up a
    // name cannot hide itself.
    const DWORD attributes = GetFileAttributesW(wideNested.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, so without this check a missing folder would pass
    // the directory test on the next line.
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);

    const std::string file = nested + "/" + kUnicodeName + ".txt";
    std::FILE* out = openFile(file, "wb");
    ASSERT_NE(out, nullptr);
    std::fputs("soup", out);
    std::fclose(out);
    // Written through the UTF-8 path and read back through the wide one, which proves that both
    // name the same file.
    EXPECT_EQ(readWide(wideNested + L"\\" + kUnicodeWide + L".txt"), "soup");
    EXPECT_TRUE(isFile(file));
    EXPECT_FALSE(isFolder(file));
    EXPECT_FALSE(isFile(nested));

    std::ifstream in(nativePath(file), std::ios::binary);
    std::string read;
    in >> read;
    EXPECT_EQ(read, "soup");
    // The stream's handle does not share deletion, so deleteFile below would fail while it is
    // open.
    in.close();

    EXPECT_EQ(namesIn(nested), (std::set<std::string>{".", "..", kUnicodeName + ".txt"}));
    EXPECT_EQ(namesIn(dir.path() + "/" + kUnicodeName), (std::set<std::string>{".", "..", "deeper"}));

    EXPECT_TRUE(deleteFile(file));
    EXPECT_FALSE(isFile(file));
    // Deleting a file that is already gone counts as a failure, unlike creating a folder that
    // already exists.
    EXPECT_FALSE(deleteFile(file));
    EXPECT_FALSE(enumerateFolder(dir.path() + "/missing", [](const FolderEntry&) {}));
}

TEST(WinFileSystem, CreatingFailsBelowAFile) {
    WinTempDir dir;
    // "plate" is a file, so the folder "plate/sub" can have no parent.
    writeWide(dir.wide() + L"\\plate", "x");
    EXPECT_FALSE(createFolders(dir.path() + "/plate/sub"));
    EXPECT_FALSE(createFolders(""));
}

TEST(WinFileSystem, StatusGivesSizeAndModificationTime) {
    WinTempDir dir;
    const std::wstring wide = dir.wide() + L"\\menu.txt";
    writeWide(wide, "twelve bytes");
    // 2000-01-01 00:00:00 UTC, 946684800 s after 1970.
    const HANDLE file = CreateFileW(wide.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // The third field is the day of the week and the fourth the day of the month, so this is
    // Saturday, 1 January. SystemTimeToFileTime ignores the weekday.
    SYSTEMTIME when{2000, 1, 6, 1, 0, 0, 0, 0};
    FILETIME stamp{};
    SystemTimeToFileTime(&when, &stamp);
    // Sets just the last write time; the two null pointers leave the creation and access times
    // alone. A FILETIME counts 100 ns steps from 1601, while the status is expected in seconds
    // from 1970, so the check below covers the conversion too.
    ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, &stamp));
    // The handle was opened with share mode 0, which shuts out other opens for reading or writing,
    // so it is closed before the status is asked for.
    CloseHandle(file);

    const FileStatus status = fileStatus(dir.path() + "/menu.txt");
    EXPECT_TRUE(status.exists);
    EXPECT_TRUE(status.isRegularFile);
    EXPECT_FALSE(status.isFolder);
    EXPECT_EQ(status.size, 12);
    EXPECT_EQ(status.modified, 946684800);

    const FileStatus folder = fileStatus(dir.path());
    EXPECT_TRUE(folder.isFolder);
    EXPECT_FALSE(folder.isRegularFile);
    EXPECT_FALSE(fileStatus(dir.path() + "/none").exists);
}

TEST(WinFileSystem, CurrentDirectoryIsUtf8WithForwardSlashes) {
    WinTempDir dir;
    wchar_t previous[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, previous);
    ASSERT_TRUE(SetCurrentDirectoryW(dir.wide().c_str()));
    const std::string current = currentDirectory();
    // Put back before the checks and before dir is destroyed: the directory belongs to the whole
    // process, and Windows does not remove a folder that is some process's current directory.
    SetCurrentDirectoryW(previous);
    EXPECT_EQ(current, dir.path());
    EXPECT_EQ(current.find('\\'), std::string::npos);
}

TEST(WinKnownFolders, AreExistingFoldersWithForwardSlashes) {
    const std::string local = localAppDataFolder();
    const std::string documents = documentsFolder();
    for (const std::string& folder : {local, documents}) {
        SCOPED_TRACE(folder);
        ASSERT_FALSE(folder.empty());
        EXPECT_TRUE(isFolder(folder));
        EXPECT_EQ(folder.find('\\'), std::string::npos);
    }
    // Tells apart two lookups that would otherwise both pass while giving the same folder.
    EXPECT_NE(local, documents);
    // The user's own folders, not the machine-wide ones.
    PWSTR common = nullptr;
    ASSERT_TRUE(SUCCEEDED(SHGetKnownFolderPath(FOLDERID_ProgramData, 0, nullptr, &common)));
    EXPECT_NE(local, utf8Path(common));
    // SHGetKnownFolderPath allocates the string and leaves it to the caller to free.
    CoTaskMemFree(common);
}

TEST(WinAtomicFile, ReplacesWholeAndLeavesNoTemporaryFile) {
    WinTempDir dir;
    const std::string target = dir.path() + "/" + kUnicodeName + ".sav";
    // The first call meets no target and has to create it; the second replaces it with longer
    // content, and the third with none at all.
    ASSERT_TRUE(replaceFile(target, "first", 5));
    ASSERT_TRUE(replaceFile(target, "second save", 11));
    EXPECT_EQ(readWide(dir.wide() + L"\\" + kUnicodeWide + L".sav"), "second save");
    ASSERT_TRUE(replaceFile(target, "", 0));
    EXPECT_EQ(readWide(dir.wide() + L"\\" + kUnicodeWide + L".sav"), "");
    // The listing is compared whole, so a leftover temporary file of whatever name would show up
    // as an extra entry.
    EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{".", "..", kUnicodeName + ".sav"}));
}

TEST(WinAtomicFile, AFailedReplaceKeepsTheOldTargetAndCleansUp) {
    WinTempDir dir;
    // A folder cannot be replaced by a file; nor can a file in a folder that does not exist be made.
    ASSERT_TRUE(CreateDirectoryW((dir.wide() + L"\\slot").c_str(), nullptr));
    EXPECT_FALSE(replaceFile(dir.path() + "/slot", "data", 4));
    EXPECT_TRUE(isFolder(dir.path() + "/slot"));
    EXPECT_FALSE(replaceFile(dir.path() + "/missing/slot", "data", 4));
    // A path that ends in a slash has no file name to write to.
    EXPECT_FALSE(replaceFile(dir.path() + "/", "data", 4));
    EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{".", "..", "slot"}));
}

TEST(WinAtomicFile, StaleTemporaryFilesGoYoungOnesStay) {
    WinTempDir dir;
    // Both temporary names have the same form, so age alone separates them, while "prefs.txt" has
    // to stay because it lacks that form.
    const std::wstring stale = dir.wide() + L"\\.prefs.txt.a1b2c3.unsaved";
    writeWide(stale, "left by a kill");
    writeWide(dir.wide() + L"\\.prefs.txt.z9y8x7.unsaved", "being written");
    writeWide(dir.wide() + L"\\prefs.txt", "kept");
    const HANDLE file = CreateFileW(stale.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    // A FILETIME is two 32-bit halves. Joining them in a 64-bit number lets the subtraction borrow
    // from the high half.
    ULARGE_INTEGER t{};
    t.LowPart = now.dwLowDateTime;
    t.HighPart = now.dwHighDateTime;
    // One second is 10,000,000 steps of 100 ns, so an hour is 36,000,000,000, more than 32 bits
    // hold; hence the ULL factors.
    t.QuadPart -= 3600ULL * 10000000ULL;  // an hour ago
    FILETIME old{t.LowPart, t.HighPart};
    ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, &old));
    CloseHandle(file);

    // The file set back by an hour is past the limit of 60, the one written a moment ago is not.
    // The names come back without their folder.
    EXPECT_EQ(removeStaleTemporaryFiles(dir.path(), 60), std::vector<std::string>{".prefs.txt.a1b2c3.unsaved"});
    EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{".", "..", ".prefs.txt.z9y8x7.unsaved", "prefs.txt"}));
}

// Crash guard: structured exceptions reach the unhandled-exception filter, which runs the handler
// and makes the guarded call return -1.
int gSeenCode = 0;
void* gSeenAddress = nullptr;
std::string gSeenWhat;
bool gSeenOnGuardedThread = false;
std::string gReport;

// Copies what the tests look at into globals, because the handler is a plain function without a
// context argument and the checks run after runGuarded has returned.
void recordCrash(const CrashInfo& info) {
    gSeenCode = info.signal;
    gSeenAddress = info.address;
    gSeenWhat = info.what;
    gSeenOnGuardedThread = info.onGuardedThread;
}

// Also keeps the path of the report, which the report test opens afterwards.
void reportCrash(const CrashInfo& info) {
    recordCrash(info);
    gReport = info.report;
}
const char* kComment = "line one\nline two\n";
const char* comment() { return kComment; }

// Address 0x10 lies in the lowest page, which Windows leaves unmapped, and differs from null, so a
// test can tell a reported address from an unset one. Volatile keeps the store from being
// optimised away.
int invalidWrite() {
    *reinterpret_cast<volatile int*>(static_cast<uintptr_t>(0x10)) = 1;
    return 7;
}
// On x86 this executes an undefined instruction, which Windows raises as
// EXCEPTION_ILLEGAL_INSTRUCTION.
int trap() { __builtin_trap(); }
int abortNow() { std::abort(); }
int divideByZero() {
    // Volatile hides the zero from the compiler, so the division is really carried out at run
    // time.
    volatile int zero = 0;
    return 7 / zero;
}
void serve() { throw std::runtime_error("kitchen on fire"); }
// An exception that leaves a noexcept function calls std::terminate, which by default aborts. That
// is why this case expects SIGABRT rather than a C++ exception code.
int uncaught() noexcept {
    serve();
    return 0;
}
int fine() { return 7; }

// One way to crash: the code is a structured exception code for faults of the processor and
// SIGABRT where the C runtime aborts.
struct GuardCase {
    const char* name;
    int (*body)();
    int code;
};

class WinCrashGuard : public ::testing::TestWithParam<GuardCase> {};

TEST_P(WinCrashGuard, FaultRunsTheHandlerOnTheGuardedThreadAndGivesMinusOne) {
    // Cleared first, so that values left by the case before cannot satisfy the checks.
    gSeenCode = 0;
    gSeenOnGuardedThread = false;
    EXPECT_EQ(runGuarded(GetParam().body, recordCrash), -1);
    // A code such as 0xC0000005 is negative as an int; compared as unsigned, a failure prints it
    // as a positive number.
    EXPECT_EQ(static_cast<unsigned>(gSeenCode), static_cast<unsigned>(GetParam().code));
    EXPECT_TRUE(gSeenOnGuardedThread);
}

// The last argument names each case in the test's output. The test framework accepts just letters,
// digits and underscores there, which the names in the table keep to.
INSTANTIATE_TEST_SUITE_P(
    Cases, WinCrashGuard,
    ::testing::Values(GuardCase{"access_violation", invalidWrite, static_cast<int>(EXCEPTION_ACCESS_VIOLATION)},
                      GuardCase{"trap", trap, static_cast<int>(EXCEPTION_ILLEGAL_INSTRUCTION)},
                      GuardCase{"divide_by_zero", divideByZero, static_cast<int>(EXCEPTION_INT_DIVIDE_BY_ZERO)},
                      GuardCase{"abort", abortNow, SIGABRT}, GuardCase{"uncaught", uncaught, SIGABRT}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WinCrashGuardRun, TellsTheInvalidAddressAndTheExceptionText) {
    runGuarded(invalidWrite, recordCrash);
    EXPECT_EQ(gSeenAddress, reinterpret_cast<void*>(0x10));
    EXPECT_NE(gSeenWhat.find("EXCEPTION_ACCESS_VIOLATION"), std::string::npos) << gSeenWhat;
    runGuarded(uncaught, recordCrash);
    EXPECT_NE(gSeenWhat.find("kitchen on fire"), std::string::npos) << gSeenWhat;
}

TEST(WinCrashGuardRun, NormalRunGivesTheResultAndCanRunAgain) {
    EXPECT_EQ(runGuarded(fine, recordCrash), 7);
    // The crash sits between two normal runs to show that it leaves the guard usable.
    EXPECT_EQ(runGuarded(invalidWrite, recordCrash), -1);
    EXPECT_EQ(runGuarded(fine, recordCrash), 7);
    // This ties the test to a run without a debugger.
    EXPECT_FALSE(isDebuggerAttached());
}

// The streams of a minidump file by type.
struct MiniDump {
    std::string bytes;
    // Gives the bytes of the first stream of this type that lies within the file, or an empty
    // string when there is none or the file is cut short. Positions in a minidump are offsets from
    // its start, so they index bytes directly.
    std::string stream(ULONG32 type) const {
        if (bytes.size() < sizeof(MINIDUMP_HEADER)) return {};
        MINIDUMP_HEADER header;
        // Copied out rather than cast, because the bytes of a string need not be aligned for the
        // structure.
        std::memcpy(&header, bytes.data(), sizeof header);
        for (ULONG32 i = 0; i < header.NumberOfStreams; ++i) {
            MINIDUMP_DIRECTORY entry;
            // Directory entries lie one after another, 12 bytes apiece: with the directory at
            // offset 32, entry 2 starts at 32 + 2 * 12 = 56.
            const size_t at = header.StreamDirectoryRva + i * sizeof entry;
            if (at + sizeof entry > bytes.size()) return {};
            std::memcpy(&entry, bytes.data() + at, sizeof entry);
            if (entry.StreamType == type && entry.Location.Rva + entry.Location.DataSize <= bytes.size())
                return bytes.substr(entry.Location.Rva, entry.Location.DataSize);
        }
        return {};
    }
};

TEST(WinCrashReport, ReportAndMinidumpWithTheRecentLogLinesAsComment) {
    WinTempDir dir;
    // The folder "crashes" does not exist yet, so the crash path has to make it as well.
    setCrashReportFolder(dir.path() + "/crashes");
    const uint32_t build = 2015;
    setCrashReportSources(&build, comment);
    gReport.clear();
    EXPECT_EQ(runGuarded(invalidWrite, reportCrash), -1);
    // Reset before the first ASSERT, which could leave the test early. The sources hold the
    // address of the local build, and the folder is deleted with dir, so neither may remain set
    // for later tests.
    setCrashReportFolder("");
    setCrashReportSources(nullptr, nullptr);
    ASSERT_FALSE(gReport.empty());

    std::FILE* in = openFile(gReport, "rb");
    ASSERT_NE(in, nullptr);
    // Only the first 8192 bytes of the report are looked at; the resize then cuts the buffer to
    // what was read.
    std::string text(8192, '\0');
    text.resize(std::fread(text.data(), 1, text.size(), in));
    std::fclose(in);
    EXPECT_NE(text.find("Signal: 0xc0000005 EXCEPTION_ACCESS_VIOLATION"), std::string::npos) << text;
    EXPECT_NE(text.find("Build number: 2015"), std::string::npos);
    EXPECT_NE(text.find("line one\nline two\n"), std::string::npos);
    EXPECT_NE(text.find("Backtrace:\n"), std::string::npos);
    EXPECT_NE(text.find(".exe+0x"), std::string::npos) << text;

    // The dump lies beside the report under the same name: the four characters ".txt" are replaced
    // by ".dmp".
    const std::string dumpPath = gReport.substr(0, gReport.size() - 4) + ".dmp";
    EXPECT_NE(text.find("Minidump: " + dumpPath), std::string::npos) << text;
    std::FILE* dumpFile = openFile(dumpPath, "rb");
    ASSERT_NE(dumpFile, nullptr);
    MiniDump dump;
    char chunk[65536];
    // Reads chunks until fread gives 0, since a dump can be larger than one chunk.
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, dumpFile)) > 0;) dump.bytes.append(chunk, n);
    std::fclose(dumpFile);
    ASSERT_GE(dump.bytes.size(), 4u);
    EXPECT_EQ(dump.bytes.substr(0, 4), "MDMP");
    // The length is given because the string would otherwise end before the zero: two lines of 9
    // characters and the terminator make 19.
    EXPECT_EQ(dump.stream(CommentStreamA), std::string("line one\nline two\n", 19));  // with its zero byte
    const std::string exception = dump.stream(ExceptionStream);
    ASSERT_GE(exception.size(), sizeof(MINIDUMP_EXCEPTION_STREAM));
    MINIDUMP_EXCEPTION_STREAM record;
    std::memcpy(&record, exception.data(), sizeof record);
    EXPECT_EQ(record.ExceptionRecord.ExceptionCode, EXCEPTION_ACCESS_VIOLATION);
}

TEST(WinCrashReport, WithoutAFolderNothingIsWritten) {
    setCrashReportFolder("");
    // EXPECT_STREQ tells an empty string from a null pointer, so this also demands that the result
    // is not null.
    EXPECT_STREQ(writeCrashReport(CrashInfo{}, 0, "x"), "");
}

// The orderly part of the crash path hangs: the watchdog ends the process with 255 within its
// limit, and the report was written before. A death test runs in a new process, which makes its
// own folder. (gtest's expressions on Windows: '.' stops at a line's end, "\\s" crosses it.)
void hangInHandler(const CrashInfo&) { WaitForSingleObject(CreateEventW(nullptr, TRUE, FALSE, nullptr), INFINITE); }
// The fault happens on another thread while the guarded thread waits for that thread for ever, so it
// never comes to take over.
int faultOnAnotherThreadAndWait() {
    const HANDLE thread = CreateThread(
        nullptr, 0, [](void*) -> DWORD { return static_cast<DWORD>(invalidWrite()); }, nullptr, 0, nullptr);
    WaitForSingleObject(thread, INFINITE);
    return 0;
}
// A fault on another thread, taken over at the guarded thread's next look (as between frames).
int faultOnAnotherThreadAndTakeOver() {
    CreateThread(
        nullptr, 0, [](void*) -> DWORD { return static_cast<DWORD>(invalidWrite()); }, nullptr, 0, nullptr);
    // The loop has no way out of its own, so the process has to be ended from within
    // takeOverPendingCrash or by the watchdog.
    for (;;) {
        Sleep(10);
        takeOverPendingCrash();
    }
}
void takeOverAndShowTheMessage(const CrashInfo& info) {
    std::fprintf(stderr, "taken over: %s; on the guarded thread %d\n", info.what, info.onGuardedThread ? 1 : 0);
    std::fflush(stderr);
    // Has to come before the long sleep, because it tells the crash path that a message is now
    // waiting for the user.
    crashMessageShowing();
    // One second longer than the watchdog's limit, 6000 ms for a limit of 5 s. A watchdog that
    // still counted would end the process before "message closed" is printed.
    Sleep(static_cast<DWORD>(kCrashWatchdogSeconds * 1000 + 1000));  // the player reads the message
    std::fprintf(stderr, "message closed\n");
    std::fflush(stderr);
}

TEST(WinCrashWatchdog, EndsAHangOnTheGuardedThreadAfterTheReport) {
    WinTempDir dir;
    setCrashReportFolder(dir.path() + "/crashes");
    // The pattern wants the report's line directly before the fatal one, which proves the order:
    // written first, ended afterwards.
    EXPECT_EXIT(runGuarded(invalidWrite, hangInHandler), ::testing::ExitedWithCode(kCrashExitStatus),
                "report .*crash-.*txt\\sFatal: the crash path did not finish within 5 s");
    setCrashReportFolder("");
}

TEST(WinCrashWatchdog, EndsAFaultOnAnotherThreadThatIsNeverTakenOver) {
    EXPECT_EXIT(runGuarded(faultOnAnotherThreadAndWait, recordCrash), ::testing::ExitedWithCode(kCrashExitStatus),
                "Fatal: the main thread did not take over the crash");
}

// The take-over runs on the guarded thread, and the message it shows is not cut by the watchdog.
TEST(WinCrashWatchdog, AFaultOnAnotherThreadIsTakenOverAndTheMessageWaits) {
    // Set outside EXPECT_EXIT, yet it holds in the new process too, since that runs the test from
    // its start. The "guarded thread 0" expected below tells where the fault happened, not where
    // this handler runs.
    setCrashTakeOver(takeOverAndShowTheMessage);
    EXPECT_EXIT(runGuarded(faultOnAnotherThreadAndTakeOver, recordCrash), ::testing::ExitedWithCode(kCrashExitStatus),
                "taken over: EXCEPTION_ACCESS_VIOLATION.*guarded thread 0\\smessage closed");
    setCrashTakeOver(nullptr);
}

// The layout decides the characters (a US layout under the test runner).
TEST(WinKeys, TheKeyboardLayoutMapsKeysAndCharacters) {
    EXPECT_EQ(characterFromVirtualKey('A'), 'A');
    EXPECT_EQ(characterFromVirtualKey('7'), '7');
    EXPECT_EQ(characterFromVirtualKey(VK_SPACE), ' ');
    EXPECT_EQ(characterFromVirtualKey(VK_OEM_1), ';');
    // Keys that give no character, such as modifiers and function keys, map to 0.
    EXPECT_EQ(characterFromVirtualKey(VK_SHIFT), 0);
    EXPECT_EQ(characterFromVirtualKey(VK_F5), 0);
    EXPECT_EQ(characterFromVirtualKey(0), 0);
    EXPECT_EQ(virtualKeyFromCharacter(27), VK_ESCAPE);  // not Ctrl+[
    EXPECT_EQ(virtualKeyFromCharacter(13), VK_RETURN);
    EXPECT_EQ(virtualKeyFromCharacter(' '), VK_SPACE);
    // Virtual keys of letters have the codes of the capitals, so 'a' (97) gives 'A' (65).
    EXPECT_EQ(virtualKeyFromCharacter('a'), 'A');
    EXPECT_EQ(virtualKeyFromCharacter(';'), VK_OEM_1);
    EXPECT_EQ(virtualKeyFromCharacter(0x2603), 0);  // a snowman has no key
}

TEST(WinKeys, HeldKeysAreSeenAtOnce) {
    INPUT press{};
    press.type = INPUT_KEYBOARD;
    // Hardly any keyboard has an F13 key, so the press does not disturb other programs or mix with
    // real typing.
    press.ki.wVk = VK_F13;
    INPUT release = press;
    release.ki.dwFlags = KEYEVENTF_KEYUP;
    if (SendInput(1, &press, sizeof press) != 1) GTEST_SKIP() << "no input desktop";
    // No message loop runs between the press and this check, so the state cannot come from handled
    // key messages. EXPECT rather than ASSERT, so that the key is released even when the check
    // fails.
    EXPECT_TRUE(isVirtualKeyDown(VK_F13));
    SendInput(1, &release, sizeof release);
    EXPECT_FALSE(isVirtualKeyDown(VK_F13));
}

// The user's setting, changed for the test and put back.
TEST(WinMouse, TheSwappedButtonsSettingIsSeen) {
    // SwapMouseButton returns the setting from before the call, so this line both changes and
    // remembers it.
    const bool before = SwapMouseButton(TRUE) != FALSE;
    const bool swapped = mouseButtonsSwapped();
    SwapMouseButton(FALSE);
    const bool unswapped = mouseButtonsSwapped();
    // Restored before the checks, so a failure cannot leave the user's buttons swapped.
    SwapMouseButton(before ? TRUE : FALSE);
    EXPECT_TRUE(swapped);
    EXPECT_FALSE(unswapped);
}

TEST(WinWindowMessages, ActivationMoveLoopAndSessionMessagesBecomeEvents) {
    // For a message that is not translated, the columns after "translated" are mere filler. The
    // minimised case carries 1 in the high word, making wParam 0x10001, so the activation state
    // has to be taken from the low word alone.
    const struct {
        const char* name;
        unsigned message;
        uintptr_t wParam;
        bool translated;
        WindowEvent::Type type;
        bool click;
        int session;
    } cases[] = {
        {"inactive", WM_ACTIVATE, WA_INACTIVE, true, WindowEvent::FocusLost, false, 0},
        {"active", WM_ACTIVATE, WA_ACTIVE, true, WindowEvent::FocusGained, false, 0},
        {"active while minimised", WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 1), true, WindowEvent::FocusGained, false, 0},
        {"click active", WM_ACTIVATE, WA_CLICKACTIVE, true, WindowEvent::FocusGained, true, 0},
        {"end of move loop", WM_EXITSIZEMOVE, 0, true, WindowEvent::MoveSizeEnded, false, 0},
        {"locked", WM_WTSSESSION_CHANGE, WTS_SESSION_LOCK, true, WindowEvent::SessionChange, false, 7},
        {"unlocked", WM_WTSSESSION_CHANGE, WTS_SESSION_UNLOCK, true, WindowEvent::SessionChange, false, 8},
        {"logon", WM_WTSSESSION_CHANGE, WTS_SESSION_LOGON, true, WindowEvent::SessionChange, false, 5},
        {"mouse move", WM_MOUSEMOVE, 0, false, WindowEvent::MouseMove, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WindowEvent event;
        ASSERT_EQ(translateWindowsMessage(c.message, c.wParam, event), c.translated);
        // When the message was not translated, the event's fields carry no meaning to check.
        if (!c.translated) continue;
        EXPECT_EQ(event.type, c.type);
        EXPECT_EQ(event.clickActivation, c.click);
        EXPECT_EQ(event.sessionCode, c.session);
    }
}

TEST(WinSystem, LocalTimeAndLocaleName) {
    const std::time_t now = std::time(nullptr);
    const std::tm local = localTime(now);
    SYSTEMTIME system{};
    GetLocalTime(&system);
    // tm counts years from 1900 and months from 0, SYSTEMTIME gives the calendar year and months
    // from 1.
    EXPECT_EQ(local.tm_year + 1900, system.wYear);
    EXPECT_EQ(local.tm_mon + 1, system.wMonth);
    EXPECT_EQ(processId(), static_cast<int>(GetCurrentProcessId()));
    // The user default locale, as "language-REGION".
    const std::string locale = userLocaleName();
    // An assertion, because the next line reads the first character. A name such as "en-US" passes
    // both checks.
    ASSERT_GE(locale.size(), 2u);
    EXPECT_TRUE(std::islower(static_cast<unsigned char>(locale[0]))) << locale;
}

// openURL's Windows part hands the address to the shell's "open" verb; a handler registered for
// a scheme of the test's own (a command that writes its argument to a file) shows that it arrives
// as one argument.
class UrlHandler {
public:
    explicit UrlHandler(const std::wstring& command) {
        // The classes root itself where that may be written (Wine reads only it), else the user's.
        for (HKEY base : {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER}) {
            // Stored before the attempt, so that after a success they name the key that the
            // destructor has to delete.
            base_ = base;
            key_ = base == HKEY_CLASSES_ROOT ? L"zemtest" : L"Software\\Classes\\zemtest";
            HKEY root = nullptr;
            if (RegCreateKeyExW(base, key_.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &root, nullptr) != ERROR_SUCCESS)
                continue;
            // The presence of a value with this name marks the class as a URL scheme for the
            // shell.
            RegSetValueExW(root, L"URL Protocol", 0, REG_SZ, reinterpret_cast<const BYTE*>(L""), sizeof(wchar_t));
            HKEY open = nullptr;
            RegCreateKeyExW(root, L"shell\\open\\command", 0, nullptr, 0, KEY_WRITE, nullptr, &open, nullptr);
            // A null name sets the key's default value, where the shell looks for the command. The
            // size is in bytes and includes the final zero: 10 characters give 22.
            RegSetValueExW(open, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                           static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
            RegCloseKey(open);
            RegCloseKey(root);
            return;
        }
        throw std::runtime_error("no URL handler could be registered");
    }
    ~UrlHandler() { RegDeleteTreeW(base_, key_.c_str()); }

private:
    HKEY base_ = nullptr;
    std::wstring key_;
};

TEST(WinShell, TheShellOpensTheAddressWithItsRegisteredHandler) {
    WinTempDir dir;
    const std::wstring marker = dir.wide() + L"\\opened.txt";
    // The shell puts the address in place of %1. The marker's path is quoted because the temporary
    // folder may contain spaces.
    auto handler = std::make_unique<UrlHandler>(L"cmd.exe /c echo %1> \"" + marker + L"\"");

    std::string error;
    const bool opened = openWithDefaultHandler("zemtest:table-4", error);
    std::string written;
    // The handler runs as a process of its own and may finish after the call has returned, so the
    // file is polled for up to 200 * 25 ms = 5 s.
    for (int i = 0; i < 200 && written.empty(); ++i) {
        Sleep(25);
        written = readWide(marker);
    }
    // Unregistered before the assertion, so the scheme is gone from the registry during the checks
    // that follow.
    handler.reset();
    ASSERT_TRUE(opened) << error;
    // echo ends its output with a line break, which is cut off; without one, the whole text is
    // compared.
    EXPECT_EQ(written.substr(0, written.find_first_of("\r\n")), "zemtest:table-4");

    EXPECT_FALSE(openWithDefaultHandler("zemnosuchscheme:x", error));
    EXPECT_NE(error.find("Failed to open URL zemnosuchscheme:x"), std::string::npos) << error;
}

}  // namespace
