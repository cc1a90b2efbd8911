// Pictures of the bundled levels: the two restaurants' floors (the levels' backdrops), the people
// (seven kinds of guests and the waiter, three frames each), the tables with their chairs and
// a highlight ring, the small items (menus, plates, cloche, icons, sparkles, Rollo, the cue of
// guests who cannot stand their neighbours, the speech bubble), what the shop sells (icons, the
// waiter's shoes, the pieces on the restaurant's wall), and three
// sounds (the pick-up bell, coins, Rollo's leap), as PNG and WAV files in <media>/level/.
// Usage: gen_level_art <media folder>
//
// The chair positions drawn here are the seats content/scripts/level.lua puts customers on.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "canvas.h"
#include "media_output.h"
#include "wav_writer.h"

namespace {

using namespace Canvas;

// --- The floors: 1024 x 768, the levels' backdrops --------------------------------------------------
// Both restaurants put the kitchen counter, the queue, the door and Rollo's basket in the same
// places (the level scripts' layouts rely on them); only the materials and colours differ.

struct FloorStyle {
    Colour wallA, wallB, wallTrim, tileFace, tileSeam;
    Colour orderTop, orderFront, pickupTop, pickupFront;
    Colour carpetEdge, carpet, carpetPattern, rail, railKnob, mat, matLine, band, bandLine;
};

// Wooden planks 28 pixels high, ends staggered from row to row.
void planks(Image& im) {
    const Colour wood{0.62, 0.42, 0.24};
    for (int y = 0; y < im.height; ++y) {
        const int row = y / 28;
        for (int x = 0; x < im.width; ++x) {
            const int offset = (row * 173) % 240;
            const int plank = (x + offset) / 240;
            const double tone = 0.86 + 0.16 * hash(plank, row) + 0.04 * std::sin((x + offset) * 0.09 + row);
            Colour c = shade(wood, tone);
            if (y % 28 == 0 || (x + offset) % 240 == 0) c = shade(wood, 0.55);
            im.blend(x, y, c, 1);
        }
    }
}

// Grey-blue flagstones of two sizes in rows, each stone its own shade, with mottling and dark grout.
void flagstones(Image& im) {
    const Colour stone{0.56, 0.58, 0.60}, warm{0.62, 0.57, 0.50}, grout{0.24, 0.24, 0.26};
    for (int y = 0; y < im.height; ++y) {
        const int row = y / 64;
        const int ry = y % 64;
        for (int x = 0; x < im.width; ++x) {
            const int width = row % 2 ? 96 : 64;
            const int offset = (row * 37) % width;
            const int column = (x + offset) / width;
            const int rx = (x + offset) % width;
            const double h = hash(column, row);
            const double speck = 0.05 * (hash(x / 4, y / 4) - 0.5) + 0.05 * std::sin(x * 0.13 + y * 0.07 + h * 9);
            Colour c = shade(mix(stone, warm, h * 0.6), 0.84 + 0.2 * h + speck);
            const int edge = std::min({rx, width - 1 - rx, ry, 63 - ry});
            if (edge < 2)
                c = grout;
            else if (edge < 4)
                c = shade(c, 0.82);  // bevelled rim
            im.blend(x, y, c, 1);
        }
    }
}

// Rough-cut stones of uneven lengths in courses, each its own shade, in dark mortar.
void rubbleWall(Image& im, const Colour& light, const Colour& dark) {
    for (int course = 0; course * 21 < 126; ++course) {
        const int y0 = 44 + course * 21;
        for (int x0 = -int(hash(course, 7) * 40), k = 0; x0 < 1024; ++k) {
            const int length = 34 + int(hash(k, course) * 40);
            const Colour c = mix(light, dark, hash(k, course + 50) * 0.8);
            roundRect(im, x0 + 1.5, y0 + 1.5, x0 + length - 1.5, y0 + 20, 4, c);
            roundRect(im, x0 + 3, y0 + 2.5, x0 + length - 4, y0 + 6, 2, {1, 1, 1, 0.12});  // the lit upper face
            x0 += length;
        }
    }
}

Image floorPicture(const FloorStyle& s, bool stone) {
    Image im(1024, 768);
    if (stone)
        flagstones(im);
    else
        planks(im);
    // The back wall with the kitchen: the wall covering and a tiled kitchen behind the counter.
    for (int y = 44; y < 170; ++y)
        for (int x = 0; x < 1024; ++x)
            im.blend(x, y, stone ? shade(s.wallB, 0.45) : (x / 16) % 2 == 0 ? s.wallA : s.wallB, 1);
    if (stone) rubbleWall(im, s.wallA, s.wallB);
    for (int y = 44; y < 120; ++y)
        for (int x = 540; x < 1014; ++x) {
            const bool seam = (x - 540) % 24 == 0 || (y - 44) % 24 == 0;
            Colour c = seam ? s.tileSeam : s.tileFace;
            if (stone && !seam && ((x - 540) / 24 + (y - 44) / 24) % 2) c = shade(s.tileFace, 0.8);
            im.blend(x, y, c, 1);
        }
    // Wainscot along the bottom of the wall.
    for (int y = 160; y < 176; ++y)
        for (int x = 0; x < 540; ++x) im.blend(x, y, y < 164 ? s.wallTrim : shade(s.wallTrim, 0.8), 1);
    // The stove and a shelf with pots in the kitchen.
    roundRect(im, 600, 58, 720, 118, 6, {0.22, 0.22, 0.24});
    for (int k = 0; k < 3; ++k) circle(im, 620 + k * 40, 72, 10, {0.12, 0.12, 0.12});
    roundRect(im, 780, 62, 990, 70, 2, {0.45, 0.30, 0.18});
    const Colour pot = stone ? Colour{0.45, 0.55, 0.62} : Colour{0.72, 0.45, 0.2};
    for (int k = 0; k < 5; ++k) roundRect(im, 792 + k * 40, 44 + 4, 816 + k * 40, 62, 4, pot);
    // The counter: the order window on the left, the pick-up counter on the right under warming lamps.
    roundRect(im, 540, 112, 760, 166, 6, s.orderFront);
    roundRect(im, 540, 112, 760, 126, 6, s.orderTop);
    roundRect(im, 772, 112, 1014, 166, 6, s.pickupFront);
    roundRect(im, 772, 112, 1014, 126, 6, s.pickupTop);
    for (int k = 0; k < 3; ++k) {
        const double cx = 820 + k * 75;
        ellipse(im, cx, 104, 24, 8, {1.0, 0.55, 0.15, 0.35});
        roundRect(im, cx - 14, 92, cx + 14, 100, 3, {0.25, 0.25, 0.28});
    }
    // The queue carpet on the left with a rail between its two lanes.
    roundRect(im, 14, 196, 270, 664, 10, s.carpetEdge);
    roundRect(im, 22, 204, 262, 656, 8, s.carpet);
    for (int y = 204; y < 656; y += 2)
        for (int x = 22; x < 262; ++x)
            if ((stone ? (x / 20 + y / 20) % 2 == 0 && (x % 20 < 2 || y % 20 < 2) : (x + y) % 24 < 2))
                im.blend(x, y, s.carpetPattern, 0.3);
    line(im, 142, 210, 142, 650, 4, s.rail);
    for (int k = 0; k < 5; ++k) circle(im, 142, 214 + k * 108, 6, s.railKnob);
    // The door: a doormat at the bottom left where guests come in and leave.
    roundRect(im, 24, 700, 164, 768, 6, s.mat);
    for (int y = 706; y < 768; y += 6) line(im, 32, y, 156, y, 1.5, s.matLine);
    // Rollo's basket in the bottom right corner.
    ellipse(im, 950, 712, 56, 30, {0.45, 0.28, 0.12});
    ellipse(im, 950, 706, 46, 22, stone ? Colour{0.55, 0.70, 0.80} : Colour{0.85, 0.75, 0.55});
    // The band behind the score line.
    for (int y = 0; y < 44; ++y)
        for (int x = 0; x < 1024; ++x) im.blend(x, y, mix(s.band, shade(s.band, 1.5), y / 44.0), 1);
    for (int x = 0; x < 1024; ++x) im.blend(x, 44, s.bandLine, 1);
    return im;
}

// The diner: wooden floor, red striped wallpaper, a red carpet with a brass rail.
const FloorStyle kDiner = {{0.45, 0.16, 0.14}, {0.40, 0.13, 0.12}, {0.35, 0.22, 0.12}, {0.88, 0.90, 0.86},
                           {0.70, 0.72, 0.70}, {0.66, 0.46, 0.28}, {0.50, 0.32, 0.18}, {0.80, 0.82, 0.85},
                           {0.55, 0.57, 0.60}, {0.55, 0.10, 0.12}, {0.68, 0.16, 0.16}, {0.80, 0.62, 0.25},
                           {0.85, 0.68, 0.25}, {0.95, 0.80, 0.35}, {0.20, 0.25, 0.20}, {0.30, 0.36, 0.28},
                           {0.16, 0.10, 0.08}, {0.85, 0.62, 0.25}};
// The second restaurant: flagstones, ochre stone walls, blue and white kitchen tiles, a marble and
// copper counter, a green carpet with an iron rail.
const FloorStyle kCellar = {{0.78, 0.62, 0.38}, {0.62, 0.46, 0.28}, {0.30, 0.32, 0.36}, {0.86, 0.90, 0.96},
                            {0.25, 0.38, 0.62}, {0.90, 0.89, 0.86}, {0.62, 0.62, 0.64}, {0.86, 0.56, 0.34},
                            {0.62, 0.36, 0.20}, {0.10, 0.30, 0.20}, {0.16, 0.44, 0.30}, {0.85, 0.85, 0.60},
                            {0.20, 0.20, 0.22}, {0.40, 0.40, 0.44}, {0.35, 0.22, 0.16}, {0.45, 0.30, 0.22},
                            {0.08, 0.12, 0.16}, {0.55, 0.75, 0.85}};

// --- People: 32 x 48 frames, pivot at (16, 46) --------------------------------------------------------
// Each kind of guest has its own build and height and something to know it by at a glance (a cap
// and backpack, a briefcase, a walking stick, crossed arms, a balloon, a notebook), not only its
// colours.

enum class Hair { shortCut, messy, slick, bun, bald, pigtails, none };
enum class Hat { none, cap, beret };
enum class Holds { nothing, backpack, briefcase, stick, crossedArms, balloon, notebook };

struct Look {
    Colour shirt, hair, legs;
    double top;        // y of the top of the head
    double head;       // head radius
    double halfWidth;  // of the body
    double legLength;
    Hair hairStyle;
    Hat hat = Hat::none;
    Holds holds = Holds::nothing;
    bool skirt = false, glasses = false, moustache = false, frown = false, waiter = false, coat = false;
    Colour extra{0.5, 0.5, 0.5};  // hat, bag, tie, balloon or notebook cover
};

// frame 0 standing, 1 and 2 walking (legs apart one way and the other).
void person(Image& im, int ox, int oy, const Look& k, int frame) {
    const Colour skin{0.96, 0.80, 0.64}, ink{0.1, 0.1, 0.1};
    const double cx = ox + 16, feet = oy + 44;
    const double headY = oy + k.top + k.head;
    const double torsoTop = headY + k.head - 1.5, legTop = feet - k.legLength, torsoBottom = legTop + 3;
    const double w = k.halfWidth;
    const double swing = frame == 0 ? 0 : frame == 1 ? 3 : -3;
    ellipse(im, cx, oy + 44.5, w + 3, 2.5, {0, 0, 0, 0.3});
    if (k.holds == Holds::backpack)  // the pack shows on both sides behind the body
        roundRect(im, cx - w - 3, torsoTop + 1, cx + w + 3, torsoBottom - 4, 4, k.extra);
    if (k.holds == Holds::balloon) {
        line(im, cx + w + 2, torsoTop + 12, ox + 25.5, oy + 13.5, 1, {0.3, 0.3, 0.3});
        ellipse(im, ox + 25.5, oy + 8.5 + (frame == 2 ? 1 : 0), 4.5, 5.5, k.extra);
        circle(im, ox + 24, oy + 6.5, 1.3, {1, 1, 1, 0.6});
    }
    line(im, cx - 4, legTop, cx - 4 - swing, feet, 5, k.legs);
    line(im, cx + 4, legTop, cx + 4 + swing, feet, 5, k.legs);
    line(im, cx - 4 - swing - 1, feet, cx - 4 - swing + 1, feet, 4, shade(k.legs, 0.5));
    line(im, cx + 4 + swing - 1, feet, cx + 4 + swing + 1, feet, 4, shade(k.legs, 0.5));
    const Colour sleeve = shade(k.shirt, 0.8);
    const double armTop = torsoTop + 4, handY = std::min(torsoBottom - 2, armTop + 12);
    // Arms swing against the legs, unless the hand holds something.
    const bool leftHeld = k.holds == Holds::notebook || k.holds == Holds::crossedArms;
    const bool rightHeld = k.holds != Holds::nothing && k.holds != Holds::backpack;
    if (!leftHeld) line(im, cx - w + 1, armTop, cx - w + swing * 0.7, handY, 4, sleeve);
    if (!rightHeld) line(im, cx + w - 1, armTop, cx + w - swing * 0.7, handY, 4, sleeve);
    if (k.skirt) {  // a dress widening to the knees
        polygon(
            im,
            {{cx - w + 1, torsoTop + 2}, {cx + w - 1, torsoTop + 2}, {cx + w + 3, feet - 3}, {cx - w - 3, feet - 3}},
            k.shirt);
    } else if (k.coat) {
        roundRect(im, cx - w, torsoTop, cx + w, feet - 4, 4, k.shirt);
        line(im, cx, torsoTop + 4, cx, feet - 5, 1, shade(k.shirt, 0.7));
    } else {
        roundRect(im, cx - w, torsoTop, cx + w, torsoBottom, 5, k.shirt);
        roundRect(im, cx - w, torsoTop, cx + w, torsoTop + 5, 3, shade(k.shirt, 1.15));
    }
    if (k.waiter) {
        roundRect(im, cx - 6, torsoTop + 2, cx + 6, torsoBottom, 3, {0.1, 0.1, 0.12});
        roundRect(im, cx - 2, torsoTop + 2, cx + 2, torsoBottom, 1, {0.96, 0.96, 0.96});
        ellipse(im, cx, torsoTop + 2, 4, 2, {0.75, 0.1, 0.1});
    }
    switch (k.holds) {
    case Holds::backpack:
        line(im, cx - w + 3, torsoTop + 1, cx - w + 3, torsoBottom - 5, 2, shade(k.extra, 0.7));
        line(im, cx + w - 3, torsoTop + 1, cx + w - 3, torsoBottom - 5, 2, shade(k.extra, 0.7));
        break;
    case Holds::briefcase: {  // a white shirt and tie under the jacket, the case in the right hand
        polygon(im, {{cx - 3, torsoTop}, {cx + 3, torsoTop}, {cx, torsoTop + 8}}, {0.95, 0.95, 0.95});
        line(im, cx, torsoTop + 1, cx, torsoTop + 9, 2, k.extra);
        const double sway = -swing * 0.4;
        line(im, cx + w - 1, armTop, cx + w + 1 + sway, handY, 4, sleeve);
        roundRect(im, cx + w - 4 + sway, handY, cx + w + 5 + sway, handY + 8, 1.5, {0.45, 0.28, 0.12});
        line(im, cx + w - 1 + sway, handY, cx + w + 2 + sway, handY, 1.5, {0.3, 0.18, 0.08});
        break;
    }
    case Holds::stick:
        line(im, cx + w - 1, armTop, cx + w + 3, handY, 4, sleeve);
        line(im, cx + w + 3, handY - 2, cx + w + 4 + swing * 0.3, feet, 2, {0.40, 0.25, 0.12});
        line(im, cx + w + 1, handY - 2, cx + w + 4, handY - 2, 2, {0.40, 0.25, 0.12});
        break;
    case Holds::crossedArms:
        line(im, cx - w + 1, armTop, cx - w + 2, armTop + 7, 4, sleeve);
        line(im, cx + w - 1, armTop, cx + w - 2, armTop + 7, 4, sleeve);
        line(im, cx - w + 2, armTop + 7, cx + w - 3, armTop + 5, 4.5, shade(k.shirt, 0.7));
        line(im, cx + w - 2, armTop + 8, cx - w + 3, armTop + 6, 4.5, shade(k.shirt, 0.85));
        break;
    case Holds::balloon: line(im, cx + w - 1, armTop, cx + w + 2, torsoTop + 12, 3.5, sleeve); break;
    case Holds::notebook:  // held open at the chest, a pen in the other hand
        line(im, cx - w + 1, armTop, cx - 3, armTop + 7, 4, sleeve);
        line(im, cx + w - 1, armTop, cx + 3, armTop + 8, 4, sleeve);
        roundRect(im, cx - 7, armTop + 2, cx + 3, armTop + 12, 1, k.extra);
        roundRect(im, cx - 6, armTop + 3, cx + 2, armTop + 11, 0.5, {0.97, 0.96, 0.9});
        for (int l = 0; l < 3; ++l)
            line(im, cx - 5, armTop + 5 + l * 2, cx + 1, armTop + 5 + l * 2, 0.8, {0.4, 0.4, 0.5});
        line(im, cx + 3, armTop + 8, cx + 6, armTop + 3, 1.5, {0.15, 0.15, 0.2});
        break;
    default: break;
    }
    if (k.coat) ellipse(im, cx, torsoTop + 1, w - 1, 2.5, k.extra);  // a scarf
    // The head, hair or hat, and the face.
    circle(im, cx, headY, k.head, skin);
    const double r = k.head + 0.5;
    auto cap = [&](double below, const Colour& c) {  // the part of a circle above a line
        fill(im, int(cx - r - 3), int(headY - r - 3), int(cx + r + 3), int(headY + 2), c, [=](double x, double y) {
            return std::max(std::hypot(x - cx, y - headY + 0.5) - r, y - (headY - below));
        });
    };
    switch (k.hairStyle) {
    case Hair::shortCut: cap(2.5, k.hair); break;
    case Hair::messy:
        cap(2, k.hair);
        for (int t = -2; t <= 2; ++t) circle(im, cx + t * 3, headY - r + 1 + (t % 2 ? 1 : 0), 2.2, k.hair);
        break;
    case Hair::slick:
        cap(3, k.hair);
        line(im, cx - 2, headY - r + 1, cx - 3, headY - 3, 1, shade(k.hair, 1.8));  // the parting
        break;
    case Hair::bun:
        cap(2, k.hair);
        circle(im, cx, headY - r - 1, 3.5, k.hair);
        break;
    case Hair::bald:  // a fringe over the ears only
        circle(im, cx - r + 1, headY - 1, 2.5, k.hair);
        circle(im, cx + r - 1, headY - 1, 2.5, k.hair);
        circle(im, cx - 2, headY - r + 3, 1.5, {1, 1, 1, 0.5});  // a shine on the scalp
        break;
    case Hair::pigtails:
        cap(2, k.hair);
        circle(im, cx - r - 1.5, headY, 2.8, k.hair);
        circle(im, cx + r + 1.5, headY, 2.8, k.hair);
        break;
    case Hair::none: break;
    }
    if (k.hat == Hat::cap) {
        cap(3.5, k.extra);
        line(im, cx + 2, headY - 3.5, cx + r + 4, headY - 3.5, 2.5, shade(k.extra, 0.8));
    } else if (k.hat == Hat::beret) {
        ellipse(im, cx - 1, headY - r + 1.5, r + 2.5, 3.2, k.extra);
        circle(im, cx - 1, headY - r - 0.5, 1.2, k.extra);
    }
    const double eyes = headY + 1;
    circle(im, cx - 3, eyes, 1.2, ink);
    circle(im, cx + 3, eyes, 1.2, ink);
    if (k.glasses) {
        ring(im, cx - 3, eyes, 2.4, 0.9, {0.15, 0.15, 0.15});
        ring(im, cx + 3, eyes, 2.4, 0.9, {0.15, 0.15, 0.15});
    }
    if (k.frown) {
        line(im, cx - 5, eyes - 3.5, cx - 1.5, eyes - 2, 1.5, shade(k.hair, 0.6));
        line(im, cx + 5, eyes - 3.5, cx + 1.5, eyes - 2, 1.5, shade(k.hair, 0.6));
        circle(im, cx - 5, eyes + 2.5, 1.5, {0.95, 0.45, 0.4, 0.5});
        circle(im, cx + 5, eyes + 2.5, 1.5, {0.95, 0.45, 0.4, 0.5});
    }
    if (k.moustache) {
        line(im, cx - 3.5, eyes + 3.5, cx - 0.5, eyes + 3, 2, k.hair);
        line(im, cx + 3.5, eyes + 3.5, cx + 0.5, eyes + 3, 2, k.hair);
    }
}

Image peopleSheet() {
    Image im(128, 512);
    const Colour brown{0.35, 0.22, 0.12};
    Look regular{{0.25, 0.45, 0.85}, brown, {0.2, 0.22, 0.35}, 5.5, 7.5, 8, 10, Hair::shortCut};
    Look student{{0.30, 0.70, 0.35}, {0.85, 0.65, 0.25}, {0.25, 0.30, 0.55}, 4, 7.5, 6.5, 11, Hair::messy};
    student.hat = Hat::cap;
    student.holds = Holds::backpack;
    student.extra = {0.95, 0.55, 0.15};
    Look business{{0.30, 0.30, 0.36}, {0.15, 0.12, 0.10}, {0.22, 0.22, 0.26}, 2.5, 7, 8, 11.5, Hair::slick};
    business.holds = Holds::briefcase;
    business.extra = {0.75, 0.12, 0.15};
    Look granny{{0.92, 0.55, 0.68}, {0.88, 0.88, 0.92}, {0.55, 0.45, 0.5}, 9, 7.5, 8.5, 7, Hair::bun};
    granny.holds = Holds::stick;
    granny.skirt = granny.glasses = true;
    Look grump{{0.82, 0.20, 0.18}, {0.45, 0.40, 0.36}, {0.3, 0.2, 0.15}, 4, 8, 10, 9, Hair::bald};
    grump.holds = Holds::crossedArms;
    grump.frown = grump.moustache = true;
    Look waiter{{0.97, 0.97, 0.97}, {0.12, 0.10, 0.08}, {0.12, 0.12, 0.14}, 3.5, 7.5, 8, 10, Hair::shortCut};
    waiter.waiter = true;
    Look child{{1.0, 0.80, 0.15}, {0.60, 0.30, 0.12}, {0.20, 0.45, 0.80}, 17, 6.5, 5.5, 8, Hair::pigtails};
    child.holds = Holds::balloon;
    child.extra = {0.95, 0.25, 0.30};
    Look critic{{0.28, 0.24, 0.30}, {0.25, 0.20, 0.18}, {0.15, 0.15, 0.18}, 3.5, 6.5, 6.5, 13, Hair::shortCut};
    critic.hat = Hat::beret;
    critic.holds = Holds::notebook;
    critic.glasses = critic.coat = true;
    critic.extra = {0.55, 0.10, 0.30};
    const Look looks[] = {regular, student, business, granny, grump, waiter, child, critic};
    for (int row = 0; row < 8; ++row)
        for (int f = 0; f < 3; ++f) {
            Image cell(32, 48);
            person(cell, 0, 0, looks[row], f);
            paste(im, cell, f * 32, row * 48);
        }
    return im;
}

// --- Tables: 128 x 128 cells, centre (64, 64) -----------------------------------------------------------

void chair(Image& im, double cx, double cy) {
    roundRect(im, cx - 11, cy - 11, cx + 11, cy + 11, 4, {0.36, 0.20, 0.10});
    roundRect(im, cx - 8, cy - 8, cx + 8, cy + 8, 3, {0.52, 0.30, 0.16});
}

void tableTop(Image& im, double x0, double y0, double x1, double y1, double r) {
    roundRect(im, x0 + 3, y0 + 5, x1 + 3, y1 + 5, r, {0, 0, 0, 0.3});
    roundRect(im, x0, y0, x1, y1, r, {0.92, 0.90, 0.84});
    roundRect(im, x0 + 4, y0 + 4, x1 - 4, y1 - 4, std::max(0.0, r - 4), {0.97, 0.96, 0.92});
}

Image tableSheet() {
    Image im(512, 128);
    // Two seats: a round table, chairs left and right at (+-46, 0).
    for (int s : {-1, 1}) chair(im, 64 + s * 46, 64);
    fill(im, 0, 0, 128, 128, {0, 0, 0, 0.3}, [](double x, double y) { return std::hypot(x - 67, y - 69) - 32; });
    circle(im, 64, 64, 32, {0.92, 0.90, 0.84});
    circle(im, 64, 64, 27, {0.97, 0.96, 0.92});
    // Four seats: chairs at (+-48, +-17).
    for (int s : {-1, 1})
        for (int t : {-1, 1}) chair(im, 128 + 64 + s * 48, 64 + t * 17);
    tableTop(im, 128 + 30, 26, 128 + 98, 102, 8);
    // Six seats: chairs at (+-46, -34 / 0 / 34).
    for (int s : {-1, 1})
        for (int t : {-1, 0, 1}) chair(im, 256 + 64 + s * 46, 64 + t * 34);
    tableTop(im, 256 + 32, 8, 256 + 96, 120, 8);
    // The highlight ring: a soft golden glow, scaled by the script to the table's size.
    fill(im, 384, 0, 512, 128, {1.0, 0.85, 0.3}, [](double x, double y) {
        const double d = std::abs(std::hypot(x - 448, y - 64) - 54);
        return d - 5;
    });
    for (int y = 0; y < 128; ++y)
        for (int x = 384; x < 512; ++x) {
            const double d = std::hypot(x - 448 + 0.5, y - 64 + 0.5);
            if (d < 60) im.blend(x, y, {1.0, 0.9, 0.4}, 0.18 * (1 - d / 60));
        }
    return im;
}

// --- Items: 64 x 64 cells, 8 per row -----------------------------------------------------------------------

void plate(Image& im, int ox, int oy, double food, bool dirty) {
    ellipse(im, ox + 34, oy + 36, 24, 20, {0, 0, 0, 0.25});
    ellipse(im, ox + 32, oy + 32, 24, 20, {0.98, 0.98, 0.98});
    ellipse(im, ox + 32, oy + 32, 17, 14, {0.90, 0.91, 0.93});
    if (food > 0) {
        // A steak with peas and a carrot, eaten from the right.
        const double cut = ox + 14 + 36 * food;
        fill(im, ox, oy, int(cut), oy + 64, {0.55, 0.28, 0.14},
             [=](double x, double y) { return (std::hypot((x - (ox + 30)) / 12, (y - (oy + 30)) / 8) - 1) * 8; });
        for (int k = 0; k < 4; ++k)
            if (ox + 22 + k * 5 < cut) circle(im, ox + 22 + k * 5, oy + 41 - (k % 2) * 2, 2.5, {0.35, 0.75, 0.25});
        if (ox + 40 < cut) line(im, ox + 38, oy + 22, ox + 46, oy + 34, 4, {0.95, 0.55, 0.15});
    }
    if (dirty) {
        circle(im, ox + 26, oy + 28, 3, {0.55, 0.35, 0.2, 0.7});
        circle(im, ox + 38, oy + 36, 2, {0.55, 0.35, 0.2, 0.7});
        line(im, ox + 20, oy + 38, ox + 40, oy + 24, 2, {0.7, 0.7, 0.72});  // a fork left behind
    }
}

// A round face icon with a mood: 0 happy, 1 angry, 2 laughing.
void face(Image& im, int ox, int oy, int mood) {
    const Colour fills[] = {{1.0, 0.85, 0.2}, {0.95, 0.3, 0.2}, {1.0, 0.75, 0.15}};
    circle(im, ox + 32, oy + 32, 26, {0.15, 0.1, 0.05});
    circle(im, ox + 32, oy + 32, 23, fills[mood]);
    const Colour ink{0.2, 0.1, 0.05};
    if (mood == 1) {
        line(im, ox + 18, oy + 20, ox + 28, oy + 25, 3, ink);
        line(im, ox + 46, oy + 20, ox + 36, oy + 25, 3, ink);
        circle(im, ox + 24, oy + 29, 3, ink);
        circle(im, ox + 40, oy + 29, 3, ink);
        fill(im, ox, oy, ox + 64, oy + 64, ink, [=](double x, double y) {
            return std::abs(std::hypot(x - (ox + 32), y - (oy + 54)) - 12) - 1.6 + (y > oy + 46 ? 10 : 0);
        });
    } else {
        if (mood == 2) {
            line(im, ox + 19, oy + 26, ox + 25, oy + 22, 3, ink);
            line(im, ox + 25, oy + 22, ox + 30, oy + 26, 3, ink);
            line(im, ox + 34, oy + 26, ox + 39, oy + 22, 3, ink);
            line(im, ox + 39, oy + 22, ox + 45, oy + 26, 3, ink);
        } else {
            circle(im, ox + 24, oy + 26, 3, ink);
            circle(im, ox + 40, oy + 26, 3, ink);
        }
        fill(im, ox, oy, ox + 64, oy + 64, mood == 2 ? Colour{0.6, 0.1, 0.1} : ink, [=](double x, double y) {
            const double d = std::hypot(x - (ox + 32), y - (oy + 34)) - 13;
            return mood == 2 ? std::max(d, oy + 36 - y) : std::max(std::abs(d + 1.5) - 1.6, oy + 37 - y);
        });
    }
}

void sparkle(Image& im, int ox, int oy, int frame) {
    for (int k = 0; k < 4; ++k) {
        const double a = frame * kPi / 8 + k * kPi / 2;
        const double r = 10 + 8 * std::sin((frame + k) * kPi / 4 + 1);
        const double cx = ox + 32 + std::cos(a) * r, cy = oy + 32 + std::sin(a) * r;
        const double s = 5 + 2 * std::cos((frame + k) * kPi / 2);
        line(im, cx - s, cy, cx + s, cy, 2.5, {1, 0.8, 0.2});
        line(im, cx, cy - s, cx, cy + s, 2.5, {1, 0.8, 0.2});
        circle(im, cx, cy, 2, {1, 1, 1});
    }
    for (int k = 0; k < 3; ++k) circle(im, ox + 20 + k * 12, oy + 46 + (k + frame) % 2 * 3, 5, {0.45, 0.7, 1, 0.8});
}

void cloud(Image& im, int ox, int oy, int frame) {
    for (int k = 0; k < 7; ++k) {
        const double a = k * 2 * kPi / 7 + frame * 0.5;
        circle(im, ox + 32 + std::cos(a) * 15, oy + 32 + std::sin(a) * 11, 11, {0.85, 0.85, 0.82});
    }
    circle(im, ox + 32, oy + 32, 14, {0.92, 0.92, 0.9});
    // Stars and a fist flying out of the dust.
    const double s = frame ? 1 : -1;
    line(im, ox + 32 + 14 * s, oy + 14, ox + 32 + 22 * s, oy + 6, 3, {1, 0.8, 0.1});
    line(im, ox + 32 - 18 * s, oy + 50, ox + 32 - 26 * s, oy + 58, 3, {1, 0.8, 0.1});
    circle(im, ox + 32 + 20 * s, oy + 42, 6, {0.96, 0.8, 0.64});
}

// Rollo: a round ginger cat, asleep (curled) or leaping.
void rollo(Image& im, int ox, int oy, bool awake) {
    const Colour fur{0.95, 0.55, 0.18}, dark{0.75, 0.38, 0.10};
    if (!awake) {
        ellipse(im, ox + 32, oy + 42, 24, 14, fur);
        ellipse(im, ox + 44, oy + 36, 11, 10, fur);
        fill(im, ox, oy, ox + 64, oy + 64, fur, [=](double x, double y) {
            return std::max(std::abs(x - (ox + 50)) + (y - (oy + 26)) * 0.6 - 4, oy + 22 - y);
        });
        line(im, ox + 39, oy + 37, ox + 43, oy + 37, 1.5, dark);
        line(im, ox + 47, oy + 37, ox + 51, oy + 37, 1.5, dark);
        line(im, ox + 10, oy + 44, ox + 24, oy + 52, 5, dark);
        for (int k = 0; k < 3; ++k) line(im, ox + 22 + k * 8, oy + 32, ox + 24 + k * 8, oy + 38, 2, dark);
    } else {
        ellipse(im, ox + 30, oy + 38, 20, 14, fur);
        circle(im, ox + 44, oy + 24, 12, fur);
        for (int s : {-1, 1})
            fill(im, ox, oy, ox + 64, oy + 64, fur, [=](double x, double y) {
                return std::max(std::abs(x - (ox + 44 + s * 7)) + (y - (oy + 12)) * 0.5 - 4, oy + 6 - y);
            });
        circle(im, ox + 40, oy + 22, 2, {0.1, 0.3, 0.1});
        circle(im, ox + 49, oy + 22, 2, {0.1, 0.3, 0.1});
        ellipse(im, ox + 44, oy + 28, 2, 1.5, {0.8, 0.3, 0.35});
        line(im, ox + 12, oy + 36, ox + 4, oy + 22, 5, dark);
        line(im, ox + 20, oy + 48, ox + 14, oy + 58, 5, fur);
        line(im, ox + 40, oy + 48, ox + 46, oy + 58, 5, fur);
        for (int k = 0; k < 3; ++k) line(im, ox + 20 + k * 8, oy + 28, ox + 22 + k * 8, oy + 34, 2, dark);
    }
}

// Row 4, cell 0: the cue over tables whose guests cannot stand each other: a dark cloud with a
// red bolt.
void dislikeCue(Image& im, int ox, int oy) {
    const Colour cloudDark{0.32, 0.26, 0.36}, cloudLight{0.46, 0.4, 0.5};
    for (const auto& c : {std::pair<double, double>{20, 26}, {32, 20}, {44, 26}, {32, 30}})
        circle(im, ox + c.first, oy + c.second, 13, cloudDark);
    circle(im, ox + 28, oy + 20, 8, cloudLight);
    const Colour bolt{0.95, 0.2, 0.15};
    line(im, ox + 36, oy + 32, ox + 27, oy + 45, 4.5, bolt);
    line(im, ox + 27, oy + 45, ox + 36, oy + 46, 4.5, bolt);
    line(im, ox + 36, oy + 46, ox + 28, oy + 60, 4.5, bolt);
}

// Row 4, cells 1 to 3: a speech bubble 192 x 64 whose tail ends at (96, 63) of its cell.
void speechBubble(Image& im, int ox, int oy) {
    const Colour ink{0.2, 0.15, 0.1}, paper{1.0, 0.98, 0.92};
    const auto tail = [=](double grow) {
        return [=](double x, double y) {
            return std::max({std::abs(x - (ox + 96)) - (oy + 62 - y) * 0.62 - grow, oy + 44 - y, y - (oy + 62) - grow});
        };
    };
    roundRect(im, ox + 2, oy + 1, ox + 190, oy + 51, 14, ink);
    fill(im, ox, oy, ox + 192, oy + 64, ink, tail(2));
    roundRect(im, ox + 5, oy + 4, ox + 187, oy + 48, 11, paper);
    fill(im, ox, oy, ox + 192, oy + 64, paper, tail(-0.5));
}

Image itemSheet() {
    Image im(512, 320);
    // Row 0: menu, plates full .. empty, dirty plate, cloche.
    roundRect(im, 16, 10, 48, 54, 3, {0.45, 0.12, 0.12});
    roundRect(im, 19, 13, 45, 51, 2, {0.98, 0.94, 0.82});
    for (int k = 0; k < 5; ++k) line(im, 24, 22 + k * 6, 40 - (k % 2) * 5, 22 + k * 6, 2, {0.5, 0.4, 0.3});
    const double food[] = {1.0, 0.75, 0.5, 0.25, 0.0};
    for (int k = 0; k < 5; ++k) plate(im, 64 * (k + 1), 0, food[k], false);
    plate(im, 64 * 6, 0, 0, true);
    ellipse(im, 64 * 7 + 32, 46, 26, 8, {0.75, 0.76, 0.8});
    fill(im, 64 * 7, 0, 64 * 8, 64, {0.85, 0.86, 0.9},
         [](double x, double y) { return std::max(std::hypot(x - (64 * 7 + 32), (y - 46) * 1.1) - 22, y - 46); });
    fill(im, 64 * 7, 0, 64 * 8, 64, {1, 1, 1, 0.6},
         [](double x, double y) { return std::hypot(x - (64 * 7 + 24), y - 30) - 5; });
    circle(im, 64 * 7 + 32, 20, 4, {0.6, 0.6, 0.65});
    // Row 1: order note, table number card, happy, angry, laughing faces, skull, shield, arrow.
    roundRect(im, 18, 64 + 8, 46, 64 + 56, 2, {1, 1, 0.92});
    for (int k = 0; k < 6; ++k) line(im, 23, 64 + 16 + k * 6, 41 - (k % 3) * 4, 64 + 16 + k * 6, 1.8, {0.25, 0.3, 0.6});
    line(im, 18, 64 + 8, 46, 64 + 8, 3, {0.8, 0.2, 0.2});
    fill(im, 64, 64, 128, 128, {0.25, 0.25, 0.3},
         [](double x, double y) { return std::max(std::abs(x - 96) - 18 + (y - 64) * 0.05, std::abs(y - 96) - 18); });
    roundRect(im, 80, 82, 112, 106, 3, {1, 1, 1});
    roundRect(im, 92, 86, 100, 102, 2, {0.3, 0.3, 0.35});
    for (int m = 0; m < 3; ++m) face(im, 128 + m * 64, 64, m);
    circle(im, 64 * 5 + 32, 64 + 28, 20, {0.95, 0.95, 0.92});
    roundRect(im, 64 * 5 + 20, 64 + 38, 64 * 5 + 44, 64 + 54, 4, {0.95, 0.95, 0.92});
    circle(im, 64 * 5 + 24, 64 + 28, 6, {0.1, 0.1, 0.1});
    circle(im, 64 * 5 + 40, 64 + 28, 6, {0.1, 0.1, 0.1});
    fill(im, 64 * 6, 64, 64 * 7, 128, {0.3, 0.5, 0.85}, [](double x, double y) {
        const double top = std::max(std::abs(x - (64 * 6 + 32)) - 20, std::abs(y - (64 + 24)) - 14);
        const double bottom = std::hypot(x - (64 * 6 + 32), y - (64 + 30)) - 22;
        return y < 64 + 30 ? top : std::max(bottom, -1.0 * (y - (64 + 30)) - 100);
    });
    fill(im, 64 * 7, 64, 64 * 8, 128, {1, 0.85, 0.2}, [](double x, double y) {
        const double cx = 64 * 7 + 32, top = 64 + 10;
        const double shaft = std::max(std::abs(x - cx) - 8, std::max(top - y, y - (top + 22)));
        const double head = std::max(std::abs(x - cx) - (top + 46 - y), top + 20 - y);
        return std::min(shaft, head);
    });
    // Row 2: sparkles (4 frames), fight cloud (2 frames), Rollo asleep and leaping.
    for (int f = 0; f < 4; ++f) sparkle(im, f * 64, 128, f);
    for (int f = 0; f < 2; ++f) cloud(im, 256 + f * 64, 128, f);
    rollo(im, 384, 128, false);
    rollo(im, 448, 128, true);
    // Row 3: the bell of the pick-up counter.
    ellipse(im, 32, 192 + 50, 22, 5, {0.35, 0.3, 0.2});
    fill(im, 0, 192, 64, 256, {0.95, 0.78, 0.25},
         [](double x, double y) { return std::max(std::hypot(x - 32, (y - (192 + 48)) * 1.2) - 20, y - (192 + 48)); });
    circle(im, 32, 192 + 22, 4, {0.95, 0.78, 0.25});
    // Row 3, cells 1 to 6: the patience bar with 0 to 5 of its five segments lit, red to green.
    for (int level = 0; level <= 5; ++level) {
        const int ox = 64 * (level + 1), oy = 192;
        roundRect(im, ox + 4, oy + 26, ox + 60, oy + 38, 4, {0.1, 0.08, 0.06, 0.85});
        const Colour lit = mix({0.9, 0.2, 0.15}, {0.3, 0.85, 0.3}, std::max(0, level - 1) / 4.0);
        for (int k = 0; k < 5; ++k)
            roundRect(im, ox + 7 + k * 10.6, oy + 29, ox + 15.5 + k * 10.6, oy + 35, 2,
                      k < level ? lit : Colour{0.3, 0.28, 0.26});
    }
    dislikeCue(im, 0, 256);
    speechBubble(im, 64, 256);
    return im;
}

// --- What the shop sells, as the player sees it --------------------------------------------------------

// A winged sneaker seen from the side, toe to the right, its sole on y = base.
void sneaker(Image& im, double x0, double base, double length, const Colour& colour) {
    const double h = length * 0.42;
    fill(im, int(x0 - 2), int(base - h - 2), int(x0 + length + 3), int(base + 2), colour, [=](double x, double y) {
        const double heel =
            std::max(std::abs(x - (x0 + length * 0.3)) - length * 0.3, std::abs(y - (base - h / 2)) - h / 2);
        const double toe = std::hypot((x - (x0 + length * 0.72)) / (length * 0.28), (y - base) / (h * 0.62)) - 1;
        return std::min(heel, toe * length * 0.2);
    });
    roundRect(im, x0 - 1, base - length * 0.09, x0 + length + 1, base + length * 0.05, length * 0.05, {1, 1, 1});
    for (int k = 0; k < 2; ++k)
        line(im, x0 + length * (0.38 + k * 0.12), base - h * 0.85, x0 + length * (0.46 + k * 0.12), base - h * 0.45,
             std::max(1.0, length * 0.05), {1, 1, 1});
    // The wing at the heel.
    for (int f = 0; f < 3; ++f)
        line(im, x0 + length * 0.08, base - h * (0.6 + f * 0.15), x0 - length * (0.12 + f * 0.07),
             base - h * (0.9 + f * 0.28), std::max(1.0, length * 0.07), {1, 0.95, 0.75});
}

// The waiter once the shoes are bought: the waiter's frames (row 5) with red winged sneakers, as
// row 8 of the people sheet.
void shodWaiter(Image& people) {
    for (int f = 0; f < 3; ++f) {
        Image cell(32, 48);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 32; ++x) {
                const double* p = &people.px[(static_cast<size_t>(5 * 48 + y) * people.width + f * 32 + x) * 4];
                cell.blend(x, y, {p[0], p[1], p[2], p[3]}, 1);
            }
        const double swing = f == 0 ? 0 : f == 1 ? 3 : -3;
        sneaker(cell, 16 - 4 - swing - 4.5, 45, 8, {0.85, 0.15, 0.15});
        sneaker(cell, 16 + 4 + swing - 3.5, 45, 8, {0.85, 0.15, 0.15});
        paste(people, cell, f * 32, 8 * 48);
    }
}

