#pragma once
// The display: render system, video mode, the render window inside the platform window, the main
// and background scene managers with their cameras and viewports, and the splash screen.
// Screen size is the display mode; view size is the virtual resolution the game is drawn at
// (one world unit per view pixel), also the window size when windowed.
#include <string>
#include <vector>

#include "base/display_state.h"

namespace Ogre {
class Root;
}

namespace Zem {

struct VideoMode {
    int width = 0;
    int height = 0;
};

struct VideoModeChoice {
    int screenWidth = -1;
    int screenHeight = -1;
    int viewWidth = -1;
    int viewHeight = -1;
};

// Parses "W x H" (blanks optional); false when it does not parse or a size is not positive.
bool parseResolution(const std::string& text, int& width, int& height);
// The screen and view sizes for a resolution string: forced ("W x H", taken as it is) or a comma
// list of "W x H" (exactly a supported mode) and "* W x H" (view W x H on the supported mode of
// the closest shape) entries tried in order; 1024 x 768 when nothing fits.
VideoModeChoice selectVideoMode(const std::string& resolution, bool forced, const std::vector<VideoMode>& modes);

// The frame duration for the preference graphics.frameRate: 1 / frameRate above 10 (a rate above
// kMaxFrameRate counts as that: a huge one would remove the frame cap), otherwise the current one.
constexpr double kMaxFrameRate = 240.0;
float frameDurationFor(double frameRate, float current);

// Relative placement of the view, centred on the screen (the letterboxed main viewport).
struct Letterbox {
    float left = 0, top = 0, width = 1, height = 1;
};
Letterbox letterbox(int viewWidth, int viewHeight, int screenWidth, int screenHeight);

enum class DisplayResult { Ready, NoRenderSystem, NoWindow, DriverDeclined };

// The software renderers that stand for "no real graphics driver".
bool isSoftwareRenderer(const std::string& rendererName);

// Creates the overlay system; must exist before the render window.
void createOverlaySystem();
// Window creation: frame rate, render system, video mode, window, driver check, scene managers,
// cameras and viewports, one rendered frame.
DisplayResult createDisplay(Ogre::Root& root, const std::string& title, const std::string& resolution, bool forced);
// The orthographic main camera for the view size: one world unit per view pixel.
void setupMainCamera();
// Shows the splash when the start-up globals name one; 100 frames in full screen, else one.
void showSplash();
// Destroys the splash node and unloads the group of `initMedia`.
void removeSplash();
// Pumps the window's events (dispatched as in the frame loop) and renders one frame.
void renderFrameNow();
// Shutdown, before the engine root goes: the splash and the overlay system.
void destroyOverlaySystem();
// Shutdown, after the engine root is gone: the platform window. The sizes stay readable.
void closeWindow();

}  // namespace Zem
