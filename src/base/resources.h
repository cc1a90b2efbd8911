#pragma once
// Media folders as the engine's resource groups. A group receives the current language's
// sub-folder first and then the plain folder, so a translated file wins over the plain one.
#include <string>

namespace Zem {

// The current language code: the localization subsystem sets it at start-up and whenever the
// language changes; until then it is empty and only the plain folder counts.
void setResourceLanguage(const std::string& code);
const std::string& resourceLanguage();

void addMediaDir(const std::string& subFolder, const std::string& group, bool recursive);
void addMediaDir(const std::string& subFolder, bool recursive = false);  // into "General"
void addMediaZip(const std::string& zipFile, const std::string& group);
void addMediaZip(const std::string& zipFile);  // into "General"

void loadResourceGroup(const std::string& group);
void unloadResourceGroup(const std::string& group);

}  // namespace Zem
