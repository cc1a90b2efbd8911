// Sprite sheets of the bundled content: the benchmark's sheet (16 frames of 64 x 64 in 256 x 256,
// the same picture the peer benchmark draws), a steaming bowl (8 frames of 64 x 64) and a spinning
// coin (8 frames of 32 x 32) for the start screen, as PNG files in <media>/sprites/.
// Usage: gen_sprites <media folder>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "media_output.h"
#include "png_writer.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

using Image = PngWriter::RgbaImage;

void hsv(double h, double s, double v, double& r, double& g, double& b) {
    const int i = static_cast<int>(std::floor(h * 6)) % 6;
    const double f = h * 6 - std::floor(h * 6);
    const double p = v * (1 - s), q = v * (1 - f * s), u = v * (1 - (1 - f) * s);
    switch (i) {
    case 0: r = v, g = u, b = p; break;
    case 1: r = q, g = v, b = p; break;
    case 2: r = p, g = v, b = u; break;
    case 3: r = p, g = q, b = v; break;
    case 4: r = u, g = p, b = v; break;
    default: r = v, g = p, b = q; break;
    }
}

// 16 frames of 64 x 64: disc, square, diamond and ring in turn, each hue its own, with a white
// spoke that turns with the frame index so the animation can be seen.
Image benchSheet() {
    Image image(256, 256);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            const int f = (y / 64) * 4 + x / 64;
            const double dx = (x % 64) - 31.5, dy = (y % 64) - 31.5;
            const double radius = std::sqrt(dx * dx + dy * dy);
            double d;
            switch (f % 4) {
            case 0: d = 28 - radius; break;
            case 1: d = 24 - std::max(std::abs(dx), std::abs(dy)); break;
            case 2: d = (30 - (std::abs(dx) + std::abs(dy))) * 0.7; break;
            default: d = 8 - std::abs(radius - 20); break;
            }
            const double a = std::clamp(d / 3, 0.0, 1.0);
            double r, g, b;
            hsv(f / 16.0, 0.8, 1, r, g, b);
            const double angle = std::atan2(dy, dx) - f / 16.0 * 2 * kPi;
            if (std::abs(std::sin(angle / 2)) < 0.08 && std::cos(angle) > 0) r = g = b = 1;
            image.set(x, y, r, g, b, a * (0.6 + 0.4 * (1 - radius / 45)));
        }
    }
    return image;
}

double smooth(double edge0, double edge1, double v) {
    const double t = std::clamp((v - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// 8 frames of 64 x 64 in 256 x 128: a bowl with three puffs of steam rising and fading.
Image steamSheet() {
    Image image(256, 128);
    for (int f = 0; f < 8; ++f) {
        const int ox = (f % 4) * 64, oy = (f / 4) * 64;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                const double px = x + 0.5, py = y + 0.5;
                double r = 0, g = 0, b = 0, a = 0;
                // Steam: puffs that rise from the bowl and fade on the way up.
                for (int k = 0; k < 3; ++k) {
                    const double phase = std::fmod(f / 8.0 + k / 3.0, 1.0);
                    const double cy = 40 - phase * 34;
                    const double cx = 32 + std::sin((phase + k) * 2 * kPi) * 6 + (k - 1) * 7;
                    const double dist = std::hypot(px - cx, py - cy);
                    const double puff = (1 - smooth(3, 7, dist)) * (1 - phase) * 0.8;
                    if (puff > a) r = g = b = 0.95, a = puff;
                }
                // The bowl: the lower half of an ellipse with a darker rim.
                const double ex = (px - 32) / 24, ey = (py - 44) / 14;
                if (py >= 44 && ex * ex + ey * ey <= 1) {
                    const double shade = 0.75 + 0.25 * (1 - ey);
                    r = 0.85 * shade, g = 0.42 * shade, b = 0.18 * shade, a = 1;
                } else if (std::abs(py - 44) < 2 && std::abs(ex) <= 1.02) {
                    r = 0.55, g = 0.25, b = 0.1, a = 1;
                }
                image.set(ox + x, oy + y, r, g, b, a);
            }
        }
    }
    return image;
}

// 8 frames of 32 x 32 in 256 x 32: a gold coin turning about its upright axis.
Image coinSheet() {
    Image image(256, 32);
    for (int f = 0; f < 8; ++f) {
        const double half = std::max(1.5, 14 * std::abs(std::cos(f * kPi / 8)));
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const double ex = (x + 0.5 - 16) / half, ey = (y + 0.5 - 16) / 14;
                const double e = ex * ex + ey * ey;
                if (e > 1) continue;
                const double light = 0.7 + 0.3 * std::clamp(-ex * 0.5 - ey * 0.5 + 0.5, 0.0, 1.0);
                const bool rim = e > 0.72;
                image.set(f * 32 + x, y, (rim ? 0.8 : 1.0) * light, (rim ? 0.55 : 0.82) * light,
                          (rim ? 0.1 : 0.25) * light, 1);
            }
        }
    }
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path folder;
    if (const int failure = MediaOutput::prepareFolder(argc, argv, "sprites", folder)) return failure;
    bool ok = PngWriter::writePng((folder / "sprite_sheet.png").string(), benchSheet());
    ok = PngWriter::writePng((folder / "sprite_steam.png").string(), steamSheet()) && ok;
    ok = PngWriter::writePng((folder / "sprite_coin.png").string(), coinSheet()) && ok;
    return ok ? 0 : 1;
}
