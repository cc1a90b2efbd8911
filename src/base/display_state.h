#pragma once
// What the display set-up leaves for everybody: the screen and view sizes and the engine objects
// the scenes are drawn with. Created and filled by the display (app/), read by screens and sprites.

namespace Ogre {
class Camera;
class OverlayManager;
class OverlaySystem;
class RenderWindow;
class SceneManager;
class SceneNode;
class Viewport;
}  // namespace Ogre

namespace Zem {
namespace Platform {
class Window;
}

struct Display {
    int screenWidth = -1;
    int screenHeight = -1;
    int viewWidth = -1;
    int viewHeight = -1;

    Platform::Window* window = nullptr;  // owned by the display set-up
    Ogre::RenderWindow* renderWindow = nullptr;
    Ogre::SceneManager* mainScene = nullptr;
    Ogre::SceneManager* backgroundScene = nullptr;
    Ogre::Camera* mainCamera = nullptr;
    Ogre::Camera* backgroundCamera = nullptr;
    Ogre::Viewport* mainViewport = nullptr;
    Ogre::Viewport* backgroundViewport = nullptr;
    Ogre::OverlaySystem* overlaySystem = nullptr;
    Ogre::OverlayManager* overlayManager = nullptr;
    Ogre::SceneNode* splashNode = nullptr;
};

Display& display();

}  // namespace Zem
