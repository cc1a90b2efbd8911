/*
 * Builds WAV and Ogg Vorbis files in memory and measures what OpenAL plays. File contents are byte
 * strings put together from the inside out: little-endian numbers, chunks, then the RIFF wrapper.
 * Generated sine samples go either through sampleBytes into a WAV file or straight into encodeOgg.
 * For playback, useWaveOutput directs OpenAL to a file, readWaveOutput parses that file once the
 * device is closed, and peak and longestQuietRun examine the samples.
 */
#include "audio_fixtures.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "support/test_support.h"

namespace AudioTest {

// The low byte comes first, so 0x1234 becomes 34 12. The braces build a string of exactly two
// characters, which keeps zero bytes.
std::string le16(uint16_t value) { return std::string{char(value & 0xff), char(value >> 8)}; }
std::string le32(uint32_t value) {
    return std::string{char(value & 0xff), char((value >> 8) & 0xff), char((value >> 16) & 0xff), char(value >> 24)};
}

// The size is written as given and not compared with the body, so a test can make a header that
// disagrees with its contents.
std::string chunkWithSize(const std::string& id, uint32_t size, const std::string& body) {
    return id + le32(size) + body;
}

std::string chunk(const std::string& id, const std::string& body, bool pad) {
    std::string out = chunkWithSize(id, static_cast<uint32_t>(body.size()), body);
    // The pad byte is not counted in the stored size: a body of 3 bytes stores 3 but takes up 4.
    if (pad && body.size() % 2 == 1) out += '\0';
    return out;
}

std::string fmtBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
    // Bytes per frame: 2 channels of 16 bits give 4, and at 44100 frames a second the byte rate is
    // 176400.
    const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
    return le16(tag) + le16(channels) + le32(rate) + le32(rate * align) + le16(align) + le16(bits);
}

std::string riffWithLength(uint32_t length, const std::string& body) { return "RIFF" + le32(length) + "WAVE" + body; }
// The 4 counts the word WAVE; "RIFF" and the length field itself are left out, as the format
// requires.
std::string riff(const std::string& body) { return riffWithLength(static_cast<uint32_t>(4 + body.size()), body); }

std::string pcmWav(uint16_t channels, uint32_t rate, uint16_t bits, const std::string& samples) {
    // Tag 1 is plain PCM. The samples must already be little-endian bytes, as sampleBytes makes
    // them.
    return riff(chunk("fmt ", fmtBody(1, channels, rate, bits)) + chunk("data", samples));
}

std::vector<int16_t> sineSamples(double frequency, double seconds, int rate, int channels, double amplitude) {
    // A fraction of a frame is dropped; 0.5 seconds at 22050 gives 11025 frames.
    const size_t frames = static_cast<size_t>(seconds * rate);
    std::vector<int16_t> out;
    out.reserve(frames * channels);
    for (size_t i = 0; i < frames; ++i) {
        // Scaling by 32767 keeps an amplitude of 1 inside the 16-bit range on both sides.
        const double value = amplitude * 32767.0 * std::sin(2.0 * M_PI * frequency * double(i) / rate);
        for (int c = 0; c < channels; ++c) out.push_back(static_cast<int16_t>(std::lround(value)));
    }
    return out;
}

std::string sampleBytes(const std::vector<int16_t>& samples) {
    std::string out;
    out.reserve(samples.size() * 2);
    // The cast keeps the bit pattern, so -2 is written as fe ff.
    for (int16_t s : samples) out += le16(static_cast<uint16_t>(s));
    return out;
}

std::string encodeOgg(const std::vector<int16_t>& samples, int channels, int rate) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.5f) != 0) throw std::runtime_error("vorbis_encode_init_vbr");
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    std::string out;
    ogg_page page;
    // Pageout yields a page only when enough data has gathered, while flush forces out what is
    // left. The page points into memory owned by the stream, so its bytes are copied at once.
    auto takePages = [&](bool flush) {
        while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
            out.append(reinterpret_cast<const char*>(page.header), page.header_len);
            out.append(reinterpret_cast<const char*>(page.body), page.body_len);
        }
    };
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    // The three headers go first and in this order. The flush ends their page, because Vorbis
    // audio must begin on a new one.
    takePages(true);

    const size_t frames = samples.size() / channels;
    constexpr size_t kStep = 1024;
    ogg_packet packet;
    // Takes every block the encoder has ready and passes its packets on to the stream. It has to
    // run after each vorbis_analysis_wrote.
    auto drain = [&] {
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                takePages(false);
            }
        }
    };
    for (size_t start = 0; start < frames; start += kStep) {
        const size_t count = std::min(kStep, frames - start);
        // The encoder wants one float array per channel, so the interleaved samples are split
        // here; dividing by 32768 maps them to -1 up to just under 1.
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
        for (size_t i = 0; i < count; ++i)
            for (int c = 0; c < channels; ++c) buffer[c][i] = samples[(start + i) * channels + c] / 32768.0f;
        vorbis_analysis_wrote(&dsp, static_cast<int>(count));
        drain();
    }
    // Writing zero frames marks the end of the input. Only then does the encoder give up its last
    // blocks, so a drain and a forced flush must follow.
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    takePages(true);

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    // The info is cleared last because the encoder state refers to it.
    vorbis_info_clear(&info);
    return out;
}

