// Pictures of the bundled menus: the mouse pointer, the start screen's backdrop, button faces and
// the dialog frame: <media>/cursor.png and <media>/gui/menu_*.png.
// Usage: gen_gui <media folder>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "media_output.h"
#include "png_writer.h"

namespace {

using Image = PngWriter::RgbaImage;

float smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// An arrow pointer with its tip at (1, 1): white with a dark outline.
Image cursor() {
    Image image(32, 32);
    // Arrow outline as a polygon; inside test by crossing number.
    const float poly[][2] = {{1, 1}, {1, 24}, {7, 18}, {11, 28}, {15, 26}, {11, 17}, {19, 17}};
    const int n = sizeof(poly) / sizeof(poly[0]);
    auto inside = [&](float px, float py) {
        bool in = false;
        for (int i = 0, j = n - 1; i < n; j = i++) {
            if (((poly[i][1] > py) != (poly[j][1] > py)) &&
                px < (poly[j][0] - poly[i][0]) * (py - poly[i][1]) / (poly[j][1] - poly[i][1]) + poly[i][0]) {
                in = !in;
            }
        }
        return in;
    };
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const float cx = x + 0.5f, cy = y + 0.5f;
            if (!inside(cx, cy)) {
                bool near = false;
                for (int dy = -1; dy <= 1 && !near; ++dy)
                    for (int dx = -1; dx <= 1 && !near; ++dx) near = inside(cx + dx * 1.2f, cy + dy * 1.2f);
                if (near) image.set(x, y, 0.08f, 0.06f, 0.05f, 1);
                continue;
            }
            image.set(x, y, 1.0f, 0.97f, 0.88f, 1);
        }
    }
    return image;
}

// Night-blue to warm lamplight, with two soft lamp glows.
Image backdrop() {
    Image image(1024, 768);
    for (int y = 0; y < image.height; ++y) {
        const float t = static_cast<float>(y) / (image.height - 1);
        for (int x = 0; x < image.width; ++x) {
            float r = 0.06f + 0.30f * t, g = 0.07f + 0.16f * t, b = 0.16f - 0.06f * t;
            for (const float lamp : {256.0f, 768.0f}) {
                const float d = std::hypot(x - lamp, y - 120.0f) / 300.0f;
                const float glow = std::exp(-d * d) * 0.35f;
                r += glow;
                g += glow * 0.75f;
                b += glow * 0.3f;
            }
            image.set(x, y, r, g, b, 1);
        }
    }
    return image;
}

// A rounded button face with a vertical gradient between two colours, at the start screen's button
// size (320 x 56), so the most common buttons draw it one to one.
Image button(float top[3], float bottom[3]) {
    Image image(320, 56);
    const float radius = 16;
    for (int y = 0; y < image.height; ++y) {
        const float t = static_cast<float>(y) / (image.height - 1);
        for (int x = 0; x < image.width; ++x) {
            const float cx = std::clamp(x + 0.5f, radius, image.width - radius);
            const float cy = std::clamp(y + 0.5f, radius, image.height - radius);
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            const float alpha = 1 - smooth(radius - 1.5f, radius, d);
            const float rim = smooth(radius - 4.0f, radius - 2.0f, d) * 0.35f;
            image.set(x, y, top[0] + (bottom[0] - top[0]) * t - rim, top[1] + (bottom[1] - top[1]) * t - rim,
                      top[2] + (bottom[2] - top[2]) * t - rim, alpha);
        }
    }
    return image;
}

// The dialog frame: a 48 x 48 picture whose 16-pixel edges are the border pieces.
Image frame() {
    Image image(48, 48);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 48; ++x) {
            const float edge = std::min({x + 0.5f, y + 0.5f, 47.5f - x, 47.5f - y});
            const float gold = smooth(0, 3, edge) * (1 - smooth(5, 8, edge));
            image.set(x, y, 0.12f + 0.75f * gold, 0.10f + 0.55f * gold, 0.12f + 0.2f * gold, edge < 0.5f ? 0 : 0.95f);
        }
    }
    return image;
}

Image solid(float r, float g, float b, float a) {
    Image image(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) image.set(x, y, r, g, b, a);
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path gui;
    if (const int failure = MediaOutput::prepareFolder(argc, argv, "gui", gui)) return failure;
    auto write = [](const std::filesystem::path& path, const Image& image) {
        return PngWriter::writePng(path.string(), image);
    };
    float normalTop[3] = {0.85f, 0.55f, 0.22f}, normalBottom[3] = {0.55f, 0.30f, 0.10f};
    float hoverTop[3] = {1.0f, 0.75f, 0.35f}, hoverBottom[3] = {0.75f, 0.45f, 0.15f};
    float downTop[3] = {0.45f, 0.25f, 0.08f}, downBottom[3] = {0.70f, 0.42f, 0.16f};
    bool ok = write(gui.parent_path() / "cursor.png", cursor());
    ok = write(gui / "menu_backdrop.png", backdrop()) && ok;
    ok = write(gui / "menu_button.png", button(normalTop, normalBottom)) && ok;
    ok = write(gui / "menu_button_hover.png", button(hoverTop, hoverBottom)) && ok;
    ok = write(gui / "menu_button_down.png", button(downTop, downBottom)) && ok;
    ok = write(gui / "menu_frame.png", frame()) && ok;
    ok = write(gui / "menu_fill.png", solid(0.12f, 0.10f, 0.12f, 1.0f)) && ok;
    ok = write(gui / "menu_shade.png", solid(0, 0, 0, 0.45f)) && ok;
    return ok ? 0 : 1;
}
