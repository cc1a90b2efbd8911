#include <gtest/gtest.h>

#include <vector>

#include "app/ogre_event_listener.h"

using namespace Zem;

namespace {

// A clock that hands out the given times in order, and a sleeper that records what it was asked.
struct PacerFixture {
    std::vector<double> times;
    size_t next = 0;
    std::vector<int> sleeps;
    FramePacer pacer{[this] { return times.at(next++); }, [this](int ms) { sleeps.push_back(ms); }};
};

TEST(FramePacer, FirstFrameOnlyTakesTheStamp) {
    PacerFixture f;
    f.times = {5.0};
    f.pacer.pace(1.0f / 60.0f);
    EXPECT_TRUE(f.sleeps.empty());
    EXPECT_EQ(f.next, 1u);
}

TEST(FramePacer, SleepsForTheRestOfTheFrame) {
    PacerFixture f;
    f.times = {0.0, 0.010};
    f.pacer.pace(1.0f / 30.0f);
    f.pacer.pace(1.0f / 30.0f);
    ASSERT_EQ(f.sleeps.size(), 1u);
    EXPECT_EQ(f.sleeps[0], 23);  // (1/30 - 0.010) s, truncated
}

TEST(FramePacer, StampIsTakenBeforeTheSleep) {
    PacerFixture f;
    // 10 ms frame, sleep 6 ms; the next frame is measured from the stamp at 0.010, so 0.030 is
    // 20 ms later and needs no sleep at 60 frames per second.
    f.times = {0.0, 0.010, 0.030};
    for (int i = 0; i < 3; ++i) f.pacer.pace(1.0f / 60.0f);
    ASSERT_EQ(f.sleeps.size(), 1u);
    EXPECT_EQ(f.sleeps[0], 6);
}

TEST(FramePacer, NoSleepForSlowOrInstantFrames) {
    PacerFixture f;
    f.times = {0.0, 0.05, 0.05 + 0.00005};
    for (int i = 0; i < 3; ++i) f.pacer.pace(1.0f / 60.0f);
    EXPECT_TRUE(f.sleeps.empty());
}

TEST(FramePacer, ZeroDurationDisablesPacing) {
    PacerFixture f;
    f.pacer.pace(0.0f);
    f.pacer.pace(0.000001f);
    EXPECT_EQ(f.next, 0u);  // the clock is not even read
    EXPECT_TRUE(f.sleeps.empty());
}

}  // namespace
