#pragma once
// Helpers shared by the tests of base and above: the file helpers and captured log lines.
#include <OGRE/OgreLog.h>

#include <mutex>
#include <string>
#include <vector>

#include "support/test_files.h"

namespace ZemTest {

// Starts the program's log in a temporary file (once per test process) and records every line
// logged while it lives.
class LogCapture : public Ogre::LogListener {
public:
    LogCapture();
    ~LogCapture() override;
    void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel, bool, const Ogre::String&, bool&) override;
    std::vector<std::string> lines() const;
    bool contains(const std::string& line) const;  // exact line
    size_t count(const std::string& line) const;
    bool containsText(const std::string& part) const;  // any line holding part
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

}  // namespace ZemTest
