/*
 * Decides which media, scripts and script library folders are used: those of a given content
 * folder, those found by searching, or the installed set.
 */
#include "base/content_folders.h"

#include "base/log.h"
#include "base/paths.h"
#include "platform/executable.h"
#include "platform/file_system.h"

namespace Zem {
namespace {

ContentFolders inside(const ContentFolders& names, const std::string& dir) {
    auto pick = [&](const std::string& name) {
        const std::string path = joinPath(dir, name);
        // A missing folder becomes an empty string, which is what the callers test for.
        return Platform::isFolder(path) ? path : std::string();
    };
    return {pick(names.media), pick(names.scripts), pick(names.scriptLib)};
}

}  // namespace

ContentFolders findContentFolders(const ContentFolders& names, const std::string& contentDir,
                                  const std::string& installedDir) {
    if (!contentDir.empty()) {
        const std::string dir = convertSlashes(contentDir);
        logFormat("Content folder %s", dir.c_str());
        ContentFolders found = inside(names, dir);
        if (found.scripts.empty()) logFormat("Error: no folder %s in %s", names.scripts.c_str(), dir.c_str());
        // Returned even when folders are missing: a given content folder is never topped up from
        // the search or the installed data.
        return found;
    }
    ContentFolders found{findFolder(names.media), findFolder(names.scripts), findFolder(names.scriptLib)};
    if (found.scripts.empty() && !installedDir.empty()) {
        ContentFolders installed = inside(names, installedDir);
        // The installed set replaces all three results, and only if it has scripts itself;
        // otherwise the search result stands.
        if (!installed.scripts.empty()) {
            logFormat("Using the installed content at %s", installedDir.c_str());
            return installed;
        }
    }
    return found;
}

std::string installedDataFolder(const std::string& relative) {
    const std::string executable = Platform::executablePath();
    if (executable.empty()) return {};
    // "/usr/bin" and "../share/gravelight" give "/usr/share/gravelight".
    std::string folder = splitPath(executable).first;
    std::string rest = relative;
    // Each leading ".." removes one folder from the end, and the loop stops when no parent is
    // left.
    while ((rest == ".." || rest.rfind("../", 0) == 0) && !splitPath(folder).first.empty()) {
        folder = splitPath(folder).first;
        // Drops "../", so "../share/gravelight" becomes "share/gravelight"; a bare ".." has
        // nothing after it and becomes empty.
        rest = rest.size() > 3 ? rest.substr(3) : std::string();
    }
    folder = joinPath(folder, rest);
    return Platform::isFolder(folder) ? folder : std::string();
}

}  // namespace Zem
