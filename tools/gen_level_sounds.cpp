// Writes the levels' sound effects, synthesised, as <media>/level/level_<name>.wav (16-bit mono PCM
// at 22050 Hz): seat, order, serve, pay, clean, walkout, fight, spell, murga, win and lose. Each is
// short, starts and ends without a click and is scaled to about the same loudness, below full scale.
//   gen_level_sounds <media folder>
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
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<double>;

double noteFrequency(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

size_t frameAt(double seconds) { return static_cast<size_t>(seconds * kRate); }

// Adds `length` seconds of voice(t) at `start`, growing the buffer as needed.
template <typename Voice>
void add(Samples& out, double start, double length, Voice voice) {
    const size_t first = frameAt(start), count = frameAt(length);
    if (out.size() < first + count) out.resize(first + count, 0.0);
    for (size_t i = 0; i < count; ++i) out[first + i] += voice(static_cast<double>(i) / kRate);
}

// An attack of `a` seconds, then an exponential decay, cut smoothly at the end of `length`.
double envelope(double t, double length, double a, double decay) {
    const double tail = std::clamp((length - t) / 0.01, 0.0, 1.0);
    return std::min(1.0, t / a) * std::exp(-decay * t) * tail;
}

// A tone gliding from f0 to f1 (exponentially) with a few harmonics.
void note(Samples& out, double start, double length, double f0, double f1, double level, double decay,
          std::initializer_list<double> harmonics = {1.0}, double attack = 0.005) {
    double phase = 0;
    add(out, start, length, [=](double t) mutable {
        phase += 2 * kPi * f0 * std::pow(f1 / f0, t / length) / kRate;
        double v = 0, n = 1;
        for (double h : harmonics) v += h * std::sin(n++ * phase);
        return level * envelope(t, length, attack, decay) * v;
    });
}

// Noise through a resonant band-pass around `centre` (which may glide to `centre1`).
void noise(Samples& out, double start, double length, double centre, double centre1, double q, double level,
           double decay, std::mt19937& random, double attack = 0.003) {
    std::uniform_real_distribution<double> white(-1.0, 1.0);
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    add(out, start, length, [&](double t) {
        const double f = centre * std::pow(centre1 / centre, t / length);
        const double w = 2 * kPi * f / kRate, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
        const double x = white(random);
        const double y = (alpha * x - alpha * x2 + 2 * std::cos(w) * y1 - (1 - alpha) * y2) / a0;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return level * envelope(t, length, attack, decay) * y * 3;
    });
}

// Scales the sound to about the same loudness as the others (its mean power at `rms`) without
// letting its loudest sample pass `peak`.
Samples normalised(Samples s, double rms = 0.13, double peak = 0.7) {
    double top = 0, power = 0;
    for (double v : s) {
        top = std::max(top, std::abs(v));
        power += v * v;
    }
    power = std::sqrt(power / std::max<size_t>(1, s.size()));
    if (top > 0)
        for (double& v : s) v *= std::min(peak / top, rms / power);
    return s;
}

// A guest sits down: a chair scraping, then a soft wooden knock.
Samples seat(std::mt19937& random) {
    Samples s;
    noise(s, 0, 0.16, 900, 500, 4, 0.5, 10, random, 0.02);
    note(s, 0.13, 0.18, 180, 140, 0.8, 28, {1, 0.5, 0.2}, 0.002);
    noise(s, 0.13, 0.06, 1800, 1200, 2, 0.4, 60, random);
    return s;
}

// An order taken: three quick scribbles of a pencil and a rising "got it" blip.
Samples order(std::mt19937& random) {
    Samples s;
    for (int k = 0; k < 3; ++k) noise(s, k * 0.075, 0.06, 3200 + k * 400, 2600, 6, 0.5, 25, random, 0.008);
    note(s, 0.24, 0.14, 880, 1320, 0.35, 12, {1, 0.3});
    return s;
}

// Food served: a plate set down with a ceramic clink.
Samples serve(std::mt19937& random) {
    Samples s;
    note(s, 0, 0.09, 220, 180, 0.5, 40, {1, 0.4}, 0.002);
    note(s, 0.01, 0.5, 2637, 2637, 0.35, 9, {1, 0.5, 0.25});
    note(s, 0.01, 0.5, 3520 * 1.01, 3520, 0.2, 11, {1});
    noise(s, 0, 0.04, 5000, 5000, 1.5, 0.3, 80, random);
    return s;
}

// The bill paid: the drawer's clunk and a bright two-bell "ka-ching".
Samples pay(std::mt19937& random) {
    Samples s;
    noise(s, 0, 0.05, 1200, 800, 2, 0.6, 50, random);
    note(s, 0, 0.08, 140, 100, 0.6, 30, {1, 0.4}, 0.002);
    note(s, 0.09, 0.6, 1976, 1976, 0.35, 6, {1, 0.4, 0.15});
    note(s, 0.09, 0.6, 2637, 2637, 0.3, 6, {1, 0.3});
    noise(s, 0.09, 0.3, 7000, 7000, 3, 0.15, 14, random);
    return s;
}

// A table cleared: a cloth wiped twice and the dishes stacked.
Samples clean(std::mt19937& random) {
    Samples s;
    noise(s, 0, 0.18, 1500, 3000, 2, 0.5, 4, random, 0.05);
    noise(s, 0.18, 0.18, 3000, 1500, 2, 0.5, 4, random, 0.05);
    note(s, 0.38, 0.15, 1760, 1760, 0.25, 25, {1, 0.6});
    note(s, 0.44, 0.15, 2093, 2093, 0.2, 25, {1, 0.6});
    return s;
}

// Guests walk out: a huff and a sliding, falling "wah-wah".
Samples walkout(std::mt19937& random) {
    Samples s;
    noise(s, 0, 0.2, 600, 300, 1, 0.3, 8, random, 0.03);
    note(s, 0.12, 0.28, 392, 370, 0.4, 2, {1, 0.45, 0.25, 0.1}, 0.03);
    note(s, 0.42, 0.5, 370, 262, 0.4, 2, {1, 0.45, 0.25, 0.1}, 0.03);
    return s;
}

// A fight: a scuffle of thumps and swishes.
Samples fight(std::mt19937& random) {
    Samples s;
    const double hits[] = {0, 0.13, 0.22, 0.38, 0.47, 0.6};
    for (int k = 0; k < 6; ++k) {
        const double t = hits[k];
        noise(s, t, 0.07, 2500 - k * 200, 700, 1.5, 0.35, 20, random, 0.01);              // swish
        note(s, t + 0.05, 0.12, 150 + (k % 3) * 30, 70, 0.9, 30, {1, 0.5, 0.25}, 0.002);  // thump
    }
    return s;
}

// A spell cast: a rising shimmer of bell tones over a swell of airy noise.
Samples spell(std::mt19937& random) {
    Samples s;
    noise(s, 0, 0.8, 2000, 6000, 3, 0.15, 2, random, 0.3);
    const int notes[] = {72, 76, 79, 84, 88, 91};
    for (int k = 0; k < 6; ++k) {
        const double f = noteFrequency(notes[k]);
        note(s, k * 0.07, 0.5, f, f, 0.22, 7, {1, 0.2}, 0.004);
        note(s, k * 0.07, 0.5, f * 1.004, f * 1.004, 0.12, 7, {1});  // a slight chorus
    }
    return s;
}

// The Murga: a deep growl swelling into a roar and dying away; rough from a fast flutter, dark
// (nothing much above 2 kHz) so that it is menacing, not shrill.
Samples murga(std::mt19937& random) {
    Samples s;
    const double length = 1.3;
    double phase = 0;
    add(s, 0, length, [&](double t) {
        const double swell = std::sin(kPi * std::min(1.0, t / length));
        const double f = 65 + 45 * swell + 5 * std::sin(2 * kPi * 7 * t);
        phase += 2 * kPi * f / kRate;
        double v = 0;
        for (int h = 1; h <= 14; ++h) v += std::sin(h * phase) / (h * (1 + h * h * 0.02));  // a dull sawtooth
        const double flutter = 0.7 + 0.3 * std::sin(2 * kPi * 29 * t);
        return envelope(t, length, 0.12, 0.4) * v * flutter;
    });
    noise(s, 0, length, 350, 700, 2.5, 0.35, 0.5, random, 0.25);  // the breath in the throat
    return s;
}

// A click that cannot be carried out: a short, soft low double blip.
Samples refuse(std::mt19937&) {
    Samples s;
    note(s, 0, 0.07, 247, 233, 0.35, 30, {1, 0.3}, 0.004);
    note(s, 0.09, 0.09, 220, 196, 0.35, 25, {1, 0.3}, 0.004);
    return s;
}

// A level won: a major fanfare ending on a held chord.
Samples win(std::mt19937&) {
    Samples s;
    const int tune[] = {67, 72, 76, 79};
    for (int k = 0; k < 4; ++k) {
        const double f = noteFrequency(tune[k]);
        note(s, k * 0.12, 0.2, f, f, 0.35, 6, {1, 0.5, 0.3, 0.15}, 0.01);
    }
    for (int n : {72, 76, 79, 84}) {
        const double f = noteFrequency(n);
        note(s, 0.48, 0.9, f, f, 0.22, 2.5, {1, 0.5, 0.3, 0.15}, 0.015);
    }
    return s;
}

// A level lost: four falling notes, the last one sagging.
Samples lose(std::mt19937&) {
    Samples s;
    const int tune[] = {67, 66, 65};
    for (int k = 0; k < 3; ++k) {
        const double f = noteFrequency(tune[k]);
        note(s, k * 0.3, 0.32, f, f * 0.99, 0.4, 3, {1, 0.45, 0.25, 0.1}, 0.02);
    }
    const double last = noteFrequency(64);
    note(s, 0.9, 0.8, last, last * 0.94, 0.4, 2.2, {1, 0.45, 0.25, 0.1}, 0.02);
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path folder;
    if (const int failure = MediaOutput::prepareFolder(argc, argv, "level", folder)) return failure;
    std::mt19937 random(22);  // the same files on every build
    struct Effect {
        const char* name;
        Samples (*make)(std::mt19937&);
        double rms = 0.13;
    };
    const Effect effects[] = {{"seat", seat},   {"order", order}, {"serve", serve},
                              {"pay", pay},     {"clean", clean}, {"walkout", walkout},
                              {"fight", fight}, {"spell", spell}, {"murga", murga, 0.17},  // the threat stands out
                              {"win", win},     {"lose", lose},   {"refuse", refuse}};
    bool ok = true;
    for (const Effect& e : effects) {
        const std::string path = (folder / ("level_" + std::string(e.name) + ".wav")).string();
        ok = WavWriter::writeMonoWav(path, normalised(e.make(random), e.rms), kRate) && ok;
    }
    return ok ? 0 : 1;
}
