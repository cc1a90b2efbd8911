// Sprite sheets of the levels' spells, effects, the Murga and the level's buttons and icons, as PNG
// files in <media>/level/:
//   level_spells.png   64 x 64 cells: row 0 the spell icons speed, zombify, patience, raincheck,
//                      tableswap; row 1 the same greyed (not available or cooling down)
//   level_effects.png  64 x 64 cells: two frames (rows) of speed, zombify, patience, raincheck,
//                      tableswap, frightened, cured and the selectable highlight
//   level_murga.png    96 x 96 cells: idle 1, 2, walk 1, 2; roar 1, 2, leaving 1, 2
//   level_ui.png       64 x 64 cells: pause, resume, star empty, star full, lock, heart, coin, arrow down
// Usage: gen_level_sheets <media folder>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "canvas.h"
#include "media_output.h"

namespace {

using namespace Canvas;
using Points = std::vector<std::pair<double, double>>;

const Colour kWhite{1, 1, 1}, kInk{0.12, 0.08, 0.06};

// --- Shapes -----------------------------------------------------------------------------------------

Distance heartDistance(double cx, double cy, double s) {
    const Distance point =
        polygonDistance({{cx - s * 0.98, cy - s * 0.05}, {cx + s * 0.98, cy - s * 0.05}, {cx, cy + s}});
    return [=](double x, double y) {
        const double lobes = std::min(std::hypot(x - (cx - s * 0.5), y - (cy - s * 0.3)),
                                      std::hypot(x - (cx + s * 0.5), y - (cy - s * 0.3))) -
                             s * 0.56;
        return std::min(lobes, point(x, y));
    };
}

void heart(Image& im, double cx, double cy, double s, const Colour& c, double outline = 0) {
    const Distance d = heartDistance(cx, cy, s);
    if (outline > 0) fillShape(im, cx - s * 1.2, cy - s, cx + s * 1.2, cy + s * 1.1, kInk, d, outline);
    fillShape(im, cx - s * 1.2, cy - s, cx + s * 1.2, cy + s * 1.1, c, d);
    circle(im, cx - s * 0.5, cy - s * 0.38, s * 0.18, {1, 1, 1, 0.55});
}

Points starPoints(double cx, double cy, double outer, double inner, double turn = 0) {
    Points p;
    for (int k = 0; k < 10; ++k) {
        const double a = -kPi / 2 + turn + k * kPi / 5;
        const double r = k % 2 ? inner : outer;
        p.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
    }
    return p;
}

// A four-pointed twinkle.
void twinkle(Image& im, double cx, double cy, double s, const Colour& c) {
    polygon(im,
            {{cx, cy - s},
             {cx + s * 0.22, cy - s * 0.22},
             {cx + s, cy},
             {cx + s * 0.22, cy + s * 0.22},
             {cx, cy + s},
             {cx - s * 0.22, cy + s * 0.22},
             {cx - s, cy},
             {cx - s * 0.22, cy - s * 0.22}},
            c);
    circle(im, cx, cy, s * 0.2, kWhite);
}

// An arc of radius r from angle a0 to a1 (radians, clockwise on screen), stroke w, with an arrow
// head at a1.
void arcArrow(Image& im, double cx, double cy, double r, double a0, double a1, double w, const Colour& c) {
    const double ax = cx + std::cos(a0) * r, ay = cy + std::sin(a0) * r;
    const double bx = cx + std::cos(a1) * r, by = cy + std::sin(a1) * r;
    fill(im, int(cx - r - w - 2), int(cy - r - w - 2), int(cx + r + w + 3), int(cy + r + w + 3), c,
         [=](double x, double y) {
             double a = std::atan2(y - cy, x - cx) - a0;
             while (a < 0) a += 2 * kPi;
             while (a >= 2 * kPi) a -= 2 * kPi;
             const double d = a <= a1 - a0 ? std::abs(std::hypot(x - cx, y - cy) - r)
                                           : std::min(std::hypot(x - ax, y - ay), std::hypot(x - bx, y - by));
             return d - w / 2;
         });
    const double tx = -std::sin(a1), ty = std::cos(a1);  // the direction of travel at the end
    const double nx = std::cos(a1), ny = std::sin(a1);
    const double h = w * 1.6;
    polygon(im, {{bx + tx * h * 1.3, by + ty * h * 1.3}, {bx + nx * h, by + ny * h}, {bx - nx * h, by - ny * h}}, c);
}

// A round badge: a dark rim, the colour lit from the top left.
void badge(Image& im, double cx, double cy, double r, const Colour& c) {
    circle(im, cx + 1.5, cy + 2.5, r, {0, 0, 0, 0.35});
    circle(im, cx, cy, r, shade(c, 0.45));
    fill(im, int(cx - r), int(cy - r), int(cx + r + 1), int(cy + r + 1), c,
         [=](double x, double y) { return std::hypot(x - cx, y - cy) - (r - 3); });
    glow(im, cx - r * 0.35, cy - r * 0.4, r * 0.8, {1, 1, 1, 0.35});
}

void bolt(Image& im, double ox, double oy, const Colour& c) {
    polygon(im,
            {{ox + 36, oy + 10},
             {ox + 22, oy + 35},
             {ox + 31, oy + 35},
             {ox + 26, oy + 54},
             {ox + 44, oy + 26},
             {ox + 34, oy + 26},
             {ox + 40, oy + 10}},
            c);
}

void umbrella(Image& im, double cx, double cy, double s, const Colour& canopy) {
    fill(im, int(cx - s - 2), int(cy - s - 2), int(cx + s + 3), int(cy + 2), canopy, [=](double x, double y) {
        const double dome = std::max(std::hypot(x - cx, y - cy) - s, y - cy);
        double scallops = 1e9;  // the hem between the ribs curves up
        for (int k = 0; k < 3; ++k)
            scallops = std::min(scallops, std::hypot(x - (cx - s + s / 3 + k * 2 * s / 3), y - cy - s * 0.08) - s / 3);
        return std::max(dome, -scallops);
    });
    line(im, cx, cy - s * 0.1, cx, cy + s * 0.85, s * 0.12, kInk);
    fill(im, int(cx - s * 0.5), int(cy + s * 0.6), int(cx + 2), int(cy + s * 1.2), kInk, [=](double x, double y) {
        const double hx = cx - s * 0.2, hy = cy + s * 0.85;
        return std::max(std::abs(std::hypot(x - hx, y - hy) - s * 0.2) - s * 0.06, hy - y);
    });
}

void ticket(Image& im, double cx, double cy, double w, double h, const Colour& c) {
    fill(im, int(cx - w - 2), int(cy - h - 2), int(cx + w + 3), int(cy + h + 3), c, [=](double x, double y) {
        const double box = std::max(std::abs(x - cx) - w, std::abs(y - cy) - h);
        const double notch = std::min(std::hypot(x - (cx - w), y - cy), std::hypot(x - (cx + w), y - cy)) - h * 0.35;
        return std::max(box, -notch);
    });
    for (double y = cy - h + 2; y < cy + h - 1; y += 3)
        line(im, cx + w * 0.45, y, cx + w * 0.45, y + 1, 1, shade(c, 0.6));
    for (int k = 0; k < 2; ++k)
        line(im, cx - w * 0.65, cy - h * 0.35 + k * h * 0.7, cx + w * 0.2, cy - h * 0.35 + k * h * 0.7, 1.6,
             shade(c, 0.5));
}

// --- Spells: row 0 the icons, row 1 the same greyed -------------------------------------------------

void spellIcon(Image& im, int spell, double ox, double oy) {
    const double cx = ox + 32, cy = oy + 32;
    switch (spell) {
    case 0:  // speed: a lightning bolt with motion streaks
        badge(im, cx, cy, 28, {0.20, 0.50, 0.95});
        for (int k = 0; k < 3; ++k)
            line(im, ox + 9, oy + 22 + k * 9, ox + 20 - k * 2, oy + 22 + k * 9, 3, {1, 1, 1, 0.8});
        bolt(im, ox + 1.5, oy + 1.5, shade({1, 0.8, 0.1}, 0.5));
        bolt(im, ox, oy, {1.0, 0.88, 0.2});
        break;
    case 1:  // zombify: a pale green face with hollow, uneven eyes and a stitched mouth
        badge(im, cx, cy, 28, {0.30, 0.62, 0.22});
        ellipse(im, cx, cy + 1, 15, 17, {0.72, 0.88, 0.55});
        circle(im, cx - 6, cy - 3, 4.5, {0.15, 0.22, 0.1});
        circle(im, cx + 6, cy - 2, 3.2, {0.15, 0.22, 0.1});
        circle(im, cx - 6, cy - 3, 1.4, {0.9, 1, 0.5});
        circle(im, cx + 6, cy - 2, 1.1, {0.9, 1, 0.5});
        line(im, cx - 8, cy + 9, cx + 8, cy + 8, 1.8, {0.15, 0.22, 0.1});
        for (int k = -2; k <= 2; ++k) line(im, cx + k * 3.5, cy + 6, cx + k * 3.5, cy + 11, 1.4, {0.15, 0.22, 0.1});
        break;
    case 2:  // patience: a heart with a clock face
        badge(im, cx, cy, 28, {0.85, 0.30, 0.55});
        heart(im, cx, cy + 1, 15, {1.0, 0.85, 0.90}, 1.5);
        ring(im, cx, cy + 1, 6, 1.6, {0.75, 0.15, 0.35});
        line(im, cx, cy + 1, cx, cy - 3, 1.6, {0.75, 0.15, 0.35});
        line(im, cx, cy + 1, cx + 3, cy + 2, 1.6, {0.75, 0.15, 0.35});
        break;
    case 3:  // rain check: a ticket under an umbrella
        badge(im, cx, cy, 28, {0.12, 0.58, 0.62});
        ticket(im, cx + 4, cy + 11, 13, 7, {1.0, 0.85, 0.35});
        umbrella(im, cx - 3, cy - 2, 14, {0.95, 0.95, 0.98});
        break;
    default:  // table swap: two curved arrows chasing each other
        badge(im, cx, cy, 28, {0.95, 0.55, 0.15});
        roundRect(im, cx - 7, cy - 5, cx + 7, cy + 5, 2, {0.55, 0.30, 0.12});
        arcArrow(im, cx, cy, 16, kPi * 1.05, kPi * 1.8, 4, kWhite);
        arcArrow(im, cx, cy, 16, kPi * 0.05, kPi * 0.8, 4, kWhite);
        break;
    }
}

// Copies the cell at (sx, sy) to (dx, dy), its colours turned to a dim grey.
void greyCopy(Image& im, int sx, int sy, int dx, int dy, int size) {
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double* s = &im.px[(static_cast<size_t>(sy + y) * im.width + sx + x) * 4];
            const double grey = 0.15 + 0.45 * (0.3 * s[0] + 0.59 * s[1] + 0.11 * s[2]);
            double* d = &im.px[(static_cast<size_t>(dy + y) * im.width + dx + x) * 4];
            d[0] = d[1] = grey;
            d[2] = grey * 1.05;
            d[3] = s[3] * 0.85;
        }
}

