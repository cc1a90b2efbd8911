/*
 * Joins, splits and searches slash-separated paths, and asks Platform about the disk. The folder
 * search shortens the working directory with splitPath while joinPath lengthens a relative prefix,
 * so both climb one level per round. Folder listing filters names through the wildcard matcher
 * below. No state is kept between calls.
 */
#include "base/paths.h"

#include <cctype>

#include "base/log.h"
#include "platform/file_system.h"

namespace Zem {

std::string joinPath(const std::string& folder, const std::string& name) {
    // The two empty checks also guard back() and front(), which are undefined on an empty string.
    if (folder.empty()) return name;
    if (name.empty()) return folder;
    const bool folderHas = folder.back() == '/';
    const bool nameHas = name.front() == '/';
    if (folderHas && nameHas) return folder + name.substr(1);
    if (folderHas || nameHas) return folder + name;
    return folder + "/" + name;
}

std::pair<std::string, std::string> splitPath(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {std::string(), path};
    // "/home" splits into an empty folder and "home"; such an empty folder is what ends the loop
    // in findFolder.
    return {path.substr(0, slash), path.substr(slash + 1)};
}

std::string convertSlashes(std::string path) {
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    return path;
}

std::string findFolder(const std::string& name) {
    std::string directory = convertSlashes(Platform::currentDirectory());
    std::string prefix = ".";
    while (!directory.empty()) {
        std::string candidate = joinPath(prefix, name);
        logFormat("Searching for %s", directory.c_str());
        if (Platform::isFolder(candidate)) {
            logFormat("Found at %s", candidate.c_str());
            return candidate;
        }
        // directory only counts the levels and feeds the log, while the probe uses prefix: from
        // "/home/a" the candidates are "./name" and then "./../name".
        directory = splitPath(directory).first;
        prefix = joinPath(prefix, "..");
    }
    return {};
}

bool listFolder(const std::string& folder, std::vector<std::string>* files, std::vector<std::string>* folders,
                const std::string& pattern, bool ignoreCase) {
    if (!files && !folders) return false;
    if (files) files->clear();
    if (folders) folders->clear();
    return Platform::enumerateFolder(convertSlashes(folder), [&](const Platform::FolderEntry& entry) {
        std::string name = entry.name.substr(0, 259);
        if (!pattern.empty() && !matchWildcard(name, pattern, ignoreCase)) return;
        if (entry.isFolder) {
            if (folders) folders->push_back(name);
        } else if (files) {
            files->push_back(name);
        }
    });
}

bool matchWildcard(const char* text, const char* pattern, bool ignoreCase) {
    while (*text && *pattern) {
        if (*pattern == '?') {
            ++text;
            ++pattern;
        } else if (*pattern == '*') {
            ++pattern;
            if (!*pattern) return true;
            // The rest of the pattern is tried at each remaining position: "*.zip" on "a.zip"
            // fails at "a" and succeeds at ".zip".
            for (; *text; ++text) {
                if (matchWildcard(text, pattern, ignoreCase)) return true;
            }
            return false;
        } else {
            char a = *text, b = *pattern;
            if (ignoreCase) {
                // tolower is undefined for a negative char, hence the step through unsigned char.
                a = static_cast<char>(std::tolower(static_cast<unsigned char>(a)));
                b = static_cast<char>(std::tolower(static_cast<unsigned char>(b)));
            }
            if (a != b) return false;
            ++text;
            ++pattern;
        }
    }
    return !*text && !*pattern;
}

}  // namespace Zem
