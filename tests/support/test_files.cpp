/*
 * Gives tests temporary folders, whole-file reading and writing, readable case names and a scoped
 * change of working directory. The two classes undo their effect in their destructors, while the
 * functions keep no state between calls.
 */
#include "support/test_files.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace ZemTest {

TempDir::TempDir() {
    // A new folder of a random name, made by this call alone (create_directory fails on one that exists).
    static std::mt19937_64 random{std::random_device{}()};
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[32];
        // The shift leaves 48 of 64 bits, which is at most the 12 hex digits of the format.
        std::snprintf(name, sizeof name, "zemtest-%012llx", static_cast<unsigned long long>(random() >> 16));
        std::error_code error;
        // An existing folder of that name gives false without an error, so another name is tried;
        // a real error throws at once.
        if (std::filesystem::create_directory(base / name, error)) {
            path_ = (base / name).string();
            return;
        }
        if (error)
            throw std::runtime_error("cannot make a temporary folder in " + base.string() + ": " + error.message());
    }
    throw std::runtime_error("no free temporary folder name in " + base.string());
}

TempDir::~TempDir() {
    std::error_code ignored;
    // Gives the owner full access again, in case a test took it away, since removing entries needs
    // write permission on the folder.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
}

void writeFile(const std::string& path, const std::string& content) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out << content;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    // A file that cannot be opened inserts nothing, so the result is empty.
    s << in.rdbuf();
    return s.str();
}

std::string caseName(const std::string& text) {
    static const std::pair<char, const char*> kSpelled[] = {
        {'/', "slash"}, {'\\', "backslash"}, {'.', "dot"},    {'*', "star"},   {'?', "query"},  {'+', "plus"},
        {'-', "minus"}, {',', "comma"},      {'\'', "quote"}, {'"', "dquote"}, {'=', "equals"}, {':', "colon"},
    };
    std::string name;
    auto separate = [&] {
        // Adds no second underscore after a spelled sign: "a.-b" gives "a_dot_minus_b".
        if (!name.empty() && name.back() != '_') name += '_';
    };
    for (const char c : text) {
        // The cast matters because isalnum is undefined for negative char values, such as UTF-8
        // bytes where char is signed.
        if (std::isalnum(static_cast<unsigned char>(c))) {
            name += c;
            continue;
        }
        separate();
        for (const auto& [sign, word] : kSpelled) {
            if (c == sign) {
                name += word;
                name += '_';
            }
        }
    }
    if (!name.empty() && name.back() == '_') name.pop_back();
    return name.empty() ? "empty" : name;
}

// The old folder is recorded before the change, ready for the destructor to restore.
WorkingDirectory::WorkingDirectory(const std::string& path) : previous_(std::filesystem::current_path().string()) {
    std::filesystem::current_path(path);
}
WorkingDirectory::~WorkingDirectory() { std::filesystem::current_path(previous_); }

}  // namespace ZemTest
