/*
 * Finds the game's scene manager, viewport and sizes, taking them from the display state when it
 * is filled in and otherwise from the camera named below.
 */
#include "screens/screen_metrics.h"

#include <OGRE/OgreCamera.h>
#include <OGRE/OgreRenderTarget.h>
#include <OGRE/OgreRenderWindow.h>
#include <OGRE/OgreRoot.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreViewport.h>

#include "base/display_state.h"

namespace Zem {
namespace {
const char* const kMainCamera = "MainCamera";
}  // namespace

Ogre::SceneManager* mainSceneManager() {
    if (display().mainScene) return display().mainScene;
    Ogre::Root* root = Ogre::Root::getSingletonPtr();
    if (!root) return nullptr;
    for (const auto& entry : root->getSceneManagers()) {
        if (entry.second->hasCamera(kMainCamera)) return entry.second;
    }
    return nullptr;
}

Ogre::Viewport* mainViewport() {
    // A scene set in the display state is returned without looking for the camera, so it has to
    // own one of that name: Ogre's getCamera throws for an unknown name.
    Ogre::SceneManager* scene = mainSceneManager();
    return scene ? scene->getCamera(kMainCamera)->getViewport() : nullptr;
}

ViewMetrics viewMetrics() {
    ViewMetrics metrics;
    const Display& shown = display();
    // Both a view width and a window are needed here. Otherwise the view size is the viewport's
    // size in real pixels, and with no viewport either all four sizes stay 0.
    if (shown.viewWidth > 0 && shown.renderWindow) {
        metrics.viewWidth = shown.viewWidth;
        metrics.viewHeight = shown.viewHeight;
        metrics.windowWidth = static_cast<int>(shown.renderWindow->getWidth());
        metrics.windowHeight = static_cast<int>(shown.renderWindow->getHeight());
        return metrics;
    }
    if (Ogre::Viewport* viewport = mainViewport()) {
        metrics.viewWidth = viewport->getActualWidth();
        metrics.viewHeight = viewport->getActualHeight();
        metrics.windowWidth = static_cast<int>(viewport->getTarget()->getWidth());
        metrics.windowHeight = static_cast<int>(viewport->getTarget()->getHeight());
    }
    return metrics;
}

}  // namespace Zem
