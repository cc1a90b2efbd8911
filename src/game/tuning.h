#pragma once
// Process-wide tuning values of the simulation. They start with the defaults below and are read
// from the level script's globals whenever the game state becomes 4 (see Game).
#include <cstdint>

namespace Zem {

struct TuningValues {
    float standardPatiencePenalty = -20.0f;
    float standardPatienceBonus = 20.0f;
    float spellSpeedTime = 10.0f;
    float spellSpeedNormal = 400.0f;
    float spellSpeedFast = 6000.0f;
    float spellCooldownPatience = 30.0f;
    float spellCooldownRaincheck = 30.0f;
    float spellCooldownSpeed = 30.0f;
    float spellCooldownTableswap = 30.0f;
    float spellCooldownZombify = 30.0f;
    float murgaTimeout = 10.0f;
    int32_t maxQueueLength = 6;
};

TuningValues& tuning();
// Back to the defaults (a fresh process, or a test that changed them).
void resetTuning();

}  // namespace Zem
