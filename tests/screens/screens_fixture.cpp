/*
 * Runs the screen manager against a real engine. One engine is started before the first test and
 * shared by all of them, while each test gets its own content folder as working directory and its
 * own screen manager with a clock the test controls. A test writes a Lua script, loads it into a
 * screen and layer slot, steps frames, and then looks into the layer's Lua state with short chunks
 * or expressions.
 */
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

#include <filesystem>
#include <memory>

#include "base/app_state.h"
#include "probe.h"
#include "script/event_manager.h"
#include "script/lua_filter.h"
#include "script/lua_host.h"
#include "support/test_engine.h"

namespace ZemTest {
namespace {

class EngineEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        engine_ = std::make_unique<TestEngine>("screens test", kViewWidth, kViewHeight, kViewWidth, kViewHeight);
        Ogre::Viewport* viewport = engine_->window()->addViewport(engine_->camera(), 1);
        viewport->setBackgroundColour(Ogre::ColourValue::Black);
        // Goes through the Ogre::Root singleton, so it can only come after the engine has been
        // created.
        renderFrame();
    }
    // Ends the engine after the last test but before static destruction, while gtest still holds
    // this object.
    void TearDown() override { engine_.reset(); }

private:
    std::unique_ptr<TestEngine> engine_;
};

::testing::Environment* const engine = ::testing::AddGlobalTestEnvironment(new EngineEnvironment);

}  // namespace

// The name alone decides: a second call with the same name and other colours returns the first
// material unchanged.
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
    // Without the depth check the material is drawn whatever is already in the depth buffer.
    pass->setDepthCheckEnabled(false);
    return full;
}

std::string textureMaterial(const std::string& name, int width, int height) {
    const std::string full = "Test/" + name;
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    if (materials.resourceExists(full, Ogre::RGN_DEFAULT)) return full;
    // The material check above guards this call too, since both resources are made together and
    // Ogre refuses a second one of the same name. The pixels are never filled in; only the size
    // matters.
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
    // The folders must exist first, and the relative paths below resolve only while this object
    // holds the working directory.
    cwd_ = std::make_unique<WorkingDirectory>(content.path());
    Zem::AppState& app = Zem::appState();
    app.scriptsDir = "./scripts";
    app.scriptLibDir = "./scriptLib";
    app.mediaDir = "./media";
    trace().clear();
    screens = std::make_unique<Zem::ScreenManager>();
    // The lambda reads the member on each call, so a test moves time by changing it. It captures
    // the fixture, so the manager must not outlive it.
    screens->setClock([this] { return now; });
}

void ScreensTest::TearDown() {
    // The manager goes first, while its relative paths still lead into the content folder; the
    // folder itself is a member and outlives both.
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
    // Both halves of a frame see the same time: 1.0 in the first, about 1.0167 in the second.
    now += 1.0f / 60.0f;
}

std::string ScreensTest::run(Zem::Layer* layer, const std::string& code) {
    lua_State* L = layer->luaState();
    if (luaL_dostring(L, code.c_str()) != 0) {
        // Copied before the pop, after which Lua may collect the string.
        std::string message = lua_tostring(L, -1);
        lua_pop(L, 1);
        return message;
    }
    return "";
}

std::string ScreensTest::eval(Zem::Layer* layer, const std::string& expression) {
    lua_State* L = layer->luaState();
    // "1 + 1" becomes "return tostring(1 + 1)" and gives "2". Failures carry the prefix "error: "
    // to set them apart from values.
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
