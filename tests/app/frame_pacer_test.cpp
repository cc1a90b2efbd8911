#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/ogre_event_listener.h"

using namespace Zem;

namespace {

// A simulated clock: frames take `work` seconds, and every sleep wakes `oversleep(i)` seconds
// after the requested time (negative: early). The sleeper records what it was asked.
struct SimulatedLoop {
    double now = 100.0;
    long clockReads = 0;
    std::vector<double> sleeps;
    std::function<double(size_t)> oversleep = [](size_t) { return 0.0; };
    FramePacer pacer{[this] {
                         ++clockReads;
                         return now;
                     },
                     [this](double s) {
                         now += s + oversleep(sleeps.size());
                         sleeps.push_back(s);
                     }};

    // Runs `frames` frames of `work` seconds each and returns the time they took.
    double run(int frames, double work, double duration) {
        const double start = now;
        for (int i = 0; i < frames; ++i) {
            now += work;
            pacer.pace(duration);
        }
        return now - start;
    }
};

TEST(FramePacer, HoldsTheRateWhateverTheFramesCostAndTheSleepsMiss) {
    struct Case {
        double rate, work;
        double early, late;  // sleeps alternate between waking this early and this late
    } cases[] = {
        {60, 0.0005, 0, 0},        {60, 0.010, 0, 0},          {60, 0.016, 0, 0},      {30, 0.002, 0, 0},
        {60, 0.002, 0.001, 0.002}, {30, 0.005, 0.0005, 0.004}, {144, 0.001, 0, 0.001},
    };
    for (const Case& c : cases) {
        SimulatedLoop loop;
        loop.oversleep = [&](size_t i) { return i % 2 ? c.late : -c.early; };
        loop.run(1, c.work, 1.0 / c.rate);  // the first frame sets the schedule
        const int frames = static_cast<int>(c.rate * 10);
        const double took = loop.run(frames, c.work, 1.0 / c.rate);
        SCOPED_TRACE(testing::Message() << c.rate << " fps, work " << c.work << ", early " << c.early << ", late "
                                        << c.late);
        // Ten seconds' worth of frames end within one frame of ten seconds: nothing accumulates.
        EXPECT_NEAR(took, 10.0, 1.0 / c.rate);
        EXPECT_NEAR(frames / took, c.rate, 1.0);
    }
}

TEST(FramePacer, FirstFrameOnlyStartsTheSchedule) {
    SimulatedLoop loop;
    loop.run(1, 0.004, 1.0 / 60);
    EXPECT_TRUE(loop.sleeps.empty());
    loop.run(1, 0.004, 1.0 / 60);
    ASSERT_EQ(loop.sleeps.size(), 1u);
    EXPECT_NEAR(loop.sleeps[0], 1.0 / 60 - 0.004, 1e-9);
}

TEST(FramePacer, ALateWakeIsMadeUpByTheNextFrameOnly) {
    SimulatedLoop loop;
    loop.oversleep = [](size_t i) { return i == 3 ? 0.003 : 0.0; };
    loop.run(8, 0.005, 0.020);
    ASSERT_EQ(loop.sleeps.size(), 7u);
    const double full = 0.015;
    EXPECT_NEAR(loop.sleeps[2], full, 1e-9);
    EXPECT_NEAR(loop.sleeps[3], full, 1e-9);          // this one wakes 3 ms late
    EXPECT_NEAR(loop.sleeps[4], full - 0.003, 1e-9);  // the next frame is shorter by that much
    EXPECT_NEAR(loop.sleeps[5], full, 1e-9);          // and then the schedule is as before
    EXPECT_NEAR(loop.sleeps[6], full, 1e-9);
}

TEST(FramePacer, SlowFramesDoNotSleepAndAStallStartsANewSchedule) {
    SimulatedLoop loop;
    loop.run(3, 0.004, 0.020);
    loop.sleeps.clear();
    loop.run(1, 0.025, 0.020);  // 5 ms late: no sleep, the next frame catches up
    EXPECT_TRUE(loop.sleeps.empty());
    loop.run(1, 0.004, 0.020);
    ASSERT_EQ(loop.sleeps.size(), 1u);
    EXPECT_NEAR(loop.sleeps[0], 0.020 - 0.005 - 0.004, 1e-9);

    loop.sleeps.clear();
    loop.run(1, 0.250, 0.020);  // a stall of many frames is not caught up by a burst of frames
    loop.run(1, 0.004, 0.020);
    ASSERT_EQ(loop.sleeps.size(), 1u);
    EXPECT_NEAR(loop.sleeps[0], 0.016, 1e-9);
}

TEST(FramePacer, TinyDurationSwitchesPacingOff) {
    SimulatedLoop loop;
    loop.run(5, 0.001, 0.0);
    loop.run(5, 0.001, 1.0 / 200000);
    EXPECT_EQ(loop.clockReads, 0);
    EXPECT_TRUE(loop.sleeps.empty());
    // Switched on again, it starts a fresh schedule instead of catching up the unpaced frames.
    loop.run(2, 0.001, 0.010);
    ASSERT_EQ(loop.sleeps.size(), 1u);
    EXPECT_NEAR(loop.sleeps[0], 0.009, 1e-9);
}

}  // namespace
