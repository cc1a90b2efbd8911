// Fuzz target for the WAV reader: any bytes must parse or be refused without a fault, and what
// is accepted must be a format the sound buffers can take, with no more samples than the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "audio/wav_reader.h"
#include "base/log.h"

namespace {
void check(bool condition) {
    if (!condition) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Refusals are logged; keep them out of the fuzzer's output.
    Zem::startLogging("/dev/null");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Zem::WavSound sound;
    if (Zem::readWAVMemory(data, size, "fuzz.wav", sound)) {
        check(sound.channels == 1 || sound.channels == 2);
        check(sound.bitsPerSample == 8 || sound.bitsPerSample == 16);
        check(sound.sampleRate > 0 && sound.sampleRate <= 44100);
        check(sound.data.size() <= Zem::kMaxWavDataBytes);
        check(sound.data.size() + 12 + 8 + 8 + 16 <= size);
    } else {
        check(sound.data.empty() && sound.channels == 0);
    }
    return 0;
}
