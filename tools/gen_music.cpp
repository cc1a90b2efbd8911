// Writes the bundled menu music, synthesised and encoded as Ogg Vorbis: <media>/music/menu_loop.ogg,
// four bars (ten seconds) of pad chords, a plucked arpeggio and a bass line. Notes that ring past
// the end continue at the start, so the file loops without a seam.
//   gen_music <media folder>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "media_output.h"

namespace {

constexpr int kRate = 44100;
constexpr double kBeat = 0.625;  // 96 beats per minute
constexpr int kBars = 4;
constexpr double kBar = 4 * kBeat;
constexpr size_t kFrames = static_cast<size_t>(kBars * kBar * kRate);

double midiFrequency(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Stereo, wrapping around the loop.
struct Track {
    std::vector<double> left = std::vector<double>(kFrames, 0.0);
    std::vector<double> right = std::vector<double>(kFrames, 0.0);

    template <typename Voice>
    void add(double start, double seconds, double pan, Voice voice) {
        const size_t first = static_cast<size_t>(start * kRate);
        const size_t count = static_cast<size_t>(seconds * kRate);
        const double gainLeft = std::cos((pan + 1.0) * M_PI / 4.0);
        const double gainRight = std::sin((pan + 1.0) * M_PI / 4.0);
        for (size_t i = 0; i < count; ++i) {
            const double value = voice(double(i) / kRate, seconds);
            const size_t at = (first + i) % kFrames;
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

Track compose() {
    // A minor, F major, C major, G major.
    const int chords[kBars][3] = {{57, 60, 64}, {57, 60, 65}, {55, 60, 64}, {55, 59, 62}};
    const int roots[kBars] = {45, 41, 48, 43};
    const int pattern[8] = {0, 1, 2, 1, 0, 2, 1, 2};
    Track track;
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
    double peak = 0.0;
    for (size_t i = 0; i < kFrames; ++i) peak = std::max({peak, std::fabs(track.left[i]), std::fabs(track.right[i])});
    const double scale = peak > 0.0 ? 0.8 / peak : 1.0;
    for (size_t i = 0; i < kFrames; ++i) {
        track.left[i] *= scale;
        track.right[i] *= scale;
    }
    return track;
}

bool writeOgg(const std::string& path, const Track& track) {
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
    vorbis_comment_add_tag(&comment, "TITLE", "Menu loop");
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
    for (size_t start = 0; start < kFrames; start += kStep) {
        const size_t count = std::min(kStep, kFrames - start);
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
    return writeOgg((folder / "menu_loop.ogg").string(), compose()) ? 0 : 1;
}
