/*
 * Parses RIFF/WAVE bytes into a WavSound and rejects input whose sizes or format do not fit.
 * readWAVFile and readWAVMemory each wrap their input in a byte source and pass it to readWAV,
 * which runs a WavParser over it once. The parser checks the 12-byte form header, then goes from
 * chunk to chunk until "data" has been read. A running count of the bytes left bounds each step,
 * and the format chunk has to come before the samples. On failure the result is reset, so a caller
 * sees no half-filled sound.
 */
#include "audio/wav_reader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "base/log.h"
#include "base/paths.h"
#include "platform/file_system.h"

namespace Zem {
namespace {

constexpr const char* kHeaderStep = "Zem::AudioManager::checkWAVFileHdr";
constexpr const char* kChunkStep = "Zem::AudioManager::readChunkHdr";
constexpr const char* kSkipStep = "Zem::AudioManager::skipChunk";
constexpr const char* kFmtStep = "Zem::AudioManager::readFmtChunk";
constexpr const char* kLoadStep = "Zem::AudioManager::loadWAVFile";

constexpr uint32_t kFmtBytes = 16;

// Puts the value together by shifts, so the host's byte order does not matter: bytes 0x44 0xAC
// give 0xAC44, which is 44100.
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t le32(const uint8_t* p) {
    // Each byte is widened before its shift; p[3] would otherwise be shifted as a signed int and
    // overflow from 128 up.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

void fail(const char* message, const char* step, const std::string& path) { logFormat(message, step, path.c_str()); }

// The walk over the chunks; `remaining` counts the bytes of the RIFF form not yet consumed.
class WavParser {
public:
    WavParser(WavByteSource& source, const std::string& path, WavSound& out) : in_(source), path_(path), out_(out) {}

    bool run() {
        if (!checkHeader()) return false;
        // Each turn uses up at least the 8 header bytes, so the loop ends even on a run of empty
        // chunks. The first "data" chunk ends it early, and what follows is not looked at.
        while (remaining_ > 0) {
            uint8_t id[4];
            uint32_t size = 0;
            if (!readChunkHeader(id, size)) return false;
            if (std::memcmp(id, "fmt ", 4) == 0) {
                // readFmtChunk lowers size by the 16 bytes it took, so skipChunk passes over just
                // the extension: 18 leaves 2, 16 leaves nothing.
                if (!readFmtChunk(size) || !skipChunk(size)) return false;
            } else if (std::memcmp(id, "data", 4) == 0) {
                return readDataChunk(size);
            } else if (!skipChunk(size)) {
                return false;
            }
        }
        logFormat("( %s ): no data chunk in: ( %s ).", kLoadStep, path_.c_str());
        return false;
    }

private:
    bool readExactly(void* out, size_t size, const char* step) {
        if (in_.read(out, size) == size) return true;
        fail("( %s ): call to fread() failed on wave file: ( %s ).", step, path_);
        return false;
    }

    bool checkHeader() {
        uint8_t header[12];
        if (!readExactly(header, sizeof header, kHeaderStep)) return false;
        if (std::memcmp(header, "RIFF", 4) != 0) {
            fail("( %s ): No RIFF in: ( %s ).", kHeaderStep, path_);
            return false;
        }
        const uint32_t length = le32(header + 4);
        // The form length includes the 4 bytes of "WAVE"; a smaller length would wrap around in
        // the subtraction below.
        if (std::memcmp(header + 8, "WAVE", 4) != 0 || length < 4) {
            fail("( %s ): WAVE format incorrect in: ( %s ).", kHeaderStep, path_);
            return false;
        }
        remaining_ = length - 4;
        return true;
    }

    bool readChunkHeader(uint8_t id[4], uint32_t& size) {
        if (remaining_ < 8) {
            fail("( %s ): invalid riff, short file: ( %s ).", kChunkStep, path_);
            return false;
        }
        uint8_t header[8];
        if (!readExactly(header, sizeof header, kChunkStep)) return false;
        // Subtracted before the size check, because the size counts only the bytes after the
        // header: with 20 left, the payload may have 12 at most.
        remaining_ -= 8;
        std::memcpy(id, header, 4);
        size = le32(header + 4);
        if (size > remaining_) {
            fail("( %s ): invalid riff, chunk too long: ( %s ).", kChunkStep, path_);
            return false;
        }
        return true;
    }

    // Reads the 16 bytes of the PCM format; size becomes what is left of the chunk.
    bool readFmtChunk(uint32_t& size) {
        if (formatRead_) {
            fail("( %s ): invalid riff, fmt twice: ( %s ).", kFmtStep, path_);
            return false;
        }
        // Tested before the chunk's own size, so a form that ends too early is reported as a short
        // file.
        if (remaining_ < kFmtBytes) {
            fail("( %s ): invalid riff, short file: ( %s ).", kFmtStep, path_);
            return false;
        }
        // A shorter chunk would make the 16 bytes below run into the next chunk.
        if (size < kFmtBytes) {
            fail("( %s ): invalid riff, fmt too short: ( %s ).", kFmtStep, path_);
            return false;
        }
        uint8_t fmt[kFmtBytes];
        if (!readExactly(fmt, sizeof fmt, kFmtStep)) return false;
        remaining_ -= kFmtBytes;
        // Taking off an even number keeps the parity skipChunk pads by: 17 becomes 1, is padded to
        // 2, and 18 bytes are passed in all.
        size -= kFmtBytes;
        const uint16_t tag = le16(fmt);
        const uint16_t channels = le16(fmt + 2);
        const uint32_t rate = le32(fmt + 4);
        const uint16_t bits = le16(fmt + 14);
        // The rate is limited while still unsigned, so the cast to int below cannot turn negative.
        // out_ is filled only after this test.
        if (tag != 1 || (channels != 1 && channels != 2) || (bits != 8 && bits != 16) || rate == 0 || rate > 44100) {
            fail("( %s ): unsupported wav format: ( %s ).", kFmtStep, path_);
            return false;
        }
        out_.channels = channels;
        out_.bitsPerSample = bits;
        out_.sampleRate = static_cast<int>(rate);
        formatRead_ = true;
        return true;
    }

    // Chunks are padded to an even size.
    bool skipChunk(uint32_t size) {
        // Computed in 64 bits since 0xFFFFFFFF plus 1 would wrap to 0 in 32. Sizes 5 and 6 both
        // give 6.
        const uint64_t padded = (static_cast<uint64_t>(size) + 1) & ~static_cast<uint64_t>(1);
        if (padded > remaining_) {
            fail("( %s ): invalid riff, chunk too long: ( %s ).", kSkipStep, path_);
            return false;
        }
        // The cast loses nothing, as padded is at most the 32-bit remaining_ here.
        remaining_ -= static_cast<uint32_t>(padded);
        if (padded > 0 && !in_.skip(static_cast<uint32_t>(padded))) {
            fail("( %s ): call to fseek() failed on wave file: ( %s ).", kSkipStep, path_);
            return false;
        }
        return true;
    }

    // Ends the walk, so the pad byte of an odd size is neither read nor required. A size of 0
    // succeeds with no samples.
    bool readDataChunk(uint32_t size) {
        if (!formatRead_) {
            fail("( %s ): invalid riff, missing fmt : ( %s ).", kLoadStep, path_);
            return false;
        }
        if (size > kMaxWavDataBytes) {
            fail("( %s ): invalid riff, too long: ( %s ).", kLoadStep, path_);
            return false;
        }
        // Grown piece by piece, so a header claiming more than the file holds costs nothing.
        constexpr size_t kPiece = 65536;
        std::vector<uint8_t>& data = out_.data;
        data.clear();
        while (data.size() < size) {
            // For 100000 bytes the pieces are 65536 and 34464.
            const size_t piece = std::min<size_t>(kPiece, size - data.size());
            const size_t offset = data.size();
            data.resize(offset + piece);
            // The pointer is taken anew for each piece because the resize above may have moved the
            // buffer.
            if (in_.read(data.data() + offset, piece) != piece) {
                data.clear();
                data.shrink_to_fit();
                fail("( %s ): call to fread() failed on wave file: ( %s ).", kLoadStep, path_);
                return false;
            }
        }
        return true;
    }

    // References only: the source, the path and the result must outlive the parser.
    WavByteSource& in_;
    const std::string& path_;
    WavSound& out_;
    uint32_t remaining_ = 0;
    bool formatRead_ = false;
};

class FileSource : public WavByteSource {
public:
    // Borrows the handle; closing it stays with the caller.
    explicit FileSource(FILE* file) : file_(file) {}
    size_t read(void* out, size_t size) override { return std::fread(out, 1, size, file_); }
    // Seeking past the end of a regular file succeeds, so a truncated file shows up at the next
    // read.
    bool skip(uint32_t size) override { return std::fseek(file_, static_cast<long>(size), SEEK_CUR) == 0; }

private:
    FILE* file_;
};

class MemorySource : public WavByteSource {
public:
    // Keeps the pointer without copying, so the bytes must stay valid while the source is in use.
    MemorySource(const uint8_t* bytes, size_t size) : bytes_(bytes), size_(size) {}
    size_t read(void* out, size_t size) override {
        // position_ never goes beyond size_, which keeps this subtraction from wrapping.
        const size_t count = std::min(size, size_ - position_);
        // An empty input may come with a null pointer, which memcpy must not be given.
        if (count > 0) std::memcpy(out, bytes_ + position_, count);
        position_ += count;
        return count;
    }
    // Like a file: moving past the end succeeds; later reads find nothing.
    bool skip(uint32_t size) override {
        // Compares with what is left instead of adding first, so the sum cannot overflow. At
        // position 4 of 12, skipping 10 stops at 12.
        position_ = size > size_ - position_ ? size_ : position_ + size;
        return true;
    }

private:
    const uint8_t* bytes_;
    size_t size_;
    size_t position_ = 0;
};

struct FileCloser {
    // unique_ptr calls its deleter only for a non-null pointer, so no test is needed here.
    void operator()(FILE* file) const { std::fclose(file); }
};

}  // namespace

bool readWAV(WavByteSource& source, const std::string& path, WavSound& out) {
    out = WavSound{};
    if (WavParser(source, path, out).run()) return true;
    // The parser may already have stored the format before a later chunk failed.
    out = WavSound{};
    return false;
}

bool readWAVFile(const std::string& path, WavSound& out) {
    const std::string native = convertSlashes(path);
    std::unique_ptr<FILE, FileCloser> file(Platform::openFile(native, "rb"));
    if (!file) {
        out = WavSound{};
        logFormat("( %s ): Could not load wav from: ( %s ).", kLoadStep, path.c_str());
        return false;
    }
    // Declared after the handle's owner, so the file is still open for the whole parse. Messages
    // name the path as given, not its converted form.
    FileSource source(file.get());
    return readWAV(source, path, out);
}

bool readWAVMemory(const uint8_t* bytes, size_t size, const std::string& name, WavSound& out) {
    MemorySource source(bytes, size);
    return readWAV(source, name, out);
}

}  // namespace Zem
