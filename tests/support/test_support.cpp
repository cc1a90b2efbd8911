/*
 * Gives a test the messages sent to the program's Ogre log. Constructing a LogCapture makes sure a
 * log exists and registers the object as its listener; from then on messageLogged appends to the
 * list that the queries search, with a mutex guarding it, until destruction unregisters the
 * object.
 */
#include "support/test_support.h"

#include <OGRE/OgreLogManager.h>

#include <algorithm>

#include "base/log.h"

namespace ZemTest {

namespace {
Ogre::Log* testLog() {
    static TempDir* folder = new TempDir();  // lives for the whole test process
    if (Zem::logFilePath().empty()) Zem::startLogging(folder->file("app.log"));
    return Ogre::LogManager::getSingleton().getLog("app.log");
}
}  // namespace

LogCapture::LogCapture() { testLog()->addListener(this); }
LogCapture::~LogCapture() { testLog()->removeListener(this); }

void LogCapture::messageLogged(const Ogre::String& message, Ogre::LogMessageLevel, bool, const Ogre::String&, bool&) {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.push_back(message);
}

// Returns a copy made under the lock, so the caller can walk it while new lines arrive.
std::vector<std::string> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
}

// Takes no lock itself: count locks the same non-recursive mutex, and locking twice would hang.
bool LogCapture::contains(const std::string& line) const { return count(line) > 0; }

size_t LogCapture::count(const std::string& line) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<size_t>(std::count(lines_.begin(), lines_.end(), line));
}

bool LogCapture::containsText(const std::string& part) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.clear();
}

}  // namespace ZemTest
