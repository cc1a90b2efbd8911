// Pictures of the bundled menus: the mouse pointer, the start screen's backdrop, button faces and
// the dialog frame. Writes PNG files (stored deflate blocks, no compression library needed).
// Usage: gen_gui <media folder>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Image {
    int width, height;
    std::vector<uint8_t> rgba;
    Image(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}
    void set(int x, int y, float r, float g, float b, float a) {
        uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
        p[0] = byte(r);
        p[1] = byte(g);
        p[2] = byte(b);
        p[3] = byte(a);
    }
};

uint32_t crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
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
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    png.insert(png.end(), body.begin(), body.end());
    put32(png, crc32(body.data(), body.size()));
}

bool writePng(const Image& image, const std::string& path) {
    std::vector<uint8_t> raw;  // each row: filter byte 0, then the pixels
    const size_t rowBytes = static_cast<size_t>(image.width) * 4;
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), image.rgba.begin() + y * rowBytes, image.rgba.begin() + (y + 1) * rowBytes);
    }
    std::vector<uint8_t> z = {0x78, 0x01};
    for (size_t pos = 0; pos < raw.size() || pos == 0;) {
        const size_t length = std::min<size_t>(65535, raw.size() - pos);
        const bool last = pos + length == raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<uint8_t>(length));
        z.push_back(static_cast<uint8_t>(length >> 8));
        z.push_back(static_cast<uint8_t>(~length));
        z.push_back(static_cast<uint8_t>(~length >> 8));
        z.insert(z.end(), raw.begin() + pos, raw.begin() + pos + length);
        pos += length;
        if (last) break;
    }
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    put32(z, (b << 16) | a);

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    put32(header, static_cast<uint32_t>(image.width));
    put32(header, static_cast<uint32_t>(image.height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", z);
    chunk(png, "IEND", {});
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(file);
}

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

// A rounded button face with a vertical gradient between two colours.
Image button(float top[3], float bottom[3]) {
    Image image(256, 64);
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
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <media folder>\n", argv[0]);
        return 2;
    }
    const std::string media = argv[1];
    float normalTop[3] = {0.85f, 0.55f, 0.22f}, normalBottom[3] = {0.55f, 0.30f, 0.10f};
    float hoverTop[3] = {1.0f, 0.75f, 0.35f}, hoverBottom[3] = {0.75f, 0.45f, 0.15f};
    float downTop[3] = {0.45f, 0.25f, 0.08f}, downBottom[3] = {0.70f, 0.42f, 0.16f};
    const bool ok = writePng(cursor(), media + "/cursor.png") && writePng(backdrop(), media + "/gui/menu_backdrop.png") &&
                    writePng(button(normalTop, normalBottom), media + "/gui/menu_button.png") &&
                    writePng(button(hoverTop, hoverBottom), media + "/gui/menu_button_hover.png") &&
                    writePng(button(downTop, downBottom), media + "/gui/menu_button_down.png") &&
                    writePng(frame(), media + "/gui/menu_frame.png") &&
                    writePng(solid(0.12f, 0.10f, 0.12f, 1.0f), media + "/gui/menu_fill.png") &&
                    writePng(solid(0, 0, 0, 0.45f), media + "/gui/menu_shade.png");
    if (!ok) {
        std::fprintf(stderr, "gen_gui: cannot write the pictures below %s\n", media.c_str());
        return 1;
    }
    return 0;
}
