#include "base/log.h"

#include <OGRE/OgreException.h>
#include <OGRE/OgreLog.h>
#include <OGRE/OgreLogManager.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iostream>
#include <mutex>
#include <set>

#include "platform/file_system.h"
#include "platform/system.h"

namespace Zem {
namespace {

// Writes every line of the engine's log "app.log" to the file, with the time of day.
class MyLogger : public Ogre::LogListener {
public:
    explicit MyLogger(std::string path);
    ~MyLogger() override;
    void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel level, bool maskDebug,
                       const Ogre::String& logName, bool& skipThisMessage) override;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

constexpr size_t kRecentCapacity = 1024;

// How long the crash path waits for the log's lock before it goes on without it.
constexpr auto kCrashLockWait = std::chrono::milliseconds(200);

struct LogState {
    std::timed_mutex mutex;  // guards everything below and serialises whole log calls
    std::string recent;
    std::set<std::string> channels;
    std::unique_ptr<Ogre::LogManager> ownedManager;
    std::unique_ptr<MyLogger> logger;

    // A copy of the recent lines the crash path can read without the lock (its holder may be the
    // faulting code): two buffers written under the lock in turn, the finished one published.
    char published[2][kRecentCapacity + 1] = {};
    std::atomic<int> current{0};

    std::atomic<bool> crashing{false};
    std::atomic<bool> lockLost{false};  // the crash path could not get the lock: never wait again
};

LogState& state() {
    static LogState s;
    return s;
}

// The state's lock; while crashing only when it can be had soon (the fault may have happened with
// the lock held, on this thread or another), so the crash path never hangs on it.
std::unique_lock<std::timed_mutex> lockState() {
    LogState& s = state();
    if (!s.crashing.load()) return std::unique_lock<std::timed_mutex>(s.mutex);
    std::unique_lock<std::timed_mutex> lock(s.mutex, std::defer_lock);
    if (s.lockLost.load()) {
        if (!lock.try_lock()) return lock;
    } else if (!lock.try_lock_for(kCrashLockWait)) {
        s.lockLost.store(true);
    }
    return lock;
}

void publishRecent(LogState& s) {
    const int next = 1 - s.current.load(std::memory_order_relaxed);
    const size_t n = std::min(s.recent.size(), kRecentCapacity);
    std::memcpy(s.published[next], s.recent.data(), n);
    s.published[next][n] = '\0';
    s.current.store(next, std::memory_order_release);
}

void addRecentLocked(std::string& recent, const std::string& line) {
    const size_t n = line.size();
    if (n == 0) return;
    if (n >= kRecentCapacity) {
        recent.assign(line, 0, kRecentCapacity);
        return;
    }
    const size_t free = kRecentCapacity - recent.size();
    if (n >= free) {
        size_t cut = std::string::npos;
        for (size_t lf = recent.find('\n'); lf != std::string::npos; lf = recent.find('\n', lf + 1)) {
            if (lf + 1 + free > n) {
                cut = lf + 1;
                break;
            }
        }
        if (cut == std::string::npos) {
            recent.clear();
        } else {
            recent.erase(0, cut);
        }
    }
    recent += line;
    recent += '\n';
}

void addRecent(LogState& s, const std::string& line) {
    addRecentLocked(s.recent, line);
    publishRecent(s);
}

Ogre::Log* findAppLog(Ogre::LogManager& manager) {
    try {
        return manager.getLog("app.log");
    } catch (const Ogre::Exception&) {
        return nullptr;
    }
}

void writeLine(const std::string& text) {
    if (Ogre::LogManager* manager = Ogre::LogManager::getSingletonPtr(); manager && manager->getDefaultLog()) {
        manager->logMessage(text, Ogre::LML_NORMAL);
        return;
    }
    // No log yet: keep the line for crash reports and show it.
    {
        const auto lock = lockState();
        if (lock.owns_lock()) addRecent(state(), text);
    }
    std::cerr << text << '\n';
}

std::string vformat(const char* format, va_list args) {
    char buffer[1024];
    std::vsnprintf(buffer, sizeof buffer, format, args);
    return buffer;
}

MyLogger::MyLogger(std::string path) : path_(std::move(path)) {
    if (FILE* f = Platform::openFile(path_, "w")) std::fclose(f);
}

MyLogger::~MyLogger() = default;

void MyLogger::messageLogged(const Ogre::String& message, Ogre::LogMessageLevel, bool, const Ogre::String&,
                             bool& skipThisMessage) {
    const std::tm local = Platform::localTime(std::time(nullptr));
    skipThisMessage = false;
    const auto lock = lockState();
    if (!lock.owns_lock()) {
        // Crashing with the lock held elsewhere: the line still reaches standard error.
        const std::string line = message + "\n";
        Platform::writeStandardError(line.data(), line.size());
        return;
    }
    addRecent(state(), message);
    // Opened and closed per line so the file is complete up to the last line after a crash.
    if (FILE* f = Platform::openFile(path_, "a")) {
        std::fprintf(f, "%02d:%02d:%02d: %s\n", local.tm_hour, local.tm_min, local.tm_sec, message.c_str());
        std::fclose(f);
    }
}

}  // namespace

std::string defaultLogPath(const std::string& sanitisedCompany, const std::string& sanitisedTitle,
                           const std::string& fileName) {
    std::string folder = Platform::documentsFolder();
    if (folder.empty()) return fileName;
    if (!sanitisedCompany.empty()) folder += "/" + sanitisedCompany;
    if (!sanitisedTitle.empty()) folder += "/" + sanitisedTitle;
    if (!Platform::createFolders(folder)) return fileName;
    return folder + "/" + fileName;
}

std::string startLogging(const std::string& path) {
    LogState& s = state();
    Ogre::LogManager* manager = Ogre::LogManager::getSingletonPtr();
    if (!manager) {
        s.ownedManager = std::make_unique<Ogre::LogManager>();
        manager = s.ownedManager.get();
    }
    auto logger = std::make_unique<MyLogger>(path);
    Ogre::Log* log = findAppLog(*manager);
    if (!log) log = manager->createLog("app.log", true, false, true);
    manager->setDefaultLog(log);
    if (s.logger) log->removeListener(s.logger.get());
    log->addListener(logger.get());
    s.logger = std::move(logger);
    return path;
}

void stopLogging() {
    LogState& s = state();
    if (Ogre::LogManager* manager = Ogre::LogManager::getSingletonPtr()) {
        if (Ogre::Log* log = findAppLog(*manager); log && s.logger) log->removeListener(s.logger.get());
    }
    s.logger.reset();
    s.ownedManager.reset();
}

std::string logFilePath() { return state().logger ? state().logger->path() : std::string(); }

void logMessage(const std::string& text) { writeLine(text); }

void logFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = vformat(format, args);
    va_end(args);
    writeLine(text);
}

