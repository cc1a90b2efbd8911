// The splash picture shown while the game starts: a warm evening sky over a table with a lit
// plate in the middle. 512 x 512 texels, of which the top 512 x 384 (4:3) are shown.
// Usage: gen_splash <media folder>   -> <media folder>/splash/splash.png (RGB)
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "media_output.h"
#include "png_writer.h"

namespace {

constexpr int kSize = 512;
constexpr int kShownHeight = 384;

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
    std::filesystem::path folder;
    if (const int failure = MediaOutput::prepareFolder(argc, argv, "splash", folder)) return failure;
    std::vector<uint8_t> rgb(static_cast<size_t>(kSize) * kSize * 3);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const Colour c = pixel(x, std::min(y, kShownHeight - 1));
            uint8_t* p = &rgb[(static_cast<size_t>(y) * kSize + x) * 3];
            p[0] = PngWriter::toByte(c.r);
            p[1] = PngWriter::toByte(c.g);
            p[2] = PngWriter::toByte(c.b);
        }
    }
    const bool ok = PngWriter::writePng((folder / "splash.png").string(), kSize, kSize, PngWriter::Channels::rgb, rgb);
    return ok ? 0 : 1;
}
