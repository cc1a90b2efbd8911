#pragma once
// Where the content's three folders (media, scripts, script library) are taken from.
#include <string>

namespace Zem {

struct ContentFolders {
    std::string media;
    std::string scripts;
    std::string scriptLib;
};

// With a content folder given (--content=DIR) the three folders are the ones inside it. Otherwise
// each is looked for from the working directory up (findFolder); when that finds no scripts
// folder, the installed data folder gives all three, so a stray folder of the same name in a
// parent (Debian's /media) is never mixed with installed scripts. A folder found nowhere is empty.
ContentFolders findContentFolders(const ContentFolders& names, const std::string& contentDir,
                                  const std::string& installedDir);

// The folder at `relative` to the executable's folder ("../share/gravelight"), or empty when the
// executable's path is unknown or the folder does not exist.
std::string installedDataFolder(const std::string& relative);

}  // namespace Zem
