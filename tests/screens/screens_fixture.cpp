#include "screens_fixture.h"

#include <OGRE/OgreCamera.h>
#include <OGRE/OgreMaterialManager.h>
#include <OGRE/OgrePass.h>
#include <OGRE/OgreRenderWindow.h>
#include <OGRE/OgreRoot.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreSceneNode.h>
#include <OGRE/OgreTechnique.h>
#include <OGRE/OgreTextureManager.h>
#include <OGRE/OgreViewport.h>
#include <OGRE/Overlay/OgreFont.h>
#include <OGRE/Overlay/OgreFontManager.h>
#include <OGRE/Overlay/OgreOverlaySystem.h>

#include <dlfcn.h>

#include <filesystem>

#include "app/app_state.h"
#include "script/event_manager.h"
#include "script/lua_filter.h"
#include "script/lua_host.h"
#include "probe.h"

namespace ZemTest {
namespace {

class EngineEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        LogCapture startLog;  // starts the program's log before the root exists
        // The GL render system stays mapped after the root unloads it, so that what the GL driver
        // keeps until the process ends is recognised by name (see the leak suppressions below).
        dlopen((std::string(ZEM_OGRE_PLUGIN_DIR) + "/RenderSystem_GL.so").c_str(), RTLD_NOW | RTLD_NODELETE);
        dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE);  // Mesa's software driver
        root_ = new Ogre::Root("", "", "");
        root_->loadPlugin(std::string(ZEM_OGRE_PLUGIN_DIR) + "/RenderSystem_GL");
        root_->loadPlugin(std::string(ZEM_OGRE_PLUGIN_DIR) + "/Codec_STBI");
        root_->setRenderSystem(root_->getAvailableRenderers().front());
        root_->initialise(false);
        overlaySystem_ = new Ogre::OverlaySystem();
        Ogre::NameValuePairList params{{"hidden", "true"}, {"vsync", "false"}};
        window_ = root_->createRenderWindow("screens test", kViewWidth, kViewHeight, false, &params);
        scene_ = root_->createSceneManager();
        scene_->addRenderQueueListener(overlaySystem_);
        Ogre::Camera* camera = scene_->createCamera("MainCamera");
        Ogre::SceneNode* node = scene_->getRootSceneNode()->createChildSceneNode();
        node->attachObject(camera);
        camera->setProjectionType(Ogre::PT_ORTHOGRAPHIC);
        camera->setOrthoWindow(kViewWidth, kViewHeight);
        node->setPosition(kViewWidth / 2.0f, kViewHeight / 2.0f, 5000);
        camera->setNearClipDistance(4500);
        camera->setFarClipDistance(10000);
        Ogre::Viewport* viewport = window_->addViewport(camera, 1);
        viewport->setBackgroundColour(Ogre::ColourValue::Black);

        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        groups.addResourceLocation("/usr/share/fonts/truetype/dejavu", "FileSystem", Ogre::RGN_DEFAULT);
        groups.initialiseAllResourceGroups();
        Ogre::FontPtr font = Ogre::FontManager::getSingleton().create("TestFont", Ogre::RGN_DEFAULT);
        font->setType(Ogre::FT_TRUETYPE);
        font->setSource("DejaVuSans.ttf");
        font->setTrueTypeSize(20);
        font->setTrueTypeResolution(72);
        font->load();
        Zem::createEventManager();
        renderFrame();
    }
    void TearDown() override {
        Zem::destroyEventManager();
        scene_->removeRenderQueueListener(overlaySystem_);
        root_->destroySceneManager(scene_);
        delete overlaySystem_;  // needs the root's resource managers
        delete root_;
    }

private:
    Ogre::Root* root_ = nullptr;
    Ogre::OverlaySystem* overlaySystem_ = nullptr;
    Ogre::RenderWindow* window_ = nullptr;
    Ogre::SceneManager* scene_ = nullptr;
};

