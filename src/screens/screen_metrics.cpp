#include "screens/screen_metrics.h"

#include <OGRE/OgreCamera.h>
#include <OGRE/OgreRenderTarget.h>
#include <OGRE/OgreRoot.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreViewport.h>

namespace Zem {
namespace {
ViewMetricsSource& source() {
    static ViewMetricsSource current = nullptr;
    return current;
}
const char* const kMainCamera = "MainCamera";
}  // namespace

void setViewMetricsSource(ViewMetricsSource newSource) { source() = newSource; }

Ogre::SceneManager* mainSceneManager() {
    Ogre::Root* root = Ogre::Root::getSingletonPtr();
    if (!root) return nullptr;
    for (const auto& entry : root->getSceneManagers()) {
        if (entry.second->hasCamera(kMainCamera)) return entry.second;
    }
    return nullptr;
}

Ogre::Viewport* mainViewport() {
    Ogre::SceneManager* scene = mainSceneManager();
    return scene ? scene->getCamera(kMainCamera)->getViewport() : nullptr;
}

ViewMetrics viewMetrics() {
    if (source()) return source()();
    ViewMetrics metrics;
    if (Ogre::Viewport* viewport = mainViewport()) {
        metrics.viewWidth = viewport->getActualWidth();
        metrics.viewHeight = viewport->getActualHeight();
        metrics.windowWidth = static_cast<int>(viewport->getTarget()->getWidth());
        metrics.windowHeight = static_cast<int>(viewport->getTarget()->getHeight());
    }
    return metrics;
}

}  // namespace Zem
