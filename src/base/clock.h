#pragma once
// The framework's time: seconds since the engine root was created (before a root exists, since
// the program started), as a 32-bit float. All per-frame times and deltas are in seconds.
//
// With a fixed frame delta the time follows frames instead of the wall clock: it starts at 0 and
// advances by exactly the delta at every frame start, so frame, sprite and level times are the
// same on every run (replays depend on it).
namespace Zem {

float getTime();

// 0 or less switches the fixed time off again.
void setFixedFrameDelta(double seconds);
bool hasFixedFrameDelta();
// One frame later; nothing without a fixed delta.
void advanceFixedClock();

}  // namespace Zem
