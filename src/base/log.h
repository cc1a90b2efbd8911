#pragma once
// The one log of the program ("app.log"): the engine's log manager with a listener of ours that
// writes the file. Safe to call from any thread; before logging starts, lines still reach the
// recent-lines buffer and standard error.
#include <string>

namespace Zem {

// Creates the log manager, the default log "app.log" and its listener writing to path;
// the file is emptied. Returns the path used.
std::string startLogging(const std::string& path);
// The log path of this user: documents folder / company / title / app.log (folders created),
// or "app.log" in the working directory when that folder cannot be had.
std::string defaultLogPath(const std::string& sanitisedCompany, const std::string& sanitisedTitle);
void stopLogging();
std::string logFilePath();

void logMessage(const std::string& text);
// printf-style; the text is cut at 1023 characters.
void logFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

void traceMessage(const std::string& channel, const std::string& text);
void traceFormat(const std::string& channel, const char* format, ...) __attribute__((format(printf, 2, 3)));
bool isTracing(const std::string& channel);
void addTracing(const std::string& channel);
void removeTracing(const std::string& channel);
void clearTracing();
// Adds every non-empty comma-separated piece as a channel ("ai,,sound" adds ai and sound).
void addTracingList(const std::string& channels);

// The newest log lines, oldest first, each ending in a line feed; 1024 characters at most.
// While crashing, without the lock when it cannot be had (a copy kept for that).
std::string recentLogLines();
// The same lines without the lock and without allocating, for the crash report (which may be
// written with the allocator's lock held): a buffer that stays valid, zero-terminated.
const char* crashLogLines();
void clearRecentLogLines();
void addRecentLogLine(const std::string& line);

// The crash path from here on: the log's lock is waited for only briefly, and when it cannot be
// had (the fault may have happened inside a log call) lines go to standard error alone.
void enterCrashLogging();

}  // namespace Zem
