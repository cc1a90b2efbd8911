#pragma once
// Replacing a file's contents so that readers see either the old file or the new one, never a
// half-written one: the bytes go to a temporary file in the same folder, which is flushed to disk
// and then renamed over the target.
#include <string>

namespace Zem::Platform {

// False when the temporary file cannot be created, written or renamed; the target is then
// unchanged and no temporary file is left behind.
bool replaceFile(const std::string& path, const char* data, size_t size);

}  // namespace Zem::Platform
