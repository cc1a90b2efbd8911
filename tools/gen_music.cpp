// Writes the bundled music, synthesised and encoded as Ogg Vorbis, in <media>/music/:
//   menu_loop.ogg     four slow bars (ten seconds, 96 beats a minute, A minor) of pad chords, a
//                     plucked arpeggio and a bass line
//   restaurant_1.ogg  the diner: 36 bright bars (about 65 s) in C major at 132 beats a minute,
//                     walking bass, piano off-beats, a whistled tune and a light drum kit, in
//                     verse, verse, bridge, a break and a last verse with the tune on the piano
//   restaurant_2.ogg  the cellar: 72 bars (about 74 s) of a quick waltz, oom-pah-pah bass and
//                     reed chords under a reed tune, with a tambourine: a lead-in, a verse in
//                     D minor, the verse on plucked strings, a middle part in F major, the verse
// The restaurants' pieces are a minute or more, so an evening does not hear the same bars every
// few seconds.
// Notes that ring past the end continue at the start, so each file loops without a seam.
//   gen_music <media folder>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "media_output.h"

namespace {

constexpr int kRate = 44100;

double midiFrequency(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Stereo, wrapping around the loop.
struct Track {
    explicit Track(double seconds)
        : frames(static_cast<size_t>(seconds * kRate)), left(frames, 0.0), right(frames, 0.0) {}

    size_t frames;
    std::vector<double> left, right;

    template <typename Voice>
    void add(double start, double seconds, double pan, Voice voice) {
        const size_t first = static_cast<size_t>(start * kRate);
        const size_t count = static_cast<size_t>(seconds * kRate);
        const double gainLeft = std::cos((pan + 1.0) * M_PI / 4.0);
        const double gainRight = std::sin((pan + 1.0) * M_PI / 4.0);
        for (size_t i = 0; i < count; ++i) {
            const double value = voice(double(i) / kRate, seconds);
            const size_t at = (first + i) % frames;
            left[at] += gainLeft * value;
            right[at] += gainRight * value;
        }
    }
};

double pad(double frequency, double t, double length) {
    const double attack = std::min(1.0, t / 0.35);
    const double release = std::min(1.0, (length - t) / 0.45);
    const double wobble = 1.0 + 0.002 * std::sin(2.0 * M_PI * 4.5 * t);
    const double phase = 2.0 * M_PI * frequency * wobble * t;
    return 0.12 * attack * release * (std::sin(phase) + 0.25 * std::sin(2.0 * phase) + 0.08 * std::sin(3.0 * phase));
}

double pluck(double frequency, double t, double length) {
    const double attack = std::min(1.0, t / 0.004);
    const double end = std::min(1.0, (length - t) / 0.02);
    const double phase = 2.0 * M_PI * frequency * t;
    const double bright = std::exp(-t * 9.0);
    return 0.16 * attack * end * std::exp(-t * 4.0) * (std::sin(phase) + 0.4 * bright * std::sin(3.0 * phase));
}

double bass(double frequency, double t, double length) {
    const double attack = std::min(1.0, t / 0.01);
    const double end = std::min(1.0, (length - t) / 0.05);
    const double phase = 2.0 * M_PI * frequency * t;
    return 0.22 * attack * end * std::exp(-t * 2.2) * (std::sin(phase) + 0.3 * std::sin(2.0 * phase));
}

// Scales the track so that its loudest sample is at 0.8.
void normalise(Track& track) {
    double peak = 0.0;
    for (size_t i = 0; i < track.frames; ++i)
        peak = std::max({peak, std::fabs(track.left[i]), std::fabs(track.right[i])});
    const double scale = peak > 0.0 ? 0.8 / peak : 1.0;
    for (size_t i = 0; i < track.frames; ++i) {
        track.left[i] *= scale;
        track.right[i] *= scale;
    }
}

Track menuLoop() {
    constexpr double kBeat = 0.625;  // 96 beats per minute
    constexpr int kBars = 4;
    constexpr double kBar = 4 * kBeat;
    // A minor, F major, C major, G major.
    const int chords[kBars][3] = {{57, 60, 64}, {57, 60, 65}, {55, 60, 64}, {55, 59, 62}};
    const int roots[kBars] = {45, 41, 48, 43};
    const int pattern[8] = {0, 1, 2, 1, 0, 2, 1, 2};
    Track track(kBars * kBar);
    for (int bar = 0; bar < kBars; ++bar) {
        const double start = bar * kBar;
        for (int note : chords[bar]) {
            const double f = midiFrequency(note);
            track.add(start, kBar + 0.4, 0.0, [f](double t, double len) { return pad(f, t, len); });
        }
        for (int step = 0; step < 8; ++step) {
            const double f = midiFrequency(chords[bar][pattern[step]] + 12);
            const double pan = (step % 2 == 0) ? -0.4 : 0.4;
            track.add(start + step * kBeat / 2.0, 0.9, pan, [f](double t, double len) { return pluck(f, t, len); });
        }
        for (int beat : {0, 2, 3}) {
            const double f = midiFrequency(roots[bar]);
            track.add(start + beat * kBeat, 1.1, 0.0, [f](double t, double len) { return bass(f, t, len); });
        }
    }
    normalise(track);
    return track;
}

// --- Voices of the restaurant tunes ------------------------------------------------------------------

// A soft electric piano: a sine with a bell-like attack.
double keys(double frequency, double t, double length) {
    const double attack = std::min(1.0, t / 0.003);
    const double end = std::min(1.0, (length - t) / 0.03);
    const double phase = 2.0 * M_PI * frequency * t;
    const double bell = 0.9 * std::exp(-t * 12.0) * std::sin(2.0 * phase);
    return 0.09 * attack * end * std::exp(-t * 3.0) * std::sin(phase + bell);
}

// A whistled lead: a near-sine with vibrato that swells in.
double whistle(double frequency, double t, double length) {
    const double attack = std::min(1.0, t / 0.03);
    const double end = std::min(1.0, (length - t) / 0.04);
    const double vibrato = 1.0 + 0.006 * std::sin(2.0 * M_PI * 5.5 * t) * std::min(1.0, t / 0.15);
    const double phase = 2.0 * M_PI * frequency * vibrato * t;
    return 0.13 * attack * end * std::exp(-t * 1.2) * (std::sin(phase) + 0.12 * std::sin(3.0 * phase));
}

// A reed (an accordion's voice): two slightly detuned reeds beating, rich in harmonics.
double reed(double frequency, double t, double length) {
    const double attack = std::min(1.0, t / 0.025);
    const double end = std::min(1.0, (length - t) / 0.03);
    double v = 0.0;
    for (double detune : {1.0, 1.0035}) {
        const double phase = 2.0 * M_PI * frequency * detune * t;
        v +=
            std::sin(phase) + 0.5 * std::sin(2.0 * phase) + 0.35 * std::sin(3.0 * phase) + 0.15 * std::sin(5.0 * phase);
    }
    return 0.05 * attack * end * v;
}

// Drums from noise, the same on every build.
struct Drums {
    std::mt19937 random{96};
    std::uniform_real_distribution<double> white{-1.0, 1.0};

    double kick(double t, double length) {
        const double end = std::min(1.0, (length - t) / 0.01);
        const double phase = 2.0 * M_PI * (45.0 * t + 105.0 * (1.0 - std::exp(-t * 30.0)) / 30.0);
        return 0.35 * end * std::exp(-t * 11.0) * std::sin(phase);
    }
    double snare(double t, double length) {
        const double end = std::min(1.0, (length - t) / 0.01);
        return end * (0.10 * std::exp(-t * 22.0) * white(random) +
                      0.08 * std::exp(-t * 30.0) * std::sin(2.0 * M_PI * 190.0 * t));
    }
    // Bright noise: the difference of two white samples leaves the highs.
    double hat(double t, double length) {
        const double end = std::min(1.0, (length - t) / 0.005);
        const double a = white(random), b = white(random);
        return 0.035 * end * std::exp(-t * 55.0) * (a - b);
    }
    double jingle(double t, double length) {  // a tambourine: shaken noise with a metallic ring
        const double end = std::min(1.0, (length - t) / 0.01);
        const double shake = 0.6 + 0.4 * std::sin(2.0 * M_PI * 28.0 * t);
        return end * std::exp(-t * 14.0) * shake *
               (0.03 * (white(random) - white(random)) + 0.012 * std::sin(2.0 * M_PI * 6200.0 * t));
    }
};

// A tune as one note (MIDI) or rest (-1) per step from `offset` seconds on; each note lasts until
// the next one, at most `hold` steps.
template <typename Voice>
void addTune(Track& track, double offset, const std::vector<int>& tune, double step, double pan, int hold,
             Voice voice) {
    for (size_t i = 0; i < tune.size(); ++i) {
        if (tune[i] < 0) continue;
        size_t next = i + 1;
        while (next < tune.size() && tune[next] < 0 && int(next - i) < hold) ++next;
        const double f = midiFrequency(tune[i]);
        track.add(offset + i * step, (next - i) * step * 0.95, pan,
                  [f, voice](double t, double len) { return voice(f, t, len); });
    }
}

std::vector<int> octaveDown(std::vector<int> tune) {
    for (int& note : tune)
        if (note >= 0) note -= 12;
    return tune;
}

// --- The diner: 36 bars (about 65 s) in C major at 132 beats a minute ---------------------------------
// Verse, verse with a new ending, bridge, four bars of rhythm alone, and the verse again with the
// tune on the piano under a long whistled counter-line.

struct DinerBars {
    std::vector<std::vector<int>> chords;
    std::vector<std::vector<int>> walk;  // four bass notes a bar
};

enum class DinerFeel { Verse, Bridge, Break };

void dinerRhythm(Track& track, Drums& drums, int firstBar, const DinerBars& bars, DinerFeel feel) {
    constexpr double kBeat = 60.0 / 132.0;
    for (size_t bar = 0; bar < bars.chords.size(); ++bar) {
        const double start = (firstBar + int(bar)) * 4 * kBeat;
        for (int beat = 0; beat < 4; ++beat) {
            const double f = midiFrequency(bars.walk[bar][beat]);
            track.add(start + beat * kBeat, kBeat * 0.9, 0.0, [f](double t, double len) { return bass(f, t, len); });
            // Piano chords on the off-beats, a little swung; the bridge holds them a beat longer.
            if (feel != DinerFeel::Bridge || beat % 2 == 0)
                for (int note : bars.chords[bar]) {
                    const double g = midiFrequency(note);
                    const double length = feel == DinerFeel::Bridge ? kBeat * 1.2 : kBeat * 0.35;
                    track.add(start + (beat + 0.58) * kBeat, length, 0.3,
                              [g](double t, double len) { return keys(g, t, len); });
                }
            auto& d = drums;
            if (beat % 2 == 0 || feel == DinerFeel::Break)
                track.add(start + beat * kBeat, 0.3, 0.0, [&d](double t, double len) { return d.kick(t, len); });
            if (beat % 2 == 1)
                track.add(start + beat * kBeat, 0.2, 0.1, [&d](double t, double len) { return d.snare(t, len); });
            const std::vector<double> hats =
                feel == DinerFeel::Verse ? std::vector<double>{0.0, 0.62} : std::vector<double>{0.0, 0.31, 0.62, 0.81};
            for (double off : hats)
                track.add(start + (beat + off) * kBeat, 0.08, -0.3,
                          [&d](double t, double len) { return d.hat(t, len); });
        }
    }
}

Track restaurantOne() {
    constexpr double kBeat = 60.0 / 132.0, kBar = 4 * kBeat, kStep = kBeat / 2;
    // C, A minor, F, G, C, A minor, D minor 7, G 7.
    const DinerBars verse = {{{60, 64, 67},
                              {57, 60, 64},
                              {57, 60, 65},
                              {59, 62, 67},
                              {60, 64, 67},
                              {57, 60, 64},
                              {57, 60, 62, 65},
                              {59, 62, 65, 67}},
                             {{48, 52, 55, 57},
                              {45, 48, 52, 55},
                              {41, 45, 48, 50},
                              {43, 47, 50, 53},
                              {48, 52, 55, 57},
                              {45, 48, 52, 53},
                              {50, 53, 57, 55},
                              {43, 47, 50, 53}}};
    // F, G, E minor, A minor, D minor, G, C, G 7.
    const DinerBars bridge = {{{57, 60, 65},
                               {59, 62, 67},
                               {59, 64, 67},
                               {57, 60, 64},
                               {57, 62, 65},
                               {59, 62, 67},
                               {60, 64, 67},
                               {59, 62, 65, 67}},
                              {{41, 45, 48, 50},
                               {43, 47, 50, 52},
                               {40, 43, 47, 48},
                               {45, 48, 52, 50},
                               {38, 41, 45, 47},
                               {43, 47, 50, 53},
                               {48, 52, 55, 53},
                               {43, 47, 50, 53}}};
    const DinerBars rhythmAlone = {{verse.chords[0], verse.chords[1], verse.chords[2], verse.chords[7]},
                                   {verse.walk[0], verse.walk[1], verse.walk[2], verse.walk[7]}};
    const std::vector<int> tune = {76, 79, 81, 79, 76, 74, 72, 74, 76, -1, 72, -1, 69, -1, 72, 76,
                                   77, 81, 84, 81, 77, 81, 79, 77, 74, -1, 79, -1, 83, -1, 86, -1,
                                   76, 79, 81, 79, 76, 74, 72, 74, 76, -1, 72, -1, 69, -1, 76, 79,
                                   81, 79, 77, 76, 74, 77, 81, 84, 83, -1, 79, -1, 74, -1, -1, -1};
    std::vector<int> secondEnding(tune.begin(), tune.begin() + 32);
    for (int note : {79, -1, 76, 79, 84, -1, 83, 81, 79, 76, 72, 76, 81, -1, 79, 76,
                     77, -1, 74, 77, 81, 79, 77, 74, 71, -1, 74, 77, 79, -1, -1, -1})
        secondEnding.push_back(note);
    const std::vector<int> bridgeTune = {72, -1, 69, 72, 77, -1, 76, 74, 74, -1, 71, 74, 79, -1, 77, 76,
                                         76, -1, 71, -1, 67, 71, 76, 79, 81, -1, 76, -1, 72, -1, -1, -1,
                                         77, -1, 74, 77, 81, -1, 79, 77, 79, -1, 74, -1, 71, 74, 77, 79,
                                         76, -1, 72, -1, 79, -1, 76, 72, 74, -1, 77, -1, 71, -1, -1, -1};
    // The counter-line of the last verse: the top of each chord, a bar long.
    std::vector<int> counter;
    for (const auto& chord : verse.chords) {
        counter.push_back(chord.back() + 12);
        counter.insert(counter.end(), 7, -1);
    }

    Track track(36 * kBar);
    Drums drums;
    dinerRhythm(track, drums, 0, verse, DinerFeel::Verse);
    addTune(track, 0, tune, kStep, -0.15, 3, whistle);
    dinerRhythm(track, drums, 8, verse, DinerFeel::Verse);
    addTune(track, 8 * kBar, secondEnding, kStep, -0.15, 3, whistle);
    dinerRhythm(track, drums, 16, bridge, DinerFeel::Bridge);
    addTune(track, 16 * kBar, bridgeTune, kStep, -0.25, 4, whistle);
    dinerRhythm(track, drums, 24, rhythmAlone, DinerFeel::Break);
    dinerRhythm(track, drums, 28, verse, DinerFeel::Verse);
    addTune(track, 28 * kBar, octaveDown(tune), kStep, 0.2, 3,
            [](double f, double t, double len) { return 1.6 * keys(f, t, len); });
    addTune(track, 28 * kBar, counter, kStep, -0.3, 8,
            [](double f, double t, double len) { return 0.7 * whistle(f, t, len); });
    normalise(track);
    return track;
}

// --- The cellar: 72 bars (about 74 s) of a quick waltz at 176 beats a minute -------------------------
// Eight bars lead in, a verse in D minor, the verse again with a new second half on plucked strings
// over a low reed, a middle part in F major, and the verse to close with strings below the tune.

void cellarRhythm(Track& track, Drums& drums, int firstBar, const std::vector<std::vector<int>>& chords,
                  const std::vector<int>& roots) {
    constexpr double kBeat = 60.0 / 176.0;  // three beats a bar
    for (size_t bar = 0; bar < chords.size(); ++bar) {
        const double start = (firstBar + int(bar)) * 3 * kBeat;
        const double f = midiFrequency(roots[bar]);
        track.add(start, kBeat * 0.9, 0.0, [f](double t, double len) { return bass(f, t, len); });
        for (int beat : {1, 2})
            for (int note : chords[bar]) {
                const double g = midiFrequency(note - 12);
                track.add(start + beat * kBeat, kBeat * 0.45, 0.35,
                          [g](double t, double len) { return 0.7 * reed(g, t, len); });
            }
        auto& d = drums;
        track.add(start, 0.25, -0.4, [&d](double t, double len) { return d.jingle(t, len); });
        track.add(start + 1.5 * kBeat, 0.12, -0.4, [&d](double t, double len) { return 0.5 * d.jingle(t, len); });
    }
}

Track restaurantTwo() {
    constexpr double kBeat = 60.0 / 176.0, kBar = 3 * kBeat, kStep = kBeat / 2;
    const std::vector<int> dm = {62, 65, 69}, gm = {62, 67, 70}, a7 = {61, 64, 67}, bb = {62, 65, 70};
    const std::vector<int> f = {60, 65, 69}, c7 = {58, 64, 67};
    const std::vector<std::vector<int>> verse = {dm, dm, gm, gm, a7, a7, dm, dm, dm, dm, gm, gm, bb, a7, dm, dm};
    const std::vector<int> verseRoots = {38, 45, 43, 50, 45, 40, 38, 45, 38, 45, 43, 50, 46, 45, 38, 45};
    const std::vector<std::vector<int>> middle = {f, f, c7, c7, c7, c7, f, f, bb, bb, f, f, c7, c7, f, a7};
    const std::vector<int> middleRoots = {41, 48, 36, 43, 36, 43, 41, 48, 46, 41, 41, 48, 36, 43, 41, 45};
    const std::vector<int> tune = {69, -1, 74, -1, 77, 76, 74, -1, 69, -1, 65, -1, 67, -1, 70, -1, 74, 72, 70, 69,
                                   67, -1, -1, -1, 64, -1, 69, -1, 73, 76, 79, 77, 76, -1, 73, -1, 74, -1, 77, -1,
                                   81, 79, 77, 76, 74, -1, -1, -1, 69, -1, 74, -1, 77, 76, 74, 76, 77, -1, 74, -1,
                                   79, -1, 77, -1, 74, -1, 70, 72, 74, -1, 70, -1, 77, -1, 74, -1, 70, -1, 69, -1,
                                   73, -1, 76, 79, 77, 76, 74, -1, 69, -1, 74, -1, -1, -1, -1, -1};
    std::vector<int> secondHalf(tune.begin(), tune.begin() + 48);
    for (int note : {74, -1, -1, -1, 69, -1, 77, -1, 74, -1, 69, -1, 70, -1, -1, -1, 74, -1, 79, -1, 77, -1, 74, -1,
                     77, -1, 74, -1, 70, -1, 73, -1, 76, -1, 79, -1, 77, -1, 76, -1, 74, -1, 74, -1, -1, -1, -1, -1})
        secondHalf.push_back(note);
    const std::vector<int> middleTune = {72, -1, -1, -1, 69, -1, 72, -1, 77, -1, 76, 74, 72, -1, -1, -1, 70, -1, 67, -1,
                                         70, -1, 72, -1, 76, -1, -1, -1, 72, -1, 70, -1, 67, -1, 64, -1, 65, -1, 69, -1,
                                         72, -1, 77, -1, -1, -1, -1, -1, 74, -1, -1, -1, 70, -1, 74, -1, 77, -1, 74, -1,
                                         72, -1, -1, -1, 69, -1, 72, -1, 69, -1, 65, -1, 67, -1, 70, -1, 72, -1, 76, -1,
                                         74, -1, 72, -1, 77, -1, -1, -1, 72, -1, 73, -1, 76, -1, -1, -1};
    // The low reed under the plucked verse: each chord's root note, a bar long.
    std::vector<int> low;
    for (const auto& chord : verse) {
        low.push_back(chord.front());
        low.insert(low.end(), 5, -1);
    }

    // Eight bars of the accompaniment alone lead in.
    const std::vector<std::vector<int>> intro(verse.begin(), verse.begin() + 8);
    const std::vector<int> introRoots(verseRoots.begin(), verseRoots.begin() + 8);

    Track track(72 * kBar);
    Drums drums;
    cellarRhythm(track, drums, 0, intro, introRoots);
    cellarRhythm(track, drums, 8, verse, verseRoots);
    addTune(track, 8 * kBar, tune, kStep, -0.2, 4, reed);
    cellarRhythm(track, drums, 24, verse, verseRoots);
    addTune(track, 24 * kBar, secondHalf, kStep, 0.25, 4,
            [](double f, double t, double len) { return 1.4 * pluck(f, t, len); });
    addTune(track, 24 * kBar, low, kStep, -0.3, 6,
            [](double f, double t, double len) { return 0.6 * reed(f, t, len); });
    cellarRhythm(track, drums, 40, middle, middleRoots);
    addTune(track, 40 * kBar, middleTune, kStep, -0.2, 4, reed);
    // The last verse: the reed tune with the plucked strings an octave below.
    cellarRhythm(track, drums, 56, verse, verseRoots);
    addTune(track, 56 * kBar, tune, kStep, -0.2, 4, reed);
    addTune(track, 56 * kBar, octaveDown(tune), kStep, 0.3, 4,
            [](double f, double t, double len) { return 1.2 * pluck(f, t, len); });
    normalise(track);
    return track;
}

bool writeOgg(const std::string& path, const std::string& title, const Track& track) {
    std::FILE* file = MediaOutput::openFile(path);
    if (!file) return false;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 2, kRate, 0.3f) != 0) {
        std::fprintf(stderr, "vorbis encoder set-up failed\n");
        std::fclose(file);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "TITLE", title.c_str());
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 20260101);  // fixed serial: the same file on every build

    bool ok = true;
    ogg_page page;
    auto writePages = [&](bool flush) {
        while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
            ok = std::fwrite(page.header, 1, page.header_len, file) == size_t(page.header_len) && ok;
            ok = std::fwrite(page.body, 1, page.body_len, file) == size_t(page.body_len) && ok;
        }
    };
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    writePages(true);

    ogg_packet packet;
    auto drain = [&] {
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                writePages(false);
            }
        }
    };
    constexpr size_t kStep = 4096;
    for (size_t start = 0; start < track.frames; start += kStep) {
        const size_t count = std::min(kStep, track.frames - start);
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
        for (size_t i = 0; i < count; ++i) {
            buffer[0][i] = static_cast<float>(track.left[start + i]);
            buffer[1][i] = static_cast<float>(track.right[start + i]);
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(count));
        drain();
    }
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    writePages(true);

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return MediaOutput::closeFile(file, path, ok);
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path folder;
    if (const int failure = MediaOutput::prepareFolder(argc, argv, "music", folder)) return failure;
    bool ok = writeOgg((folder / "menu_loop.ogg").string(), "Menu loop", menuLoop());
    ok = writeOgg((folder / "restaurant_1.ogg").string(), "The diner", restaurantOne()) && ok;
    ok = writeOgg((folder / "restaurant_2.ogg").string(), "The cellar", restaurantTwo()) && ok;
    return ok ? 0 : 1;
}
