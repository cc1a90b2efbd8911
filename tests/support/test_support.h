#pragma once
// Helpers shared by the tests: temporary folders, captured log lines, small files.
#include <OGRE/OgreLog.h>

#include <mutex>
#include <string>
#include <vector>

namespace ZemTest {

// A fresh folder below the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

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

void writeFile(const std::string& path, const std::string& content);
std::string readFile(const std::string& path);
// A parameterised case's name made of text, stable between builds and easy to select: letters and
// digits stay, a few signs are spelled out ("./a-b" gives "dot_slash_a_minus_b"), anything else
// separates words; an empty text gives "empty".
std::string caseName(const std::string& text);

// Changes the working directory for the lifetime of the object.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const std::string& path);
    ~WorkingDirectory();

private:
    std::string previous_;
};

}  // namespace ZemTest