// 64 x 64 cells: 0 the shoes, 1 the lightning rod, 2 the patience clock, 3 a wall shelf.
Image shopSheet() {
    Image im(256, 64);
    // 0: a pair of winged sneakers, one behind the other.
    sneaker(im, 20, 38, 32, shade({0.85, 0.15, 0.15}, 0.7));
    sneaker(im, 13, 50, 36, {0.90, 0.18, 0.16});
    // 1: a copper rod with a ball tip on a wall bracket, a bolt striking it.
    const Colour copper{0.80, 0.45, 0.20};
    line(im, 64 + 30, 14, 64 + 30, 58, 4, copper);
    circle(im, 64 + 30, 12, 5, shade(copper, 1.15));
    roundRect(im, 64 + 22, 44, 64 + 38, 50, 2, {0.35, 0.35, 0.38});
    roundRect(im, 64 + 20, 40, 64 + 24, 54, 1.5, {0.35, 0.35, 0.38});
    polygon(im, {{64 + 55, 2}, {64 + 39, 20}, {64 + 47, 21}, {64 + 37, 36}, {64 + 58, 15}, {64 + 50, 14}, {64 + 60, 2}},
            {1, 0.85, 0.15});
    glow(im, 64 + 30, 12, 10, {1, 0.95, 0.6, 0.6});
    // 2: a wall clock with a heart at its centre.
    circle(im, 128 + 32, 32, 27, {0.45, 0.28, 0.12});
    circle(im, 128 + 32, 32, 23, {0.99, 0.96, 0.88});
    for (int h = 0; h < 12; ++h) {
        const double a = h * kPi / 6;
        line(im, 128 + 32 + std::sin(a) * 18, 32 - std::cos(a) * 18, 128 + 32 + std::sin(a) * 21, 32 - std::cos(a) * 21,
             2, {0.3, 0.25, 0.2});
    }
    fill(im, 128 + 16, 16, 128 + 48, 48, {0.90, 0.25, 0.40}, [](double x, double y) {
        const double cx = 128 + 32, cy = 33, s = 9;
        const double lobes = std::min(std::hypot(x - (cx - s * 0.5), y - (cy - s * 0.3)),
                                      std::hypot(x - (cx + s * 0.5), y - (cy - s * 0.3))) -
                             s * 0.55;
        const double tip = std::abs(x - cx) + (y - cy) * 0.9 - s * 0.75;
        return std::min(lobes, y > cy - s * 0.3 ? tip : 1e9);
    });
    line(im, 128 + 32, 32, 128 + 32, 16, 2, {0.2, 0.2, 0.25});
    line(im, 128 + 32, 32, 128 + 44, 36, 2, {0.2, 0.2, 0.25});
    // 3: a wooden shelf on two brackets, for the charms of the spells that were made stronger.
    roundRect(im, 192 + 3, 36, 192 + 61, 44, 2, {0.55, 0.33, 0.15});
    line(im, 192 + 4, 37, 192 + 60, 37, 1.5, {0.72, 0.48, 0.25});
    for (double bx : {192 + 12.0, 192 + 52.0})
        polygon(im, {{bx - 3, 44}, {bx + 3, 44}, {bx + 3, 58}}, {0.35, 0.35, 0.38});
    return im;
}

