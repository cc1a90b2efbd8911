/*
 * Messages and traces end in writeLine, which hands the text to Ogre's default log; that log calls
 * MyLogger back as its listener, and MyLogger appends to the file and to a small buffer of recent
 * text. Until a default log exists, lines go to the buffer and the standard error stream instead.
 * Trace channels are a filter in front of the same path. The single LogState is shared by all of
 * this, so startLogging and stopLogging decide where later lines end up.
 */
#include "app/log.h"

#include <OGRE/OgreException.h>
#include <OGRE/OgreLogManager.h>

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <mutex>
#include <set>

#include "platform/file_system.h"

namespace Zem {
namespace {

constexpr size_t kRecentCapacity = 1024;

struct LogState {
    std::mutex mutex;  // guards everything below and serialises whole log calls
    std::string recent;
    std::set<std::string> channels;
    std::unique_ptr<Ogre::LogManager> ownedManager;
    std::unique_ptr<MyLogger> logger;
};

LogState& state() {
    static LogState s;
    return s;
}

// The caller holds the mutex. Old text is dropped from the front at line ends, so the buffer never
// grows past kRecentCapacity. A line of 1024 characters or more replaces everything with its first
// 1024 and gets no line feed.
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
        // Looks for the earliest line end whose removal makes room for the line and its line feed.
        // With 1000 characters held and a line of 30, free is 24, so at least 7 must go: 7 + 24 >
        // 30, leaving 993 + 31 = 1024.
        for (size_t lf = recent.find('\n'); lf != std::string::npos; lf = recent.find('\n', lf + 1)) {
            if (lf + 1 + free > n) {
                cut = lf + 1;
                break;
            }
        }
        // No line end lies far enough in, for instance after an overlong line stored without one,
        // so all old text goes.
        if (cut == std::string::npos) {
            recent.clear();
        } else {
            recent.erase(0, cut);
        }
    }
    recent += line;
    recent += '\n';
}

// Ogre's getLog throws for an unknown name; turning that into null lets startLogging create the
// log.
Ogre::Log* findAppLog(Ogre::LogManager& manager) {
    try {
        return manager.getLog("app.log");
    } catch (const Ogre::Exception&) {
        return nullptr;
    }
}

// Must be called without the mutex: logMessage runs MyLogger::messageLogged on the same thread,
// which locks it, and a std::mutex is not recursive.
void writeLine(const std::string& text) {
    if (Ogre::LogManager* manager = Ogre::LogManager::getSingletonPtr(); manager && manager->getDefaultLog()) {
        manager->logMessage(text, Ogre::LML_NORMAL);
        return;
    }
    // No log yet: keep the line for crash reports and show it.
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        addRecentLocked(state().recent, text);
    }
    std::cerr << text << '\n';
}

std::string vformat(const char* format, va_list args) {
    char buffer[1024];
    // Longer text is cut to 1023 characters, as the last byte holds the terminator.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    return buffer;
}

}  // namespace

MyLogger::MyLogger(std::string path) : path_(std::move(path)) {
    // Empties what an earlier run left, because messageLogged only appends.
    if (FILE* f = std::fopen(path_.c_str(), "w")) std::fclose(f);
}

MyLogger::~MyLogger() = default;

void MyLogger::messageLogged(const Ogre::String& message, Ogre::LogMessageLevel, bool, const Ogre::String&,
                             bool& skipThisMessage) {
    std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    std::lock_guard<std::mutex> lock(state().mutex);
    addRecentLocked(state().recent, message);
    // Opened and closed per line so the file is complete up to the last line after a crash.
    if (FILE* f = std::fopen(path_.c_str(), "a")) {
        std::fprintf(f, "%02d:%02d:%02d: %s\n", local.tm_hour, local.tm_min, local.tm_sec, message.c_str());
        std::fclose(f);
    }
    skipThisMessage = false;
}

std::string defaultLogPath(const std::string& sanitisedCompany, const std::string& sanitisedTitle) {
    std::string folder = Platform::documentsFolder();
    if (folder.empty()) return "app.log";
    // An empty name drops its folder level: with no company and the title "T" the path is
    // documents/T/app.log.
    if (!sanitisedCompany.empty()) folder += "/" + sanitisedCompany;
    if (!sanitisedTitle.empty()) folder += "/" + sanitisedTitle;
    if (!Platform::createFolders(folder)) return "app.log";
    return folder + "/app.log";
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
    // The last argument suppresses Ogre's own file output, since MyLogger writes the file.
    if (!log) log = manager->createLog("app.log", true, false, true);
    manager->setDefaultLog(log);
    // The old logger must be detached before the assignment below destroys it, or the log would
    // keep a dangling pointer.
    if (s.logger) log->removeListener(s.logger.get());
    log->addListener(logger.get());
    s.logger = std::move(logger);
    return path;
}

// Detaches the logger before destroying it. Only a log manager made by startLogging is destroyed;
// one created elsewhere stays.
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
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().channels.count(channel) > 0;
}

void addTracing(const std::string& channel) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().channels.insert(channel);
}

void removeTracing(const std::string& channel) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().channels.erase(channel);
}

void clearTracing() {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().channels.clear();
}

// Empty entries are skipped and spaces are kept: "a,,b" adds "a" and "b", while "a, b" adds "a"
// and " b".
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
    // Tested before formatting, so a channel that is off costs only the lookup.
    if (!isTracing(channel)) return;
    va_list args;
    va_start(args, format);
    std::string text = vformat(format, args);
    va_end(args);
    writeLine(text);
}

std::string recentLogLines() {
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().recent;
}

void clearRecentLogLines() {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().recent.clear();
}

void addRecentLogLine(const std::string& line) {
    std::lock_guard<std::mutex> lock(state().mutex);
    addRecentLocked(state().recent, line);
}

}  // namespace Zem
