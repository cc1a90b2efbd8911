/*
 * Turns OpenAL and vorbisfile error codes into text, the first for the log and the second for the
 * caller. OpenAL keeps the first error until it is read, so checkALError belongs right after the
 * step it names; otherwise an older failure is logged under the wrong step.
 */
#include "audio/audio_errors.h"

#include <AL/al.h>

#include "base/log.h"

namespace Zem {

bool checkALError(const char* step) {
    const ALenum code = alGetError();
    if (code == AL_NO_ERROR) return true;
    logFormat("Audio Error: %s failed code %04x", step ? step : "Function", static_cast<unsigned>(code));
    return false;
}

const char* oggErrorText(int code) {
    // The texts are literals, so callers need not free them. Unlisted codes, 0 included, get the
    // default.
    switch (code) {
    case -1: return "FALSE returned";
    case -2: return "EOF returned";
    case -3: return "HOLE returned";
    case -128: return "Read from media.";
    case -129: return "Internal logic fault (bug or heap/stack corruption.";
    case -130: return "EIMPL";
    case -131: return "Bad value";
    case -132: return "Not Vorbis data.";
    case -133: return "Invalid Vorbis header.";
    case -134: return "Vorbis version mismatch.";
    case -135: return "Not audio";
    case -136: return "Bad packet";
    case -137: return "Bad link";
    case -138: return "No seek";
    default: return "Unknown Ogg error.";
    }
}

}  // namespace Zem