// --- Sounds: 16-bit mono RIFF/WAVE at 22050 Hz ---------------------------------------------------------

constexpr int kRate = 22050;

// A struck tone: partials (frequency factor, level) decaying at `decay` per second.
void tone(std::vector<double>& out, double start, double frequency, double length, double decay, double level,
          std::initializer_list<std::pair<double, double>> partials) {
    const size_t first = static_cast<size_t>(start * kRate), count = static_cast<size_t>(length * kRate);
    if (out.size() < first + count) out.resize(first + count, 0.0);
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double attack = std::min(1.0, t / 0.004);
        double v = 0;
        for (const auto& p : partials) v += p.second * std::sin(2 * kPi * frequency * p.first * t);
        out[first + i] += level * attack * std::exp(-decay * t) * v;
    }
}

// The pick-up bell: a bright ding.
std::vector<double> bellSound() {
    std::vector<double> out;
    tone(out, 0, 1320, 0.9, 5, 0.45, {{1, 1}, {2.76, 0.35}, {5.4, 0.12}});
    return out;
}

// The bill paid: two quick coin notes.
std::vector<double> coinSound() {
    std::vector<double> out;
    tone(out, 0, 1568, 0.12, 25, 0.35, {{1, 1}, {2, 0.3}});
    tone(out, 0.08, 2093, 0.35, 12, 0.35, {{1, 1}, {2, 0.3}});
    return out;
}

