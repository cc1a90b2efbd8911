#pragma once
// Helpers every test may use, on no library of ours: temporary folders, small files, case names
// and the working directory.
#include <string>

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