Image spellSheet() {
    Image im(320, 128);
    for (int spell = 0; spell < 5; ++spell) {
        spellIcon(im, spell, spell * 64, 0);
        greyCopy(im, spell * 64, 0, spell * 64, 64, 64);
    }
    return im;
}

// --- Effects: frame 1 in row 0, frame 2 in row 1 -------------------------------------------------------

void effect(Image& im, int kind, int frame, double ox, double oy) {
    const double cx = ox + 32, cy = oy + 32, f = frame;
    switch (kind) {
    case 0:  // speed: streaks trailing on the left
        for (int k = 0; k < 5; ++k) {
            const double y = oy + 12 + k * 10 + (k % 2) * 2;
            const double length = 14 + 8 * std::fmod(k * 0.37 + f * 0.5, 1.0) * 2;
            const double x = ox + 6 + f * 4 + (k % 2) * 5;
            line(im, x, y, x + length, y, 3, {0.85, 0.95, 1.0, 0.85});
            line(im, x + length, y, x + length + 6, y, 3, {0.4, 0.7, 1.0, 0.9});
        }
        break;
    case 1:  // zombify: a green haze with rising bubbles
        for (int k = 0; k < 6; ++k) {
            const double a = k * kPi / 3 + f * 0.6;
            glow(im, cx + std::cos(a) * 12, cy + std::sin(a) * 14, 18, {0.35, 0.85, 0.25, 0.7});
        }
        for (int k = 0; k < 4; ++k) {
            const double bx = ox + 14 + k * 12, by = oy + 50 - std::fmod(k * 13 + f * 10, 40);
            ring(im, bx, by, 3 + k % 2, 1.3, {0.6, 1.0, 0.4, 0.9});
        }
        break;
    case 2:  // patience: a glowing heart
        glow(im, cx, cy, 30 + f * 2, {1.0, 0.55, 0.75, 0.8 - f * 0.2});
        heart(im, cx, cy, 13 + f * 1.5, {1.0, 0.30, 0.50}, 1.5);
        break;
    case 3:  // rain check: a ticket under a bobbing umbrella
        ticket(im, cx + 4, cy + 14 - f, 14, 8, {1.0, 0.85, 0.35});
        umbrella(im, cx - 4, cy - 6 - f * 2, 17, {0.25, 0.65, 0.95});
        break;
    case 4:  // table swap: two curved arrows going round
        arcArrow(im, cx, cy, 20, kPi * (1.0 + f * 0.25), kPi * (1.75 + f * 0.25), 5, {1.0, 0.65, 0.15});
        arcArrow(im, cx, cy, 20, kPi * (0.0 + f * 0.25), kPi * (0.75 + f * 0.25), 5, {1.0, 0.65, 0.15});
        break;
    case 5: {  // frightened: "!" over the head and sweat drops flying off
        const double shake = frame ? 2 : -2;
        roundRect(im, cx - 4.5 + shake, oy + 3, cx + 4.5 + shake, oy + 27, 4, kInk);
        roundRect(im, cx - 3 + shake, oy + 4.5, cx + 3 + shake, oy + 25.5, 3, {1.0, 0.85, 0.15});
        circle(im, cx + shake, oy + 33, 4.5, kInk);
        circle(im, cx + shake, oy + 33, 3, {1.0, 0.85, 0.15});
        for (int s : {-1, 1}) {  // a drop: round below, pointed on top
            const double dx = cx + s * (17 + f * 3), dy = oy + 24 + f * 5;
            const Distance drop = [=](double x, double y) {
                const double round = std::hypot(x - dx, y - dy) - 5.5;
                const double point = std::abs(x - dx) * 1.9 - (y - (dy - 12)) * 0.55;
                return y < dy ? std::max(point, -round - 100) : round;
            };
            fillShape(im, dx - 6, dy - 13, dx + 6, dy + 6, {0.10, 0.25, 0.55}, drop, 1);
            fillShape(im, dx - 6, dy - 13, dx + 6, dy + 6, {0.50, 0.80, 1.0}, drop);
            circle(im, dx - 1.8, dy - 0.5, 1.5, {1, 1, 1, 0.8});
        }
        break;
    }
    case 6:  // cured: sparkles
        for (int k = 0; k < 5; ++k) {
            const double a = k * 2 * kPi / 5 + f * kPi / 5;
            const double r = 16 + (k + frame) % 2 * 8;
            twinkle(im, cx + std::cos(a) * r, cy + std::sin(a) * r, 5 + ((k + frame) % 3) * 2, {1.0, 0.85, 0.3});
        }
        break;
    default:  // the selectable highlight: a ring pulsing out
        glow(im, cx, cy, 30, {1.0, 0.9, 0.4, frame ? 0.15 : 0.3});
        ring(im, cx, cy, 22 + f * 5, 5 - f, {1.0, 0.85, 0.25, frame ? 0.6 : 0.95});
        ring(im, cx, cy, 22 + f * 5, 1.5, {1, 1, 0.85, frame ? 0.5 : 0.9});
        break;
    }
}

