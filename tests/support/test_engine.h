#pragma once
// The engine for tests that draw: the GL render system on a hidden window, the overlay system, one
// scene with an orthographic "MainCamera" showing a view of viewWidth × viewHeight pixels (y down
// from the top edge, as the program sets it up), the DejaVu font as "TestFont" and the event bus.
// One per test process (a global test environment owns it).
#include <memory>
#include <string>

namespace Ogre {
class Camera;
class OverlaySystem;
class RenderWindow;
class Root;
class SceneManager;
}  // namespace Ogre

namespace Zem {
class EventManager;
}  // namespace Zem

namespace ZemTest {

class TestEngine {
public:
    TestEngine(const std::string& windowTitle, int windowWidth, int windowHeight, int viewWidth, int viewHeight);
    ~TestEngine();
    TestEngine(const TestEngine&) = delete;
    TestEngine& operator=(const TestEngine&) = delete;

    Ogre::RenderWindow* window() const { return window_; }
    Ogre::SceneManager* scene() const { return scene_; }
    Ogre::Camera* camera() const { return camera_; }

private:
    Ogre::Root* root_ = nullptr;
    std::unique_ptr<Zem::EventManager> bus_;
    Ogre::OverlaySystem* overlaySystem_ = nullptr;
    Ogre::RenderWindow* window_ = nullptr;
    Ogre::SceneManager* scene_ = nullptr;
    Ogre::Camera* camera_ = nullptr;
};

}  // namespace ZemTest
