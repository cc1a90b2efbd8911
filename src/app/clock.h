#pragma once
// The framework's time: seconds since the engine root was created (before a root exists, since
// the program started), as a 32-bit float. All per-frame times and deltas are in seconds.
namespace Zem {

float getTime();

}  // namespace Zem
