// Drawing for the picture generators: a straight-RGBA canvas of doubles and anti-aliased shapes
// given by signed distances, written through the PNG writer. Header-only: each generator is its
// own program.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "png_writer.h"

namespace Canvas {

constexpr double kPi = 3.14159265358979323846;

struct Colour {
    double r, g, b, a = 1;
};

inline Colour shade(const Colour& c, double f) { return {c.r * f, c.g * f, c.b * f, c.a}; }
inline Colour mix(const Colour& a, const Colour& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
inline Colour withAlpha(const Colour& c, double a) { return {c.r, c.g, c.b, a}; }

struct Image {
    int width, height;
    std::vector<double> px;  // straight RGBA, 0..1
    Image(int w, int h) : width(w), height(h), px(static_cast<size_t>(w) * h * 4, 0.0) {}

    // Paints c over the pixel with the given coverage (source-over, straight alpha).
    void blend(int x, int y, const Colour& c, double coverage) {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        const double sa = std::clamp(c.a * coverage, 0.0, 1.0);
        if (sa <= 0) return;
        double* p = &px[(static_cast<size_t>(y) * width + x) * 4];
        const double da = p[3];
        const double oa = sa + da * (1 - sa);
        for (int k = 0; k < 3; ++k) {
            const double s = k == 0 ? c.r : k == 1 ? c.g : c.b;
            p[k] = oa > 0 ? (s * sa + p[k] * da * (1 - sa)) / oa : 0;
        }
        p[3] = oa;
    }

    double alpha(int x, int y) const { return px[(static_cast<size_t>(y) * width + x) * 4 + 3]; }
};

using Distance = std::function<double(double, double)>;

// Coverage of a pixel by a shape whose signed distance (pixels, negative inside) is d.
inline double cover(double d) { return std::clamp(0.5 - d, 0.0, 1.0); }

// Fills the shape given by a signed distance function over the box (x0, y0) .. (x1, y1).
inline void fill(Image& im, int x0, int y0, int x1, int y1, const Colour& c, const Distance& sdf) {
    for (int y = std::max(0, y0); y < std::min(im.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(im.width, x1); ++x) im.blend(x, y, c, cover(sdf(x + 0.5, y + 0.5)));
}

inline void circle(Image& im, double cx, double cy, double r, const Colour& c) {
    fill(im, int(cx - r - 2), int(cy - r - 2), int(cx + r + 3), int(cy + r + 3), c,
         [=](double x, double y) { return std::hypot(x - cx, y - cy) - r; });
}

// A circle outline of radius r and stroke width w.
inline void ring(Image& im, double cx, double cy, double r, double w, const Colour& c) {
    fill(im, int(cx - r - w - 2), int(cy - r - w - 2), int(cx + r + w + 3), int(cy + r + w + 3), c,
         [=](double x, double y) { return std::abs(std::hypot(x - cx, y - cy) - r) - w / 2; });
}

inline void ellipse(Image& im, double cx, double cy, double rx, double ry, const Colour& c) {
    fill(im, int(cx - rx - 2), int(cy - ry - 2), int(cx + rx + 3), int(cy + ry + 3), c, [=](double x, double y) {
        const double k = std::hypot((x - cx) / rx, (y - cy) / ry);
        return (k - 1) * std::min(rx, ry);
    });
}

// A rectangle with rounded corners (radius r) from (x0, y0) to (x1, y1).
inline void roundRect(Image& im, double x0, double y0, double x1, double y1, double r, const Colour& c) {
    const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, hx = (x1 - x0) / 2 - r, hy = (y1 - y0) / 2 - r;
    fill(im, int(x0 - 1), int(y0 - 1), int(x1 + 2), int(y1 + 2), c, [=](double x, double y) {
        const double qx = std::abs(x - cx) - hx, qy = std::abs(y - cy) - hy;
        return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - r;
    });
}

// Distance from (x, y) to the segment (ax, ay) .. (bx, by).
inline double segmentDistance(double x, double y, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay;
    const double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy + 1e-9), 0.0, 1.0);
    return std::hypot(x - ax - t * dx, y - ay - t * dy);
}

// A line of width w from (ax, ay) to (bx, by) with round ends.
inline void line(Image& im, double ax, double ay, double bx, double by, double w, const Colour& c) {
    fill(im, int(std::min(ax, bx) - w - 2), int(std::min(ay, by) - w - 2), int(std::max(ax, bx) + w + 3),
         int(std::max(ay, by) + w + 3), c,
         [=](double x, double y) { return segmentDistance(x, y, ax, ay, bx, by) - w / 2; });
}

// The signed distance to a polygon (any simple outline, corners in order).
inline Distance polygonDistance(std::vector<std::pair<double, double>> corners) {
    return [corners = std::move(corners)](double x, double y) {
        double d = 1e9;
        bool inside = false;
        for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
            const auto& a = corners[i];
            const auto& b = corners[j];
            d = std::min(d, segmentDistance(x, y, a.first, a.second, b.first, b.second));
            if ((a.second > y) != (b.second > y) &&
                x < (b.first - a.first) * (y - a.second) / (b.second - a.second) + a.first)
                inside = !inside;
        }
        return inside ? -d : d;
    };
}

