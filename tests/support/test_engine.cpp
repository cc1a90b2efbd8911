#include "support/test_engine.h"

#include <OGRE/OgreCamera.h>
#include <OGRE/OgreRenderWindow.h>
#include <OGRE/OgreResourceGroupManager.h>
#include <OGRE/OgreRoot.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreSceneNode.h>
#include <OGRE/Overlay/OgreFont.h>
#include <OGRE/Overlay/OgreFontManager.h>
#include <OGRE/Overlay/OgreOverlaySystem.h>
#include <dlfcn.h>

#include "script/event_manager.h"
#include "support/test_support.h"

namespace ZemTest {

TestEngine::TestEngine(const std::string& windowTitle, int windowWidth, int windowHeight, int viewWidth,
                       int viewHeight) {
    LogCapture startLog;  // starts the program's log before the root exists
    // The GL render system and Mesa's software driver stay mapped after the root unloads them, so
    // that what the driver keeps until the process ends is recognised by name (see the leak
    // suppressions below).
    const std::string plugins = ZEM_OGRE_PLUGIN_DIR;
    dlopen((plugins + "/RenderSystem_GL.so").c_str(), RTLD_NOW | RTLD_NODELETE);
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE);
    root_ = new Ogre::Root("", "", "");
    root_->loadPlugin(plugins + "/RenderSystem_GL");
    root_->loadPlugin(plugins + "/Codec_STBI");
    root_->setRenderSystem(root_->getAvailableRenderers().front());
    root_->initialise(false);
    overlaySystem_ = new Ogre::OverlaySystem();
    Ogre::NameValuePairList params{{"hidden", "true"}, {"vsync", "false"}};
    window_ = root_->createRenderWindow(windowTitle, static_cast<unsigned>(windowWidth),
                                        static_cast<unsigned>(windowHeight), false, &params);
    scene_ = root_->createSceneManager();
    scene_->addRenderQueueListener(overlaySystem_);
    camera_ = scene_->createCamera("MainCamera");
    Ogre::SceneNode* node = scene_->getRootSceneNode()->createChildSceneNode();
    node->attachObject(camera_);
    camera_->setProjectionType(Ogre::PT_ORTHOGRAPHIC);
    camera_->setOrthoWindow(static_cast<Ogre::Real>(viewWidth), static_cast<Ogre::Real>(viewHeight));
    node->setPosition(viewWidth / 2.0f, viewHeight / 2.0f, 5000);
    camera_->setNearClipDistance(4500);
    camera_->setFarClipDistance(10000);

    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    groups.addResourceLocation("/usr/share/fonts/truetype/dejavu", "FileSystem", Ogre::RGN_DEFAULT);
    groups.initialiseAllResourceGroups();
    Ogre::FontPtr font = Ogre::FontManager::getSingleton().create("TestFont", Ogre::RGN_DEFAULT);
    font->setType(Ogre::FT_TRUETYPE);
    font->setSource("DejaVuSans.ttf");
    font->setTrueTypeSize(20);
    font->setTrueTypeResolution(72);
    font->load();
    bus_ = std::make_unique<Zem::EventManager>();
}

TestEngine::~TestEngine() {
    bus_.reset();
    scene_->removeRenderQueueListener(overlaySystem_);
    root_->destroySceneManager(scene_);
    delete overlaySystem_;  // needs the root's resource managers
    delete root_;
}

}  // namespace ZemTest

// The GL driver and FreeType keep allocations until the process ends; only our own code counts.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libGLX_mesa.so\nleak:swrast_dri.so\nleak:libgallium\nleak:libLLVM\nleak:libfreetype.so\n"
           "leak:RenderSystem_GL.so\nleak:libglapi.so\n";
}