const std::string& useWaveOutput() {
    static const std::string path = [] {
        // One folder for the whole test process; the back-end rewrites the file per device.
        static ZemTest::TempDir folder;
        const std::string output = folder.file("out.wav");
        const std::string config = folder.file("alsoft.conf");
        // Fixes the output at 16-bit stereo, 44100 frames a second, and turns off dither, the
        // limiter and HRTF, which would alter the sample values being measured.
        ZemTest::writeFile(config,
                           "[general]\n"
                           "drivers=wave\n"
                           "channels=stereo\n"
                           "sample-type=int16\n"
                           "frequency=44100\n"
                           "dither=false\n"
                           "output-limiter=false\n"
                           "hrtf=false\n"
                           "stereo-mode=speakers\n"
                           "[wave]\n"
                           "file=" +
                               output + "\n");
        // The final 1 replaces a value already set in the environment.
        setenv("ALSOFT_CONF", config.c_str(), 1);
        setenv("ALSOFT_DRIVERS", "wave", 1);
        return output;
    }();
    return path;
}

WaveOutput readWaveOutput(const std::string& path) {
    const std::string bytes = ZemTest::readFile(path);
    // The bytes pass through uint8_t because char may be signed, and 0xff would otherwise spread
    // its sign over the high byte.
    auto u16 = [&](size_t at) { return uint16_t(uint8_t(bytes[at]) | (uint8_t(bytes[at + 1]) << 8)); };
    auto u32 = [&](size_t at) { return uint32_t(u16(at)) | (uint32_t(u16(at + 2)) << 16); };
    WaveOutput output;
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0) throw std::runtime_error("no wave output in " + path);
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string id = bytes.substr(at, 4);
        const uint32_t size = u32(at + 4);
        const size_t body = at + 8;
        if (id == "fmt ") {
            // Within the format chunk the channel count is at offset 2, the rate at 4 and the bits
            // per sample at 14.
            output.channels = u16(body + 2);
            output.rate = static_cast<int>(u32(body + 4));
            if (u16(body + 14) != 16) throw std::runtime_error("wave output is not 16-bit");
        } else if (id == "data") {
            // A stored size reaching past the end of the file is cut to the bytes present, and an
            // odd last byte is ignored.
            const size_t end = std::min(bytes.size(), body + size);
            for (size_t i = body; i + 1 < end; i += 2) output.samples.push_back(static_cast<int16_t>(u16(i)));
            break;
        }
        // Skips the pad byte too: a chunk of size 3 moves 4 bytes past its header.
        at = body + size + (size % 2);
    }
    return output;
}

int peak(const std::vector<int16_t>& samples) {
    int most = 0;
    // The result is an int because -32768 gives 32768, which does not fit in 16 bits. No samples
    // give 0.
    for (int16_t s : samples) most = std::max(most, std::abs(int(s)));
    return most;
}

size_t longestQuietRun(const WaveOutput& output, int threshold) {
    const size_t frames = output.frames();
    auto loud = [&](size_t frame) {
        for (int c = 0; c < output.channels; ++c)
            if (std::abs(int(output.samples[frame * output.channels + c])) > threshold) return true;
        return false;
    };
    // Silence before the first and after the last loud frame is cut off, with last one past the
    // final loud frame. For quiet, loud, quiet, quiet, loud, quiet the range is 1 to 5 and the
    // answer 2. If no frame is loud the range is empty and the answer 0.
    size_t first = 0;
    while (first < frames && !loud(first)) ++first;
    size_t last = frames;
    while (last > first && !loud(last - 1)) --last;
    size_t longest = 0, run = 0;
    for (size_t f = first; f < last; ++f) {
        run = loud(f) ? 0 : run + 1;
        longest = std::max(longest, run);
    }
    return longest;
}

}  // namespace AudioTest
