#pragma once
// Paths, folder search, folder listing and wildcard matching. The separator is "/"; content
// written with backslashes keeps working because every path is slash-converted first.
#include <string>
#include <utility>
#include <vector>

namespace Zem {

// Folder and name joined by exactly one "/"; an empty side gives the other.
std::string joinPath(const std::string& folder, const std::string& name);
// {part before the last "/", part after it}; the folder is empty when there is no "/".
std::pair<std::string, std::string> splitPath(const std::string& path);
// Every backslash becomes "/".
std::string convertSlashes(std::string path);

// Looks for the folder in the working directory and then in each parent; the result is
// relative to the working directory ("./media", "./../media", ...) or empty when not found.
std::string findFolder(const std::string& name);

// Lists a folder's entries ("." and ".." included) into the given lists, in the system's order.
// False when neither list is given or the folder cannot be read.
bool listFolder(const std::string& folder, std::vector<std::string>* files, std::vector<std::string>* folders,
                const std::string& pattern = "", bool ignoreCase = false);

// "?" matches one character, "*" any run (but not after the text's last character).
bool matchWildcard(const char* text, const char* pattern, bool ignoreCase);
inline bool matchWildcard(const std::string& text, const std::string& pattern, bool ignoreCase) {
    return matchWildcard(text.c_str(), pattern.c_str(), ignoreCase);
}

}  // namespace Zem