// Fills a shape given by its distance, grown by `grow` pixels (an outline drawn under the shape).
inline void fillShape(Image& im, double x0, double y0, double x1, double y1, const Colour& c, const Distance& sdf,
                      double grow = 0) {
    fill(im, int(x0 - grow - 2), int(y0 - grow - 2), int(x1 + grow + 3), int(y1 + grow + 3), c,
         [&](double x, double y) { return sdf(x, y) - grow; });
}

// A filled polygon (any simple outline, corners in order).
inline void polygon(Image& im, const std::vector<std::pair<double, double>>& corners, const Colour& c) {
    if (corners.size() < 3) return;
    double x0 = corners[0].first, x1 = x0, y0 = corners[0].second, y1 = y0;
    for (const auto& p : corners) {
        x0 = std::min(x0, p.first), x1 = std::max(x1, p.first);
        y0 = std::min(y0, p.second), y1 = std::max(y1, p.second);
    }
    fillShape(im, x0, y0, x1, y1, c, polygonDistance(corners));
}

// A soft round glow: full colour at the centre fading out to nothing at radius r.
inline void glow(Image& im, double cx, double cy, double r, const Colour& c) {
    for (int y = std::max(0, int(cy - r)); y < std::min(im.height, int(cy + r + 1)); ++y)
        for (int x = std::max(0, int(cx - r)); x < std::min(im.width, int(cx + r + 1)); ++x) {
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / r;
            if (d < 1) im.blend(x, y, c, (1 - d) * (1 - d));
        }
}

// Copies `cell` into `sheet` with its top left corner at (x, y): drawn on its own canvas first,
// nothing of a cell can spill into its neighbours.
inline void paste(Image& sheet, const Image& cell, int x, int y) {
    for (int cy = 0; cy < cell.height; ++cy)
        for (int cx = 0; cx < cell.width; ++cx) {
            const double* p = &cell.px[(static_cast<size_t>(cy) * cell.width + cx) * 4];
            sheet.blend(x + cx, y + cy, {p[0], p[1], p[2], p[3]}, 1);
        }
}

// A small deterministic noise 0..1 for grain and tiles.
inline double hash(int x, int y) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}

// Writes the canvas as a PNG file, each channel rounded to a byte.
inline bool writePicture(const std::string& path, const Image& image) {
    PngWriter::RgbaImage bytes(image.width, image.height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const double* p = &image.px[(static_cast<size_t>(y) * image.width + x) * 4];
            bytes.set(x, y, p[0], p[1], p[2], p[3]);
        }
    return PngWriter::writePng(path, bytes);
}

}  // namespace Canvas