// Rollo's leap: a rising boing.
std::vector<double> leapSound() {
    std::vector<double> out(static_cast<size_t>(0.4 * kRate), 0.0);
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        phase += 2 * kPi * (180 + 520 * t / 0.4 + 30 * std::sin(t * 60)) / kRate;
        out[i] = 0.4 * std::min(1.0, t / 0.01) * std::exp(-4 * t) * (std::sin(phase) + 0.3 * std::sin(2 * phase));
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path level;
    if (const int failure = MediaOutput::prepareFolder(argc, argv, "level", level)) return failure;
    const std::string folder = level.string() + "/";
    bool ok = writePicture(folder + "level_floor.png", floorPicture(kDiner, false));
    ok = writePicture(folder + "level_floor2.png", floorPicture(kCellar, true)) && ok;
    Image people = peopleSheet();
    shodWaiter(people);
    ok = writePicture(folder + "level_people.png", people) && ok;
    ok = writePicture(folder + "level_shop.png", shopSheet()) && ok;
    ok = writePicture(folder + "level_tables.png", tableSheet()) && ok;
    ok = writePicture(folder + "level_items.png", itemSheet()) && ok;
    ok = WavWriter::writeMonoWav(folder + "level_bell.wav", bellSound(), kRate) && ok;
    ok = WavWriter::writeMonoWav(folder + "level_coin.wav", coinSound(), kRate) && ok;
    ok = WavWriter::writeMonoWav(folder + "level_leap.wav", leapSound(), kRate) && ok;
    return ok ? 0 : 1;
}
