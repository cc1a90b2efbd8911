// The application icon for the desktop's menu: a lit plate on a night-blue tile with a candle
// beside it, drawn anew at each size the icon theme wants (small sizes stay crisp).
// Usage: gen_icon <media folder>   -> <media folder>/icon/gravelight-<N>.png, N = 16 ... 512
#include <cstdio>
#include <filesystem>
#include <string>

#include "canvas.h"
#include "media_output.h"

namespace {

using Canvas::Colour;

Canvas::Image draw(int size) {
    Canvas::Image im(size, size);
    const double s = size / 64.0;  // drawn on a 64-unit grid
    const Colour night{0.10, 0.12, 0.26}, glowColour{1.0, 0.72, 0.35, 0.55}, plate{0.96, 0.94, 0.90};
    const Colour rim{0.78, 0.70, 0.58}, food{0.86, 0.42, 0.18}, wax{0.98, 0.92, 0.80}, greens{0.35, 0.62, 0.28},
        flame{1.0, 0.80, 0.25};
    Canvas::roundRect(im, 2 * s, 2 * s, 62 * s, 62 * s, 12 * s, night);
    Canvas::glow(im, 32 * s, 34 * s, 30 * s, glowColour);
    Canvas::ellipse(im, 29 * s, 42 * s, 21 * s, 12 * s, rim);
    Canvas::ellipse(im, 29 * s, 41 * s, 19.5 * s, 10.5 * s, plate);
    Canvas::ellipse(im, 29 * s, 41 * s, 13 * s, 6.5 * s, shade(plate, 0.9));
    Canvas::ellipse(im, 26 * s, 39.5 * s, 7 * s, 3.5 * s, food);
    Canvas::circle(im, 34 * s, 42 * s, 2.2 * s, greens);
    Canvas::circle(im, 30 * s, 43.5 * s, 2.0 * s, greens);
    Canvas::roundRect(im, 50 * s, 22 * s, 55 * s, 48 * s, 1.5 * s, wax);
    Canvas::glow(im, 52.5 * s, 16 * s, 9 * s, withAlpha(flame, 0.8));
    Canvas::ellipse(im, 52.5 * s, 17 * s, 2.2 * s, 4 * s, flame);
    return im;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path folder;
    if (int failed = MediaOutput::prepareFolder(argc, argv, "icon", folder)) return failed;
    for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
        const std::string path = (folder / ("gravelight-" + std::to_string(size) + ".png")).string();
        if (!Canvas::writePicture(path, draw(size))) {
            std::fprintf(stderr, "%s: cannot be written\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
