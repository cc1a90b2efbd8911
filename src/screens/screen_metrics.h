#pragma once
// Sizes the screens work with: the view size (the virtual resolution mouse positions and GUI
// pixels are given in) and the render window's size, plus the scene manager that shows the game.
// They come from the display set-up; without one (tests) from the main camera's viewport.
namespace Ogre {
class SceneManager;
class Viewport;
}  // namespace Ogre

namespace Zem {

struct ViewMetrics {
    int viewWidth = 0;
    int viewHeight = 0;
    int windowWidth = 0;
    int windowHeight = 0;
};

ViewMetrics viewMetrics();

// The scene manager holding the camera "MainCamera" (the game world), or null.
Ogre::SceneManager* mainSceneManager();
// The viewport of "MainCamera", or null.
Ogre::Viewport* mainViewport();

}  // namespace Zem
