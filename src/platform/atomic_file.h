#pragma once
// Replacing a file's contents so that readers see either the old file or the new one, never a
// half-written one: the bytes go to a temporary file in the same folder, which is flushed to disk
// and then renamed over the target.
#include <string>
#include <vector>

namespace Zem::Platform {

// False when the temporary file cannot be created, written or renamed; the target is then
// unchanged and no temporary file is left behind.
bool replaceFile(const std::string& path, const char* data, size_t size);

// True for the names replaceFile gives its temporary files: ".", the target's name (1 to 200
// characters), ".", six letters or digits, then ".unsaved". No user file may have such a name.
bool isTemporaryFileName(const std::string& name);
// Deletes the temporary files a replaceFile that never finished (the process was killed) left in
// the folder. Only files unchanged for minAgeSeconds go: a younger one may be the save of another
// running instance. Returns the names deleted.
std::vector<std::string> removeStaleTemporaryFiles(const std::string& folder, int minAgeSeconds);

}  // namespace Zem::Platform
