// Animation rules on an explicit sprite clock: frame choice, repeats and next links, loops with
// their end modes and cycle events, phase replacement, frame coordinates, freezing, ids.
#include <cstdlib>
#include <string>

#include "sprite_fixture.h"

using Zem::Sprite;
using ZemTest::SpriteTest;

namespace {

// A phase of n frames; frame k has uLeft = k / 100 so tests can tell the frames apart.
int addPhase(Sprite& sprite, const char* name, int frames, float fps, int mode, const char* next = nullptr,
             int minRepeats = 1, int maxRepeats = 1) {
    const int index = sprite.addPhase(name, fps, mode, next, minRepeats, maxRepeats);
    for (int k = 0; k < frames; ++k)
        sprite.addFrame(index, "Test/NoSuchMaterial", -(k / 100.0f), -0.0f, -0.01f, -0.01f, -0.0f, -0.0f, false, false);
    return index;
}

// "A2": the render phase's name and the frame's index; "-" for no frame.
std::string shown(Sprite& sprite, float now) {
    const Sprite::Frame* frame = sprite.currentFrame(now);
    if (!frame) return "-";
    for (const Sprite::Phase& phase : sprite.phases) {
        if (!phase.frames.empty() && frame >= &phase.frames.front() && frame <= &phase.frames.back())
            return phase.name + std::to_string(frame - &phase.frames.front());
    }
    return "?";
}

// The frames shown at start + 0.1 s * k (mid-frame), k = 0 .. count - 1, separated by blanks.
std::string sequence(Sprite& sprite, int count, float start = 0.05f) {
    std::string out;
    for (int k = 0; k < count; ++k) out += (k ? " " : "") + shown(sprite, start + 0.1f * static_cast<float>(k));
    return out;
}

struct PlayCase {
    const char* label;
    int mode;
    int frames;
    int samples;
    const char* expected;
    int cycles;  // cycleCount after the samples
};

class PlayOrder : public SpriteTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(PlayOrder, FramesAtTenPerSecond) {
    const PlayCase& c = GetParam();
    Sprite* sprite = newSprite();
    addPhase(*sprite, "A", c.frames, 10, c.mode);
    ASSERT_TRUE(sprite->setPhase(0, 0));
    EXPECT_EQ(sequence(*sprite, c.samples), c.expected);
    EXPECT_EQ(sprite->cycleCount, c.cycles);
}

INSTANTIATE_TEST_SUITE_P(Modes, PlayOrder,
                         ::testing::Values(PlayCase{"PingPong4", Sprite::PINGPONG, 4, 8, "A0 A1 A2 A3 A2 A1 A0 A1", 1},
                                           PlayCase{"PingPong2", Sprite::PINGPONG, 2, 5, "A0 A1 A0 A1 A0", 2},
                                           PlayCase{"PingPong1IsACycle", Sprite::PINGPONG, 1, 4, "A0 A0 A0 A0", 3},
                                           PlayCase{"Cycle4", Sprite::CYCLE, 4, 6, "A0 A1 A2 A3 A0 A1", 1},
                                           PlayCase{"NoFrames", Sprite::CYCLE, 0, 2, "- -", 0}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(SpriteTest, NextPhaseStartsExactlyAfterTheRepeatsEvenWhenTheUpdateIsLate) {
    Sprite* sprite = newSprite();
    addPhase(*sprite, "A", 2, 10, Sprite::CYCLE, "B", 2, 2);
    addPhase(*sprite, "B", 3, 10, Sprite::CYCLE);
    ASSERT_TRUE(sprite->setPhase(0, 0));
    EXPECT_EQ(shown(*sprite, 0.47f), "B0");  // late: B began at 0.4, two periods of A
    EXPECT_FLOAT_EQ(sprite->phaseStart, 0.4f);
    EXPECT_EQ(sprite->cycleCount, 0);
    EXPECT_EQ(shown(*sprite, 0.75f), "A0");  // B ran 0.3 s, then back to the main phase
    EXPECT_EQ(sprite->cycleCount, 1);
    // A very late update crosses 142 whole A-B rounds of 0.7 s and lands 0.65 s into the next.
    EXPECT_EQ(shown(*sprite, 100.05f), "B2");
    EXPECT_EQ(sprite->cycleCount, 142);
}

TEST_F(SpriteTest, NextWithAlternativesPicksEachOfThem) {
    Sprite* sprite = newSprite();
    addPhase(*sprite, "A", 1, 10, Sprite::CYCLE, ";B;;C;");
    addPhase(*sprite, "B", 1, 10, Sprite::CYCLE);
    addPhase(*sprite, "C", 1, 10, Sprite::CYCLE);
    int b = 0, c = 0;
    for (int i = 0; i < 200; ++i) {
        now = static_cast<float>(i);
        ASSERT_TRUE(sprite->setPhase(0, 0));
        const std::string frame = shown(*sprite, now + 0.15f);
        b += frame == "B0";
        c += frame == "C0";
    }
    EXPECT_GT(b, 20);
    EXPECT_GT(c, 20);
    EXPECT_EQ(b + c, 200);
}

struct LoopCase {
    const char* label;
    int endMode;
    const char* held;  // frame shown once the loops are done
    bool inPhaseAfter;
};

class LoopEnd : public SpriteTest, public ::testing::WithParamInterface<LoopCase> {};

// Main phase A (loops 3, tag 7) whose next is B; B goes back to A. A round takes 0.4 s.
TEST_P(LoopEnd, ThirdReturnToTheMainPhaseFinishesOnceWithOneEventAtFrameEnd) {
    const LoopCase& c = GetParam();
    Sprite* sprite = newSprite();
    addPhase(*sprite, "A", 2, 10, Sprite::CYCLE, "B");
    addPhase(*sprite, "B", 2, 10, Sprite::CYCLE);
    sprite->show(true);
    ASSERT_TRUE(sprite->setPhase(0, 7));
    sprite->loops = 3, sprite->tag = 7, sprite->endMode = c.endMode;

    for (float t = 0.05f; t < 1.2f; t += 0.1f) frameAt(t);
    EXPECT_TRUE(cycleEvents.empty());
    EXPECT_TRUE(sprite->inPhase("A"));

    now = 1.25f;  // just after the third return to A
    sprites->update();
    EXPECT_TRUE(cycleEvents.empty()) << "sent during the update";
    sprites->dispatchCycleEvents();
    EXPECT_EQ(cycleEvents, std::vector<int>{7});
    EXPECT_EQ(shown(*sprite, 1.25f), c.held);
    EXPECT_EQ(sprite->inPhase("A"), c.inPhaseAfter);

    for (float t = 1.35f; t < 3.0f; t += 0.1f) frameAt(t);
    EXPECT_EQ(cycleEvents, std::vector<int>{7}) << "sent once";
    if (c.endMode == Sprite::CYCLE_CONTINUE) {
        EXPECT_EQ(shown(*sprite, 3.05f), "B0");  // still animating: 3.05 s is 0.25 s into a round
    } else {
        EXPECT_EQ(shown(*sprite, 3.05f), c.held);
    }
}

INSTANTIATE_TEST_SUITE_P(EndModes, LoopEnd,
                         ::testing::Values(LoopCase{"LastFrame", Sprite::CYCLE_LAST_FRAME, "B1", false},
                                           LoopCase{"FirstFrame", Sprite::CYCLE_FIRST_FRAME, "A0", false},
                                           LoopCase{"Continue", Sprite::CYCLE_CONTINUE, "A0", true}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(SpriteTest, AddingAPhaseUnderAnExistingNameReplacesItInPlace) {
    Sprite* sprite = newSprite();
    EXPECT_EQ(addPhase(*sprite, "walk", 3, 10, Sprite::CYCLE), 0);
    EXPECT_EQ(addPhase(*sprite, "run", 2, 10, Sprite::CYCLE), 1);
    EXPECT_EQ(sprite->addPhase("walk", 5, Sprite::PINGPONG, "run", 2, 4), 0);
    ASSERT_EQ(sprite->phases.size(), 2u);
    const Sprite::Phase& walk = sprite->phases[0];
    EXPECT_TRUE(walk.frames.empty());
    EXPECT_EQ(walk.fps, 5);
    EXPECT_EQ(walk.mode, Sprite::PINGPONG);
    EXPECT_EQ(walk.next, "run");
    EXPECT_EQ(walk.minRepeats, 2);
    EXPECT_EQ(walk.maxRepeats, 4);
    EXPECT_EQ(sprite->phases[1].frames.size(), 2u);
    EXPECT_EQ(sprite->addPhase(nullptr, 5, 0, nullptr, 1, 1), -1);
}

TEST_F(SpriteTest, RepeatBoundsAreClamped) {
    Sprite* sprite = newSprite();
    struct {
        int min, max, wantMin, wantMax;
    } cases[] = {{-3, -5, 0, 1}, {0, 0, 0, 1}, {2, 1, 2, 2}, {1, 3, 1, 3}};
    for (const auto& c : cases) {
        const int index = sprite->addPhase(("p" + std::to_string(c.min) + std::to_string(c.max)).c_str(), 1, 0, nullptr,
                                           c.min, c.max);
        EXPECT_EQ(sprite->phases[index].minRepeats, c.wantMin) << c.min << " " << c.max;
        EXPECT_EQ(sprite->phases[index].maxRepeats, c.wantMax) << c.min << " " << c.max;
        EXPECT_EQ(sprite->phases[index].next, "");
    }
}

// The widest span (0 .. INT_MAX) has 2^31 values; a start of the phase stays within its bounds.
TEST_F(SpriteTest, RepeatsOfTheWidestSpanStayWithinTheBounds) {
    Sprite* sprite = newSprite();
    const int wide = sprite->addPhase("wide", 10, Sprite::CYCLE, nullptr, 0, 2147483647);
    const int high = sprite->addPhase("high", 10, Sprite::CYCLE, nullptr, 2147483646, 2147483647);
    for (int i = 0; i < 50; ++i) {
        sprite->setRenderPhase(wide);
        EXPECT_GE(sprite->repeats, 0);
        sprite->setRenderPhase(high);
        EXPECT_GE(sprite->repeats, 2147483646);
    }
}

TEST_F(SpriteTest, FrameCoordinatesArePixelsOfTheTextureOrFractionsWhenNegative) {
    const std::string sheet = ZemTest::solidMaterial("Sheet256x128", 256, 128, ZemTest::kRed);
    Sprite* sprite = newSprite();
    const int p = sprite->addPhase("A", 10, 0, nullptr, 1, 1);
    sprite->addFrame(p, sheet.c_str(), -0.5f, 32, 64, -0.25f, 32, 64, true, false);
    sprite->addFrame(p, sheet.c_str(), 64, -0.5f, -0.125f, 64, -0.5f, 0, false, true);
    sprite->addFrame(p, "Test/NoSuchMaterial", 64, 0.5f, 2, 3, 1, 1, false, false);
    sprite->addFrame(7, sheet.c_str(), 0, 0, 1, 1, 0, 0, false, false);  // no such phase: ignored
    sprite->addFrame(p, nullptr, 0, 0, 1, 1, 0, 0, false, false);        // no material: ignored
    ASSERT_EQ(sprite->phases[0].frames.size(), 3u);
    const Sprite::Frame& a = sprite->phases[0].frames[0];
    EXPECT_FLOAT_EQ(a.uLeft, 0.5f);
    EXPECT_FLOAT_EQ(a.vTop, 0.25f);
    EXPECT_FLOAT_EQ(a.uRight, 0.75f);
    EXPECT_FLOAT_EQ(a.vBottom, 0.5f);
    EXPECT_FLOAT_EQ(a.pivotX, 0.125f);
    EXPECT_FLOAT_EQ(a.pivotY, 0.5f);
    EXPECT_TRUE(a.flipX);
    EXPECT_FALSE(a.flipY);
    const Sprite::Frame& b = sprite->phases[0].frames[1];
    EXPECT_FLOAT_EQ(b.uLeft, 0.25f);
    EXPECT_FLOAT_EQ(b.vTop, 0.5f);
    EXPECT_FLOAT_EQ(b.uRight, 0.375f);
    EXPECT_FLOAT_EQ(b.vBottom, 1.0f);
    EXPECT_FLOAT_EQ(b.pivotX, 0.5f);
    EXPECT_TRUE(b.flipY);
    const Sprite::Frame& c = sprite->phases[0].frames[2];  // unknown material: size 1 x 1
    EXPECT_FLOAT_EQ(c.uLeft, 64);
    EXPECT_FLOAT_EQ(c.vTop, 0.5f);
    EXPECT_FLOAT_EQ(c.uRight, 66);
    EXPECT_FLOAT_EQ(c.vBottom, 3.5f);
}

TEST_F(SpriteTest, FreezingHoldsTheFrameAndThawingContinuesFromIt) {
    Sprite* sprite = newSprite();
    addPhase(*sprite, "A", 4, 10, Sprite::CYCLE);
    sprite->show(true);
    EXPECT_EQ(shown(*sprite, 0.15f), "A1");
    now = 0.15f;
    sprite->freeze();
    sprite->freeze();  // a second freeze keeps the first time stamp
    now = 10.15f;
    sprite->thaw();
    EXPECT_EQ(shown(*sprite, 10.15f), "A1");
    EXPECT_EQ(shown(*sprite, 10.25f), "A2");
    now = 10.25f;
    sprites->freezeAll();
    now = 20.25f;
    sprites->thawAll();
    EXPECT_EQ(shown(*sprite, 20.25f), "A2");
}

TEST_F(SpriteTest, ShowingRestartsThePhaseAndSetsTheFirstPhaseOnce) {
    Sprite* sprite = newSprite();
    addPhase(*sprite, "A", 4, 10, Sprite::CYCLE);
    addPhase(*sprite, "B", 4, 10, Sprite::CYCLE);
    EXPECT_EQ(sprite->renderPhase, -1);
    sprite->show(true);
    EXPECT_EQ(sprite->phase, 0);
    now = 0.5f;
    ASSERT_TRUE(sprite->setPhase(1, 0));
    EXPECT_EQ(shown(*sprite, 0.75f), "B2");
    now = 0.75f;
    sprite->show(true);  // already visible: B again from its first frame, not back to A
    EXPECT_EQ(shown(*sprite, 0.75f), "B0");
    sprite->setSpeed(20);
    EXPECT_EQ(shown(*sprite, 0.85f), "B2");
}

TEST_F(SpriteTest, IdsCountFromOneAndAreNotReused) {
    Sprite* first = newSprite();
    Sprite* second = newSprite();
    EXPECT_EQ(first->id, 1);
    EXPECT_EQ(second->id, 2);
    sprites->deleteSprite(first);
    EXPECT_EQ(sprites->getSprite(1), nullptr);
    EXPECT_EQ(newSprite()->id, 3);
    EXPECT_EQ(sprites->getSprite(2), second);
    EXPECT_EQ(sprites->registerSprite(second), 2);  // registered already: keeps its id
    Sprite* copy = second->clone();
    EXPECT_EQ(copy->id, 0);
    EXPECT_EQ(sprites->registerSprite(copy), 4);
    EXPECT_EQ(sprites->spriteCount(), 3u);
}

TEST_F(SpriteTest, CloneCopiesPhasesPreScaleAndRateOnly) {
    Sprite* sprite = newSprite();
    addPhase(*sprite, "A", 3, 10, Sprite::CYCLE);
    sprite->setPreScale(2);
    sprite->show(true);
    sprite->setSpeed(7);
    sprite->setPosition(5, 6, 7);
    Sprite* copy = sprite->clone();
    EXPECT_EQ(copy->phases.size(), 1u);
    EXPECT_EQ(copy->phases[0].frames.size(), 3u);
    EXPECT_EQ(copy->preScale, 2);
    EXPECT_EQ(copy->rate, 7);
    EXPECT_FALSE(copy->visible);
    EXPECT_EQ(copy->phase, -1);
    EXPECT_EQ(copy->x, 0);

    // The copies are shared until one side changes its own: then the other keeps what it had.
    EXPECT_EQ(&copy->phases[0], &sprite->phases[0]);
    copy->addFrame(0, "Test/none", -0.5f, -0.5f, -0.5f, -0.5f, 0, 0, false, false);
    copy->addPhase("B", 10, Sprite::CYCLE, nullptr, 1, 1);
    EXPECT_EQ(sprite->phases.size(), 1u);
    EXPECT_EQ(sprite->phases[0].frames.size(), 3u);
    EXPECT_EQ(copy->phases[0].frames.size(), 4u);
    sprite->phases.edit(0).frames[0].flipX = true;
    EXPECT_FALSE(copy->phases[0].frames[0].flipX);
    Sprite* second = sprite->clone();
    sprite->addPhase("A", 5, Sprite::CYCLE, nullptr, 1, 1);  // replaces the phase of that name
    EXPECT_EQ(second->phases[0].fps, 10);
    EXPECT_TRUE(second->phases[0].frames[0].flipX);
    EXPECT_TRUE(sprite->phases[0].frames.empty());
}

// Chains whose phases drew zero repeats: refused with the warning and the tag sent at once; a
// chain that loops back on itself without reaching the main phase ends too.
TEST_F(SpriteTest, ZeroLengthChainsAreRefusedAndLoopingChainsEnd) {
    std::srand(11);
    Sprite* sprite = newSprite();
    sprite->addPhase("A", 10, 0, "B", 0, 1);
    sprite->addPhase("B", 10, 0, "C", 0, 1);
    sprite->addPhase("C", 10, 0, "B", 0, 1);
    int refused = 0;
    for (int i = 0; i < 200; ++i) {
        if (!sprite->setPhase(0, 9)) {
            ++refused;
            continue;
        }
        EXPECT_TRUE(sprite->endPhase == 1 || sprite->endPhase == 2) << sprite->endPhase;
    }
    EXPECT_GT(refused, 5);
    EXPECT_EQ(log.count("WARNING: zero length animation phase A"), static_cast<size_t>(refused));
    EXPECT_EQ(cycleEvents, std::vector<int>(static_cast<size_t>(refused), 9));

    Sprite* looping = newSprite();
    looping->addPhase("A", 10, 0, "B", 1, 1);
    looping->addPhase("B", 10, 0, "C", 1, 1);
    looping->addPhase("C", 10, 0, "B", 1, 1);
    ASSERT_TRUE(looping->setPhase(0, 0));
    EXPECT_EQ(looping->endPhase, 2);  // the last phase before the chain repeats itself
}

// A lookup that has names to pick from takes exactly one number from rand(), even with one name.
TEST_F(SpriteTest, FindPhaseDrawsOneRandomNumberWhenItHasNames) {
    Sprite* sprite = newSprite();
    addPhase(*sprite, "A", 1, 10, Sprite::CYCLE);
    addPhase(*sprite, "B", 1, 10, Sprite::CYCLE);
    std::srand(3);
    const int first = std::rand();
    const int second = std::rand();
    struct {
        const char* spec;
        int draws;
    } cases[] = {{"A", 1}, {"B;A", 1}, {",A,", 1}, {"none", 1}, {";,", 0}, {"", 0}};
    for (const auto& c : cases) {
        std::srand(3);
        sprite->findPhase(c.spec);
        EXPECT_EQ(std::rand(), c.draws ? second : first) << c.spec;
    }
}

TEST_F(SpriteTest, FindPhaseAndPhaseQueries) {
    Sprite* sprite = newSprite();
    addPhase(*sprite, "idle", 1, 10, Sprite::CYCLE, "wave");
    addPhase(*sprite, "wave", 2, 10, Sprite::CYCLE);
    EXPECT_EQ(sprite->findPhase("wave"), 1);
    EXPECT_EQ(sprite->findPhase("wav"), -1);
    EXPECT_EQ(sprite->findPhase(""), -1);
    EXPECT_EQ(sprite->findPhase(";,"), -1);
    EXPECT_EQ(sprite->findPhase(nullptr), -1);
    ASSERT_TRUE(sprite->setPhase(0, 0));
    EXPECT_EQ(sprite->endPhase, 1);
    EXPECT_TRUE(sprite->inPhase("idle"));
    EXPECT_TRUE(sprite->inRenderPhase("idle"));
    shown(*sprite, 0.15f);
    EXPECT_TRUE(sprite->inPhase("idle"));
    EXPECT_FALSE(sprite->inRenderPhase("idle"));
    EXPECT_TRUE(sprite->inRenderPhase("wave"));
    EXPECT_FALSE(sprite->inPhase("nothing"));
}

}  // namespace
