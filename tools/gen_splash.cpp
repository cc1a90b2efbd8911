// The splash picture shown while the game starts: a warm evening sky over a table with a lit
// plate in the middle. 512 x 512 texels, of which the top 512 x 384 (4:3) are shown.
// Writes PNG (stored deflate blocks, no compression library needed).
// Usage: gen_splash <media folder>   -> <media folder>/splash/splash.png
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 512;
constexpr int kShownHeight = 384;

uint32_t crc32(const uint8_t* data, size_t size, uint32_t crc) {
    static uint32_t table[256];
    static bool ready = false;
    if (!ready) {
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
        ready = true;
    }
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void chunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
    put32(png, static_cast<uint32_t>(data.size()));
    const size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    put32(png, crc32(png.data() + start, png.size() - start, 0));
}

// RGB rows, each led by filter byte 0, in a zlib stream of stored (uncompressed) blocks.
std::vector<uint8_t> encodePng(int width, int height, const std::vector<uint8_t>& rgb) {
    std::vector<uint8_t> raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), rgb.begin() + static_cast<long>(y) * width * 3, rgb.begin() + static_cast<long>(y + 1) * width * 3);
    }
    std::vector<uint8_t> z = {0x78, 0x01};
    for (size_t pos = 0; pos < raw.size() || raw.empty();) {
        const size_t n = std::min<size_t>(65535, raw.size() - pos);
        const bool last = pos + n == raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<uint8_t>(n & 0xFF));
        z.push_back(static_cast<uint8_t>(n >> 8));
        z.push_back(static_cast<uint8_t>(~n & 0xFF));
        z.push_back(static_cast<uint8_t>((~n >> 8) & 0xFF));
        z.insert(z.end(), raw.begin() + static_cast<long>(pos), raw.begin() + static_cast<long>(pos + n));
        pos += n;
        if (last) break;
    }
    uint32_t a = 1, b = 0;  // adler32
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    put32(z, (b << 16) | a);

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    put32(header, static_cast<uint32_t>(width));
    put32(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, adaptive filters, no interlace
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", z);
    chunk(png, "IEND", {});
    return png;
}

float mix(float a, float b, float t) { return a + (b - a) * t; }
float smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

struct Colour {
    float r, g, b;
};
Colour mix(Colour a, Colour b, float t) { return {mix(a.r, b.r, t), mix(a.g, b.g, t), mix(a.b, b.b, t)}; }

Colour pixel(int x, int y) {
    const float u = static_cast<float>(x) / kSize;
    const float v = static_cast<float>(y) / kShownHeight;
    // Sky: plum at the top to amber at the horizon.
    const Colour plum{0.22f, 0.10f, 0.26f};
    const Colour amber{0.93f, 0.55f, 0.25f};
    Colour c = mix(plum, amber, smooth(0.0f, 0.62f, v));
    // Table top below the horizon, with planks.
    if (v > 0.62f) {
        const Colour wood{0.45f, 0.24f, 0.12f};
        const Colour darkWood{0.30f, 0.15f, 0.08f};
        const float plank = std::fmod(u * 6.0f + (v > 0.8f ? 0.5f : 0.0f), 1.0f);
        c = mix(wood, darkWood, smooth(0.9f, 1.0f, plank) + 0.4f * smooth(0.62f, 1.0f, v));
    }
    // The plate: a cream disc with a rim, lit from above, in the middle of the shown part.
    const float px = (static_cast<float>(x) - kSize / 2.0f) / 110.0f;
    const float py = (static_cast<float>(y) - kShownHeight / 2.0f) / 110.0f;
    const float r = std::sqrt(px * px + py * py);
    if (r < 1.0f) {
        const Colour cream{0.97f, 0.92f, 0.80f};
        const Colour rim{0.85f, 0.78f, 0.64f};
        c = mix(cream, rim, smooth(0.70f, 0.78f, r) - smooth(0.86f, 0.95f, r) + 0.0f);
        c = mix(c, cream, 0.3f * (1.0f - smooth(0.0f, 0.6f, r)));
    } else if (r < 1.08f) {
        c = mix(c, Colour{0.1f, 0.05f, 0.05f}, 0.35f * (1.0f - smooth(1.0f, 1.08f, r)));  // shadow
    }
    // Rows below the shown part repeat the table, so bilinear filtering at the edge stays clean.
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <media folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "splash";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::vector<uint8_t> rgb(static_cast<size_t>(kSize) * kSize * 3);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const Colour c = pixel(x, std::min(y, kShownHeight - 1));
            uint8_t* p = &rgb[(static_cast<size_t>(y) * kSize + x) * 3];
            p[0] = static_cast<uint8_t>(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255));
            p[1] = static_cast<uint8_t>(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255));
            p[2] = static_cast<uint8_t>(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255));
        }
    }
    const std::vector<uint8_t> png = encodePng(kSize, kSize, rgb);
    std::ofstream out(folder / "splash.png", std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!out) {
        std::fprintf(stderr, "gen_splash: cannot write %s\n", (folder / "splash.png").c_str());
        return 1;
    }
    return 0;
}