Image effectSheet() {
    Image im(512, 128);
    for (int kind = 0; kind < 8; ++kind)
        for (int frame = 0; frame < 2; ++frame) effect(im, kind, frame, kind * 64, frame * 64);
    return im;
}

// --- The Murga: 96 x 96 cells, feet at about (48, 90) ---------------------------------------------------
// A hulking horned beast, twice a guest's size, with glowing eyes, fangs and claws.

enum class Pose { idle, walk, roar, leave };

void murga(Image& im, double ox, double oy, Pose pose, int frame) {
    const Colour fur{0.30, 0.10, 0.36}, dark{0.16, 0.04, 0.20}, belly{0.50, 0.24, 0.50};
    const Colour horn{0.92, 0.86, 0.70}, claw{0.95, 0.92, 0.82}, eye{1.0, 0.85, 0.1};
    const double lean = pose == Pose::walk ? (frame ? 2 : -2) : 0;  // it sways from foot to foot
    const double cx = ox + 48 + lean;
    const double bob = pose == Pose::idle ? frame * 1.5 : pose == Pose::walk ? -2 : 0;
    const double by = oy + 50 + bob;  // the body's centre
    const bool back = pose == Pose::leave;
    ellipse(im, cx, oy + 90, 34, 5, {0, 0, 0, 0.35});
    // Legs with claws; walking (and running off) moves them apart.
    // Walking, one foot is lifted and forward while the other carries it.
    const double step = pose == Pose::walk || back ? (frame ? 1 : -1) : 0;
    for (int s : {-1, 1}) {
        const bool lifted = s * step > 0;
        const double lx = cx + s * 14 + (lifted ? s * 4 : 0), fy = oy + 88 - (lifted ? 7 : 0);
        line(im, cx + s * 14, by + 20, lx, fy - 4, 15, dark);
        if (!back)
            for (int c = -1; c <= 1; ++c)
                polygon(im, {{lx + c * 5 - 2, fy - 3}, {lx + c * 5 + 2, fy - 3}, {lx + c * 5, fy + 2}}, claw);
    }
    if (back) {  // a tail swishing behind as it goes
        const double t = frame ? 1 : -1;
        line(im, cx, by + 18, cx + t * 22, by + 28, 7, dark);
        polygon(im, {{cx + t * 22, by + 22}, {cx + t * 33, by + 30}, {cx + t * 21, by + 34}}, dark);
    }
    // Spikes along the back and head, then the body.
    for (int k = 0; k < 7; ++k) {
        const double a = kPi * (1.1 + k * 0.133);
        const double bx = cx + std::cos(a) * 30, bby = by + std::sin(a) * 28;
        const double tx = cx + std::cos(a) * 42, ty = by + std::sin(a) * 40;
        const double px = -std::sin(a) * 6, py = std::cos(a) * 6;
        polygon(im, {{bx + px, bby + py}, {tx, ty}, {bx - px, bby - py}}, dark);
    }
    ellipse(im, cx, by, 33, 31 + (pose == Pose::idle ? frame : 0), fur);
    for (int k = 0; k < 40; ++k) {  // shaggy fur strokes
        const double a = hash(k, 3) * 2 * kPi, r = 8 + hash(k, 5) * 20;
        const double fx = cx + std::cos(a) * r, fy = by + std::sin(a) * r;
        line(im, fx, fy, fx + 2, fy + 5, 1.5, shade(fur, 0.7));
    }
    // Arms: hanging with claws, raised when it roars, tucked in from the back.
    for (int s : {-1, 1}) {
        const double sx = cx + s * 28, sy = by - 6;
        const double hx = pose == Pose::roar ? cx + s * (36 + frame * 2) : cx + s * (pose == Pose::walk ? 35 : 38);
        const double hy = pose == Pose::roar ? oy + 18 - frame * 2 : by + 18 - (pose == Pose::walk ? s * step * 6 : 0);
        line(im, sx, sy, hx, hy, 11, dark);
        if (!back)
            for (int c = -1; c <= 1; ++c) {
                const double dx = pose == Pose::roar ? c * 4 : s * 2 + c * 3, dy = pose == Pose::roar ? -6 : 6;
                line(im, hx + c * 3, hy, hx + dx + c * 1.5, hy + dy, 2.5, claw);
            }
    }
    // Horns curving up and out.
    for (int s : {-1, 1}) {
        const double hx = cx + s * 16, hy = by - 24;
        polygon(im,
                {{hx - s * 6, hy + 4},
                 {hx + s * 5, hy + 2},
                 {hx + s * 16, hy - 14},
                 {hx + s * 12, hy - 22},
                 {hx + s * 7, hy - 10}},
                horn);
        line(im, hx + s * 3, hy - 1, hx + s * 10, hy - 12, 1.2, shade(horn, 0.7));
    }
    if (back) {
        ellipse(im, cx, by + 4, 20, 18, shade(fur, 0.85));  // the hunched back, no face
        for (int k = 0; k < 4; ++k)
            polygon(im, {{cx - 4, by - 16 + k * 9}, {cx + 4, by - 16 + k * 9}, {cx, by - 24 + k * 9}}, dark);
        for (int k = 0; k < 3; ++k) {  // dust kicked up
            const double dx = cx + (k - 1) * 26 + (frame ? 4 : -4), dy = oy + 86 - k % 2 * 4;
            circle(im, dx, dy, 5 + k % 2 * 2, {0.75, 0.70, 0.62, 0.7});
        }
        return;
    }
    ellipse(im, cx, by + 10, 20, 16, belly);
    // The face: slanted brows over glowing eyes, and a fanged mouth, wide open when it roars.
    const double ey = by - 12;
    for (int s : {-1, 1}) {
        glow(im, cx + s * 11, ey, 9, {1.0, 0.4, 0.1, 0.7});
        ellipse(im, cx + s * 11, ey, 5.5, 4.5, eye);
        ellipse(im, cx + s * 11, ey, 1.6, 3.5, {0.45, 0.0, 0.0});
        polygon(im, {{cx + s * 3, ey - 3}, {cx + s * 19, ey - 11}, {cx + s * 19, ey - 6}, {cx + s * 4, ey + 0}}, dark);
    }
    if (pose == Pose::roar) {
        const double open = frame ? 15 : 12;
        ellipse(im, cx, by + 6, 14, open, {0.35, 0.02, 0.06});
        ellipse(im, cx, by + 6 + open * 0.5, 8, open * 0.35, {0.85, 0.30, 0.35});  // the tongue
        for (int k = -2; k <= 2; ++k) {
            polygon(im,
                    {{cx + k * 5 - 2.5, by + 6 - open + 2},
                     {cx + k * 5 + 2.5, by + 6 - open + 2},
                     {cx + k * 5, by + 6 - open + 8}},
                    claw);
            polygon(im,
                    {{cx + k * 5 - 2.5, by + 6 + open - 2},
                     {cx + k * 5 + 2.5, by + 6 + open - 2},
                     {cx + k * 5, by + 6 + open - 7}},
                    claw);
        }
        for (int k = 0; k < 3; ++k) {  // roar lines
            const double r = 36 + frame * 3;
            for (int s : {-1, 1})
                line(im, cx + s * r, by + 4 + (k - 1) * 9, cx + s * (r + 6), by + 4 + (k - 1) * 13, 2.5,
                     {1.0, 0.9, 0.4, 0.9});
        }
    } else {
        line(im, cx - 12, by + 6, cx + 12, by + 6, 3, {0.25, 0.02, 0.08});
        for (int s : {-1, 1})
            polygon(im, {{cx + s * 9 - 2.5, by + 5}, {cx + s * 9 + 2.5, by + 5}, {cx + s * 9, by + 13}}, claw);
    }
}

