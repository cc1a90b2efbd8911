#pragma once
// How replaceFile names its temporary files: "." + the target's name (shortened to
// kMaxTemporaryTargetChars) + "." + kTemporarySuffixChars letters or digits.
#include <cstddef>

namespace Zem::Platform {

constexpr size_t kMaxTemporaryTargetChars = 200;
constexpr size_t kTemporarySuffixChars = 6;  // mkstemp's XXXXXX

}  // namespace Zem::Platform
