#pragma once
// The engine as the sprites see it in the program: a root with the GL render system, the scene of
// "MainCamera" (orthographic, one unit per pixel, at (W/2, H/2, 5000) looking down -Z) drawing into
// a 320 x 240 render texture that tests read back, the overlay system, the event bus, the font
// "TestFont" (DejaVu Sans, size 20) and materials made by the tests. Needs a display (Xvfb).
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "script/lua.h"
#include "script/script_libraries.h"
#include "sprites/sprite_manager.h"
#include "support/test_support.h"

namespace ZemTest {

constexpr int kViewWidth = 320;
constexpr int kViewHeight = 240;

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

struct Rgba {
    Rgba(Rgb colour, uint8_t alpha = 255) : rgb(colour), a(alpha) {}
    Rgb rgb;
    uint8_t a;
};

// A material "Test/<name>" showing a texture of the given size in one opaque colour.
std::string solidMaterial(const std::string& name, int width, int height, Rgb colour);
// A material "Test/<name>" of size x size texels: top-left red, top-right green, bottom-left blue,
// bottom-right white.
std::string quadrantMaterial(const std::string& name, int size);
constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255}, kBlack{0, 0, 0};
// A material "Test/<name>" of the picture colourAt(x, y) gives, with alpha, filtered bilinearly.
std::string filteredMaterial(const std::string& name, int width, int height,
                             const std::function<Rgba(int, int)>& colourAt);
// A material "Test/<name>" whose texture is declared but not loaded (an image file never read).
std::string unloadedMaterial(const std::string& name);

// Pixels of the view as last rendered, row by row from the top.
class Picture {
public:
    Picture(std::vector<Rgb> pixels) : pixels_(std::move(pixels)) {}
    Rgb at(int x, int y) const { return pixels_[static_cast<size_t>(y) * kViewWidth + x]; }
    bool operator==(const Picture& o) const { return pixels_ == o.pixels_; }
    // Number of pixels of the colour.
    size_t count(Rgb colour) const;
    // Smallest rectangle holding every pixel of the colour: x0, y0, x1, y1 inclusive (-1 when none).
    std::vector<int> bounds(Rgb colour) const;

private:
    std::vector<Rgb> pixels_;
};

class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A fresh manager (the previous one is destroyed) drawing with the renderer; clock at 0.
    void makeManager(Zem::SpriteManager::Renderer renderer = Zem::SpriteManager::Renderer::Batched);
    Zem::Sprite* newSprite();
    // Sets the sprite clock and runs a frame's update (-8) and end (-9) through the event bus.
    void frameAt(float time);
    // Runs an update at the current time and renders the view.
    Picture draw();

    LogCapture log;
    float now = 0;
    std::unique_ptr<Zem::SpriteManager> sprites;
    Zem::OwnerSlot<Zem::SpriteManager> spritesOwner;  // the sprite library's: the manager above
    std::vector<int> cycleEvents;                     // data of every EVENT_TYPE_SPRITE_CYCLE sent
};

// The sprite and graphics libraries in a Lua state, with a manager.
class SpriteLuaTest : public SpriteTest {
protected:
    void SetUp() override;
    void TearDown() override;
    std::string run(const std::string& code);   // "" or the error message
    std::string eval(const std::string& expr);  // the results joined by ", " (tostring)
    lua_State* L = nullptr;
};

}  // namespace ZemTest
