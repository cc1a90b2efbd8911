// Draws and synthesises the example game's media with the project's own picture and sound writers.
// The results are committed beside it; run it again only to change them:
//   c++ -std=c++17 -O2 -I../../tools make_media.cpp -lz -o /tmp/make_media && /tmp/make_media media
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "canvas.h"
#include "wav_writer.h"

namespace {

using Canvas::Colour;

// Two 64 x 64 frames side by side: wings up, wings down.
Canvas::Image moth() {
    Canvas::Image im(128, 64);
    const Colour wing{0.86, 0.80, 0.66, 0.95}, edge{0.55, 0.46, 0.34}, body{0.36, 0.28, 0.20};
    for (int frame = 0; frame < 2; ++frame) {
        const double cx = frame * 64 + 32, cy = 32, lift = frame == 0 ? -9 : 5;
        for (int side : {-1, 1}) {
            Canvas::ellipse(im, cx + side * 14, cy + lift * 0.6 - 2, 14, 11 - (frame ? 4 : 0), edge);
            Canvas::ellipse(im, cx + side * 14, cy + lift * 0.6 - 2, 12, 9 - (frame ? 4 : 0), wing);
            Canvas::ellipse(im, cx + side * 9, cy + 9, 8, 6, wing);
            Canvas::line(im, cx + side * 2, cy - 14, cx + side * 8, cy - 22, 1.2, body);
        }
        Canvas::ellipse(im, cx, cy, 4, 14, body);
    }
    return im;
}

// The night behind: a dark garden with the lantern's glow in the middle (stretched over the window).
Canvas::Image night() {
    Canvas::Image im(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) im.blend(x, y, {0.05, 0.06 + y / 2560.0, 0.14}, 1);
    Canvas::glow(im, 128, 120, 110, {1.0, 0.75, 0.35, 0.6});
    Canvas::roundRect(im, 116, 100, 140, 140, 4, {0.20, 0.16, 0.12});
    Canvas::roundRect(im, 120, 106, 136, 134, 3, {1.0, 0.86, 0.50});
    Canvas::line(im, 128, 100, 128, 80, 2, {0.20, 0.16, 0.12});
    return im;
}

Canvas::Image cursor() {
    Canvas::Image im(16, 16);
    Canvas::ring(im, 8, 8, 5, 1.5, {1, 1, 1});
    Canvas::circle(im, 8, 8, 1.2, {1, 1, 1});
    return im;
}

// A short soft chime: two sine partials with a fast attack and an exponential fade.
std::vector<double> chime() {
    const int rate = 22050;
    std::vector<double> s(rate * 3 / 10);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / rate, env = std::min(1.0, t * 200) * std::exp(-t * 12);
        s[i] = 0.5 * env * (std::sin(2 * Canvas::kPi * 880 * t) + 0.4 * std::sin(2 * Canvas::kPi * 1320 * t));
    }
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <media folder>\n", argv[0]);
        return 2;
    }
    const std::string media = argv[1];
    const bool ok = Canvas::writePicture(media + "/moth.png", moth()) &&
                    Canvas::writePicture(media + "/night.png", night()) &&
                    Canvas::writePicture(media + "/cursor.png", cursor()) &&
                    WavWriter::writeMonoWav(media + "/catch.wav", chime(), 22050);
    return ok ? 0 : 1;
}