Image murgaSheet() {
    Image im(384, 192);
    const Pose poses[] = {Pose::idle, Pose::walk, Pose::roar, Pose::leave};
    for (int p = 0; p < 4; ++p)
        for (int f = 0; f < 2; ++f) {
            Image cell(96, 96);
            murga(cell, 0, 0, poses[p], f);
            paste(im, cell, (p % 2) * 192 + f * 96, (p / 2) * 96);
        }
    return im;
}

// --- Buttons and icons: 64 x 64 cells in one row --------------------------------------------------------

Image uiSheet() {
    Image im(512, 64);
    // 0 pause, 1 resume: round buttons.
    badge(im, 32, 32, 27, {0.25, 0.40, 0.75});
    roundRect(im, 21, 18, 29, 46, 2, kWhite);
    roundRect(im, 35, 18, 43, 46, 2, kWhite);
    badge(im, 96, 32, 27, {0.25, 0.65, 0.30});
    polygon(im, {{88, 17}, {112, 32}, {88, 47}}, kWhite);
    // 2 star empty (an outline with a dim inside), 3 star full.
    const Distance emptyStar = polygonDistance(starPoints(160, 34, 28, 12));
    fillShape(im, 130, 4, 190, 62, {0.25, 0.22, 0.20}, emptyStar, 1);
    fillShape(im, 130, 4, 190, 62, {0.55, 0.52, 0.48, 0.6}, [&](double x, double y) { return emptyStar(x, y) + 3; });
    const Distance fullStar = polygonDistance(starPoints(224, 34, 28, 12));
    fillShape(im, 194, 4, 254, 62, {0.55, 0.35, 0.05}, fullStar, 1);
    fillShape(im, 194, 4, 254, 62, {1.0, 0.80, 0.15}, fullStar);
    polygon(im, starPoints(220, 30, 12, 5), {1.0, 0.95, 0.6, 0.7});
    // 4 lock: a padlock.
    fill(im, 268, 4, 316, 36, {0.60, 0.62, 0.66},
         [](double x, double y) { return std::max(std::abs(std::hypot(x - 288, y - 26) - 11) - 3.5, y - 30); });
    roundRect(im, 270, 28, 306, 58, 5, {0.55, 0.38, 0.08});
    roundRect(im, 272, 30, 304, 56, 4, {0.95, 0.72, 0.20});
    circle(im, 288, 40, 4, kInk);
    polygon(im, {{286, 41}, {290, 41}, {291.5, 50}, {284.5, 50}}, kInk);
    // 5 heart: a life.
    heart(im, 352, 34, 22, {0.92, 0.15, 0.22}, 1.5);
    // 6 coin.
    circle(im, 418, 34, 26, {0.55, 0.38, 0.05});
    circle(im, 416, 32, 25, {0.80, 0.60, 0.12});
    circle(im, 416, 32, 20, {1.0, 0.82, 0.25});
    ring(im, 416, 32, 17, 1.5, {0.80, 0.60, 0.12});
    polygon(im, starPoints(416, 33, 10, 4.5), {0.85, 0.62, 0.10});
    glow(im, 406, 22, 12, {1, 1, 0.9, 0.6});
    // 7 arrow pointing down.
    const Distance arrow = polygonDistance({{470, 6}, {490, 6}, {490, 30}, {502, 30}, {480, 58}, {458, 30}, {470, 30}});
    fillShape(im, 456, 4, 504, 60, {0.45, 0.25, 0.0}, arrow, 1.5);
    fillShape(im, 456, 4, 504, 60, {1.0, 0.78, 0.15}, arrow);
    line(im, 474, 10, 474, 30, 2.5, {1, 1, 0.7, 0.7});
    return im;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path level;
    if (const int failure = MediaOutput::prepareFolder(argc, argv, "level", level)) return failure;
    const std::string folder = level.string() + "/";
    bool ok = writePicture(folder + "level_spells.png", spellSheet());
    ok = writePicture(folder + "level_effects.png", effectSheet()) && ok;
    ok = writePicture(folder + "level_murga.png", murgaSheet()) && ok;
    ok = writePicture(folder + "level_ui.png", uiSheet()) && ok;
    return ok ? 0 : 1;
}
