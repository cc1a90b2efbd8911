#pragma once
// How replaceFile names its temporary files: "." + the target's name (shortened to
// kMaxTemporaryTargetChars) + "." + kTemporaryRandomChars letters or digits + kTemporaryEnd.
#include <cstddef>

namespace Zem::Platform {

constexpr size_t kMaxTemporaryTargetChars = 200;
constexpr size_t kTemporaryRandomChars = 6;  // mkstemps' XXXXXX
// Ends every temporary name. User-file names of this shape are refused, so the start-up's clean-up
// can never take a file a script saved for one of its own.
constexpr char kTemporaryEnd[] = ".unsaved";
constexpr size_t kTemporaryEndChars = sizeof kTemporaryEnd - 1;

}  // namespace Zem::Platform