bool isTracing(const std::string& channel) {
    const auto lock = lockState();
    return lock.owns_lock() && state().channels.count(channel) > 0;
}

void addTracing(const std::string& channel) {
    const auto lock = lockState();
    if (lock.owns_lock()) state().channels.insert(channel);
}

void removeTracing(const std::string& channel) {
    const auto lock = lockState();
    if (lock.owns_lock()) state().channels.erase(channel);
}

void clearTracing() {
    const auto lock = lockState();
    if (lock.owns_lock()) state().channels.clear();
}

void addTracingList(const std::string& channels) {
    size_t start = 0;
    while (start <= channels.size()) {
        size_t comma = channels.find(',', start);
        if (comma == std::string::npos) comma = channels.size();
        if (comma > start) addTracing(channels.substr(start, comma - start));
        start = comma + 1;
    }
}

void traceMessage(const std::string& channel, const std::string& text) {
    if (isTracing(channel)) writeLine(text);
}

void traceFormat(const std::string& channel, const char* format, ...) {
    if (!isTracing(channel)) return;
    va_list args;
    va_start(args, format);
    std::string text = vformat(format, args);
    va_end(args);
    writeLine(text);
}

std::string recentLogLines() {
    LogState& s = state();
    if (const auto lock = lockState(); lock.owns_lock()) return s.recent;
    const char* text = s.published[s.current.load(std::memory_order_acquire)];
    return std::string(text, strnlen(text, kRecentCapacity));
}

const char* crashLogLines() {
    LogState& s = state();
    return s.published[s.current.load(std::memory_order_acquire)];
}

void clearRecentLogLines() {
    const auto lock = lockState();
    if (!lock.owns_lock()) return;
    state().recent.clear();
    publishRecent(state());
}

void addRecentLogLine(const std::string& line) {
    const auto lock = lockState();
    if (lock.owns_lock()) addRecent(state(), line);
}

void enterCrashLogging() { state().crashing.store(true); }

}  // namespace Zem
