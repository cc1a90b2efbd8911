#pragma once
// The level clock: seconds since it started, stopping while paused. With sampling on, every read
// returns the value sampled at the start of the frame, so all rules of one frame see one time.
#include <functional>

namespace Zem {

class LevelClock {
public:
    using TimeSource = std::function<float()>;

    explicit LevelClock(TimeSource now);

    void start();  // start := now, not paused
    void setSampling(bool on) { sampling_ = on; }
    void sample() { sampled_ = raw(); }
    float elapsed() const { return sampling_ ? sampled_ : raw(); }
    void pause();
    void resume();
    void restart();
    bool paused() const { return paused_; }

private:
    float raw() const { return (paused_ ? pausedAt_ : now_()) - start_; }

    TimeSource now_;
    float start_ = 0.0f;
    float pausedAt_ = 0.0f;
    bool paused_ = false;
    bool sampling_ = false;
    float sampled_ = 0.0f;
};

}  // namespace Zem
