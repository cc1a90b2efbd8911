#pragma once
// Small OpenAL source helpers shared by the effect and music code.
#include <AL/al.h>

namespace Zem {

// The source's playing state; AL_INITIAL when it cannot be read.
inline ALint sourceState(ALuint source) {
    ALint state = AL_INITIAL;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

}  // namespace Zem
