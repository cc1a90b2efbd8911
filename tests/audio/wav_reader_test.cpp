/*
 * Builds small wav files in memory, many of them broken in one way, and checks that the reader
 * either returns their format and sample bytes or refuses them with one exact log line. A table
 * holds the cases, and one parameterised test writes each file to a temporary folder and reads it
 * with readWAVFile. The remaining tests cover a missing file, backslashes in the path, and
 * readWAVMemory with every shortened prefix of a good file.
 */
#include "audio/wav_reader.h"

#include <gtest/gtest.h>

#include "audio_fixtures.h"
#include "support/test_support.h"

using namespace Zem;
using namespace AudioTest;

namespace {

const std::string kSamples8 = std::string("\x10\x80\xf0\x80", 4);
const std::string kSamples16 = sampleBytes({100, -100, 2000, -2000});

struct WavCase {
    const char* name;
    std::string file;
    // Accepted files: the format and samples read. Refused files: the step and text of the message.
    bool ok;
    int channels, bits, rate;
    std::string samples;
    // Name of the reader's function expected in the log line, so that a case pins down which check
    // refuses the file as well as the wording.
    const char* step;
    const char* text;
};

WavCase good(const char* name, std::string file, int channels, int bits, int rate, std::string samples) {
    return {name, std::move(file), true, channels, bits, rate, std::move(samples), "", ""};
}
WavCase bad(const char* name, std::string file, const char* step, const char* text) {
    return {name, std::move(file), false, 0, 0, 0, "", step, text};
}

// A complete 16-bit fmt chunk. The leading 1 given to fmtBody is the format tag for PCM; the
// FloatSamples case passes 3 instead.
std::string fmt16(uint16_t channels = 1, uint32_t rate = 22050) {
    return chunk("fmt ", fmtBody(1, channels, rate, 16));
}

// The order of the reader's checks shows in these cases. The same 14-byte fmt body is "too short"
// when a data chunk follows, but a "short file" when it is the last thing in the riff, so the
// bytes left in the riff are tested before the chunk's own size.
std::vector<WavCase> wavCases() {
    const std::string data16 = chunk("data", kSamples16);
    // riffWithLength sets the riff length by hand where it must differ from the real bytes. The
    // length counts the 4 bytes of WAVE, then 8 bytes of header plus the body for each chunk:
    // SkipBeyondFileThenNothing promises 4 + 8 + 16 + 8 + 100 = 136, though the 100 junk bytes are
    // absent. Skipping past the file end is no error in itself; the missing data chunk is what
    // gets reported. DataAbove32MiB promises 0x7fffffff so that the size limit refuses it and not
    // the end of the riff.
    return {
        good("Mono8", pcmWav(1, 11025, 8, kSamples8), 1, 8, 11025, kSamples8),
        good("Stereo16At44100", pcmWav(2, 44100, 16, kSamples16), 2, 16, 44100, kSamples16),
        good("ListChunkBeforeFmt", riff(chunk("LIST", "INFOISFTabcd") + fmt16() + data16), 1, 16, 22050, kSamples16),
        good("OddChunkSkippedWithItsPadByte", riff(chunk("junk", "abc") + fmt16() + data16), 1, 16, 22050, kSamples16),
        good("LongerFmtChunkRestSkipped", riff(chunk("fmt ", fmtBody(1, 2, 8000, 16) + le16(0) + "xyz") + data16), 2,
             16, 8000, kSamples16),
        good("ChunksAfterDataIgnored", riff(fmt16() + data16 + chunk("LIST", "tail")), 1, 16, 22050, kSamples16),
        good("OddDataChunk", riff(chunk("fmt ", fmtBody(1, 1, 8000, 8)) + chunk("data", "abc")), 1, 8, 8000, "abc"),

        bad("TwentyFourBit", pcmWav(1, 22050, 24, "abcdef"), "readFmtChunk", "unsupported wav format"),
        bad("FourChannels", pcmWav(4, 22050, 16, kSamples16), "readFmtChunk", "unsupported wav format"),
        bad("Rate48000", pcmWav(2, 48000, 16, kSamples16), "readFmtChunk", "unsupported wav format"),
        bad("RateZero", pcmWav(1, 0, 16, kSamples16), "readFmtChunk", "unsupported wav format"),
        bad("FloatSamples", riff(chunk("fmt ", fmtBody(3, 1, 22050, 32)) + data16), "readFmtChunk",
            "unsupported wav format"),
        bad("FmtTwice", riff(fmt16() + fmt16() + data16), "readFmtChunk", "invalid riff, fmt twice"),
        bad("FmtChunkTooShort", riff(chunk("fmt ", fmtBody(1, 1, 22050, 16).substr(0, 14)) + data16), "readFmtChunk",
            "invalid riff, fmt too short"),
        bad("FmtChunkEndsTheRiff", riff(chunk("fmt ", fmtBody(1, 1, 22050, 16).substr(0, 14))), "readFmtChunk",
            "invalid riff, short file"),
        bad("FmtCutByFileEnd", riffWithLength(4 + 8 + 16, chunkWithSize("fmt ", 16, std::string("\x01\0\x01\0", 4))),
            "readFmtChunk", "call to fread() failed on wave file"),
        bad("DataBeforeFmt", riff(data16 + fmt16()), "loadWAVFile", "invalid riff, missing fmt "),
        bad("DataAbove32MiB", riffWithLength(0x7fffffff, fmt16() + chunkWithSize("data", kMaxWavDataBytes + 1, "")),
            "loadWAVFile", "invalid riff, too long"),
        bad("DataLongerThanFile", riffWithLength(0x100000, fmt16() + chunkWithSize("data", 0x1000, kSamples16)),
            "loadWAVFile", "call to fread() failed on wave file"),
        bad("NoDataChunk", riff(fmt16() + chunk("LIST", "abcd")), "loadWAVFile", "no data chunk in"),
        bad("ShortHeader", std::string("RIFF\x10\0\0\0WA", 10), "checkWAVFileHdr",
            "call to fread() failed on wave file"),
        bad("EmptyFile", "", "checkWAVFileHdr", "call to fread() failed on wave file"),
        bad("NoRiff", "RIFX" + le32(4) + "WAVE", "checkWAVFileHdr", "No RIFF in"),
        bad("NotWave", "RIFF" + le32(4) + "AVI ", "checkWAVFileHdr", "WAVE format incorrect in"),
        bad("RiffLengthBelowFour", "RIFF" + le32(3) + "WAVE", "checkWAVFileHdr", "WAVE format incorrect in"),
        bad("RiffEndsInsideChunkHeader", riffWithLength(4 + 4, "fmt "), "readChunkHdr", "invalid riff, short file"),
        bad("ChunkHeaderCutByFileEnd", riffWithLength(4 + 16, "fmt "), "readChunkHdr",
            "call to fread() failed on wave file"),
        bad("ChunkLongerThanRiff", riff(chunkWithSize("fmt ", 17, fmtBody(1, 1, 22050, 16))), "readChunkHdr",
            "invalid riff, chunk too long"),
        bad("PadByteBeyondRiff", riff(fmt16() + chunk("junk", "abc", false)), "skipChunk",
            "invalid riff, chunk too long"),
        bad("SkipBeyondFileThenNothing", riffWithLength(4 + 8 + 16 + 8 + 100, fmt16() + chunkWithSize("junk", 100, "")),
            "loadWAVFile", "no data chunk in"),
    };
}

class WavReaderCase : public ::testing::TestWithParam<WavCase> {};

TEST_P(WavReaderCase, ReadsOrRefusesWithItsMessage) {
    const WavCase& c = GetParam();
    ZemTest::TempDir folder;
    const std::string path = folder.file("sound.wav");
    ZemTest::writeFile(path, c.file);
    ZemTest::LogCapture log;
    WavSound sound;
    sound.data.assign(7, 1);  // left over from an earlier use: must not survive
    const bool ok = readWAVFile(path, sound);
    ASSERT_EQ(ok, c.ok);
    if (c.ok) {
        EXPECT_EQ(sound.channels, c.channels);
        EXPECT_EQ(sound.bitsPerSample, c.bits);
        EXPECT_EQ(sound.sampleRate, c.rate);
        EXPECT_EQ(std::string(sound.data.begin(), sound.data.end()), c.samples);
        EXPECT_TRUE(log.lines().empty());
    } else {
        // readWAVFile is a free function, but its messages name AudioManager and the failing step,
        // then the text, with the path at the end.
        const std::string line =
            std::string("( Zem::AudioManager::") + c.step + " ): " + c.text + ": ( " + path + " ).";
        EXPECT_EQ(log.count(line), 1u) << "expected: " << line;
        // One failure gives one line: a step that has logged its reason must not be followed by a
        // second message from its caller.
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(sound.data.empty());
        // The rate has to be 0 even if the fmt chunk was valid and only a later part failed, as in
        // NoDataChunk.
        EXPECT_EQ(sound.sampleRate, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, WavReaderCase, ::testing::ValuesIn(wavCases()),
                         [](const ::testing::TestParamInfo<WavCase>& info) { return std::string(info.param.name); });

TEST(WavReader, MissingFileIsReportedWithThePathAsGiven) {
    ZemTest::TempDir folder;
    ZemTest::LogCapture log;
    WavSound sound;
    const std::string path = folder.path() + "\\sounds\\none.wav";
    EXPECT_FALSE(readWAVFile(path, sound));
    EXPECT_TRUE(log.contains("( Zem::AudioManager::loadWAVFile ): Could not load wav from: ( " + path + " )."));
}

TEST(WavReader, BackslashesInThePathAreFolderSeparators) {
    ZemTest::TempDir folder;
    ZemTest::writeFile(folder.file("sounds/click.wav"), pcmWav(1, 8000, 8, kSamples8));
    WavSound sound;
    EXPECT_TRUE(readWAVFile(folder.path() + "\\sounds\\click.wav", sound));
    EXPECT_EQ(std::string(sound.data.begin(), sound.data.end()), kSamples8);
}

TEST(WavReader, FromMemoryEveryCutOfAGoodFileIsRefused) {
    const std::string file = riff(chunk("junk", "abc") + fmt16(2, 44100) + chunk("data", kSamples16));
    WavSound sound;
    ASSERT_TRUE(readWAVMemory(reinterpret_cast<const uint8_t*>(file.data()), file.size(), "memory", sound));
    EXPECT_EQ(sound.channels, 2);
    EXPECT_EQ(std::string(sound.data.begin(), sound.data.end()), kSamples16);
    // Every shorter prefix of the file is refused without reading past its end.
    for (size_t size = 0; size < file.size(); ++size) {
        // A block of exactly the prefix's size, so that a memory checker would notice a read past
        // the end. For size 0, data() may be null, and the reader has to refuse that too.
        std::vector<uint8_t> prefix(file.begin(), file.begin() + size);
        EXPECT_FALSE(readWAVMemory(prefix.data(), prefix.size(), "memory", sound)) << size;
        // sound still holds the samples of the good read when the first prefix is tried, so this
        // also shows that a refusal drops old data.
        EXPECT_TRUE(sound.data.empty());
    }
}

}  // namespace
