/*
 * Measures level time by moving start_ forward by the length of each pause: started at 5, paused
 * from 8 to 10, a read at 12 gives 5.
 */
#include "game/level_clock.h"

#include <utility>

namespace Zem {

LevelClock::LevelClock(TimeSource now) : now_(std::move(now)) {}

void LevelClock::start() {
    start_ = now_();
    paused_ = false;
}

void LevelClock::pause() {
    if (paused_) return;
    pausedAt_ = now_();
    paused_ = true;
}

void LevelClock::resume() {
    if (!paused_) return;
    start_ += now_() - pausedAt_;
    paused_ = false;
}

void LevelClock::restart() {
    start_ = now_();
    paused_ = false;
}

}  // namespace Zem
