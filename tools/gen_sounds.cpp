// Writes the bundled button sounds, synthesised: <media>/sounds/click.wav, hover.wav, back.wav
// (16-bit mono PCM at 22050 Hz).
//   gen_sounds <media folder>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "media_output.h"
#include "wav_writer.h"

namespace {

constexpr int kRate = 22050;

struct Blip {
    double frequency;  // Hz at the start
    double glide;      // frequency factor reached at the end
    double seconds;
    double decay;  // per second, exponential
    double noise;  // share of the attack that is noise
    double level;
};

void addBlip(std::vector<double>& out, size_t start, const Blip& blip, std::mt19937& random) {
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    const size_t frames = static_cast<size_t>(blip.seconds * kRate);
    if (out.size() < start + frames) out.resize(start + frames, 0.0);
    double phase = 0.0;
    for (size_t i = 0; i < frames; ++i) {
        const double t = double(i) / kRate;
        const double progress = double(i) / frames;
        const double frequency = blip.frequency * std::pow(blip.glide, progress);
        phase += 2.0 * M_PI * frequency / kRate;
        const double attack = std::min(1.0, t / 0.002);          // no click at the start
        const double tail = std::min(1.0, (frames - i) / 64.0);  // nor at the end
        const double envelope = attack * tail * std::exp(-blip.decay * t);
        const double body = std::sin(phase) + 0.3 * std::sin(2.0 * phase);
        const double burst = noise(random) * std::exp(-t * 400.0) * blip.noise;
        out[start + i] += blip.level * envelope * (body + burst);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path folder;
    if (const int failure = MediaOutput::prepareFolder(argc, argv, "sounds", folder)) return failure;
    std::mt19937 random(7);  // the same files on every build

    std::vector<double> click;
    addBlip(click, 0, {1400.0, 0.7, 0.07, 60.0, 0.5, 0.6}, random);

    std::vector<double> hover;
    addBlip(hover, 0, {2600.0, 1.0, 0.035, 110.0, 0.15, 0.25}, random);

    std::vector<double> back;  // two falling notes
    addBlip(back, 0, {990.0, 0.95, 0.08, 35.0, 0.2, 0.45}, random);
    addBlip(back, static_cast<size_t>(0.07 * kRate), {740.0, 0.95, 0.1, 30.0, 0.1, 0.45}, random);

    bool ok = WavWriter::writeMonoWav((folder / "click.wav").string(), click, kRate);
    ok = WavWriter::writeMonoWav((folder / "hover.wav").string(), hover, kRate) && ok;
    ok = WavWriter::writeMonoWav((folder / "back.wav").string(), back, kRate) && ok;
    return ok ? 0 : 1;
}