::testing::Environment* const engine = ::testing::AddGlobalTestEnvironment(new EngineEnvironment);

}  // namespace

std::string colourMaterial(const std::string& name, float r, float g, float b) {
    const std::string full = "Test/" + name;
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    if (materials.resourceExists(full, Ogre::RGN_DEFAULT)) return full;
    Ogre::MaterialPtr material = materials.create(full, Ogre::RGN_DEFAULT);
    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    pass->setLightingEnabled(false);
    pass->setDiffuse(r, g, b, 1);
    pass->setAmbient(r, g, b);
    pass->setSelfIllumination(r, g, b);
    pass->setDepthCheckEnabled(false);
    return full;
}

std::string textureMaterial(const std::string& name, int width, int height) {
    const std::string full = "Test/" + name;
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    if (materials.resourceExists(full, Ogre::RGN_DEFAULT)) return full;
    Ogre::TextureManager::getSingleton().createManual(full + ".tex", Ogre::RGN_DEFAULT, Ogre::TEX_TYPE_2D,
                                                      static_cast<Ogre::uint>(width), static_cast<Ogre::uint>(height),
                                                      0, Ogre::PF_BYTE_RGBA);
    Ogre::MaterialPtr material = materials.create(full, Ogre::RGN_DEFAULT);
    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    pass->setLightingEnabled(false);
    pass->createTextureUnitState(full + ".tex");
    return full;
}

void renderFrame() { Ogre::Root::getSingleton().renderOneFrame(); }

void ScreensTest::SetUp() {
    std::filesystem::create_directories(content.file("scripts"));
    std::filesystem::create_directories(content.file("scriptLib"));
    std::filesystem::create_directories(content.file("media"));
    cwd_ = std::make_unique<WorkingDirectory>(content.path());
    Zem::AppState& app = Zem::appState();
    app.scriptsDir = "./scripts";
    app.scriptLibDir = "./scriptLib";
    app.mediaDir = "./media";
    installProbe();
    trace().clear();
    screens = std::make_unique<Zem::ScreenManager>();
    screens->setClock([this] { return now; });
}

void ScreensTest::TearDown() {
    screens.reset();
    cwd_.reset();
}

void ScreensTest::writeScript(const std::string& name, const std::string& code) {
    writeFile(content.file("scripts/" + name + ".lua"), code);
}

Zem::Layer* ScreensTest::load(const std::string& name, const std::string& code, int screen, int layer) {
    writeScript(name, code);
    EXPECT_TRUE(screens->loadLayerNow(name, screen, layer)) << name << " did not load";
    return screens->layerAt(screen, layer);
}

void ScreensTest::frame() {
    screens->onFrameStart();
    screens->onFrameEnd();
    now += 1.0f / 60.0f;
}

std::string ScreensTest::run(Zem::Layer* layer, const std::string& code) {
    lua_State* L = layer->luaState();
    if (luaL_dostring(L, code.c_str()) != 0) {
        std::string message = lua_tostring(L, -1);
        lua_pop(L, 1);
        return message;
    }
    return "";
}

std::string ScreensTest::eval(Zem::Layer* layer, const std::string& expression) {
    lua_State* L = layer->luaState();
    const std::string chunk = "return tostring(" + expression + ")";
    if (luaL_dostring(L, chunk.c_str()) != 0) {
        std::string message = std::string("error: ") + lua_tostring(L, -1);
        lua_pop(L, 1);
        return message;
    }
    std::string value = lua_tostring(L, -1);
    lua_pop(L, 1);
    return value;
}

}  // namespace ZemTest

// The GL driver and FreeType keep allocations until the process ends; only our own code counts.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libGLX_mesa.so\nleak:swrast_dri.so\nleak:libgallium\nleak:libLLVM\nleak:libfreetype.so\n"
           "leak:RenderSystem_GL.so\nleak:libglapi.so\n";
}
