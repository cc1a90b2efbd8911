/*
 * Renders sprites off screen and reads the pixels back, so that tests can judge what is really
 * drawn. One global environment holds the engine and the render target for the whole run, while
 * each test gets its own sprite manager and a clock it sets by hand. A drawing test makes
 * materials, places sprites and calls draw(), which sends the update event, renders, sends the end
 * event and returns the pixels. Lua tests reach the same manager through spritesOwner, which has
 * to be repointed whenever the manager is replaced.
 */
#include "sprite_fixture.h"

#include <OGRE/OgreCamera.h>
#include <OGRE/OgreHardwarePixelBuffer.h>
#include <OGRE/OgreMaterialManager.h>
#include <OGRE/OgrePass.h>
#include <OGRE/OgreRenderTexture.h>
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

#include <memory>
#include <sstream>

#include "script/event_manager.h"
#include "script/framework_events.h"
#include "script/lua_filter.h"
#include "script/lua_host.h"
#include "sprites/graphics_lib.h"
#include "sprites/sprite_lib.h"
#include "support/test_engine.h"

namespace ZemTest {
namespace {

// Belongs to the texture made in EngineEnvironment::SetUp, so draw() works only after that has
// run.
Ogre::RenderTexture* target = nullptr;

// GoogleTest sets this up before the first test and tears it down after the last, so materials
// made by one test are still there in the next.
class EngineEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        engine_ = std::make_unique<TestEngine>("sprites test", 64, 64, kViewWidth, kViewHeight);
        // Pictures are read back from a render texture of the view's size.
        Ogre::TexturePtr texture = Ogre::TextureManager::getSingleton().createManual(
            "SpriteTestTarget", Ogre::RGN_DEFAULT, Ogre::TEX_TYPE_2D, kViewWidth, kViewHeight, 0, Ogre::PF_BYTE_RGBA,
            Ogre::TU_RENDERTARGET);
        target = texture->getBuffer()->getRenderTarget();
        // Only the explicit update() in draw() renders here, so a picture matches the sprite
        // update sent just before it.
        target->setAutoUpdated(false);
        Ogre::Viewport* viewport = target->addViewport(engine_->camera());
        // Pixels no sprite covers must compare equal to kBlack.
        viewport->setBackgroundColour(Ogre::ColourValue::Black);
        viewport->setOverlaysEnabled(false);
    }
    // Ends the engine within the test run; GoogleTest deletes the environment object itself only
    // at program exit.
    void TearDown() override { engine_.reset(); }

private:
    std::unique_ptr<TestEngine> engine_;
};

::testing::Environment* const engine = ::testing::AddGlobalTestEnvironment(new EngineEnvironment);

// The self pointer is the fixture's cycleEvents, given at registration; the same function and
// pointer identify the callback when it is removed.
bool recordCycle(int32_t, void* data, void* self) {
    static_cast<std::vector<int>*>(self)->push_back(Zem::eventData<Zem::EVENT_TYPE_SPRITE_CYCLE>(data).tag);
    return false;
}

}  // namespace

// colourAt(x, y) gives an Rgb (opaque) or an Rgba.
template <typename Colour>
std::string pictureMaterial(const std::string& name, int width, int height, Colour colourAt,
                            Ogre::TextureFilterOptions filter = Ogre::TFO_NONE) {
    const std::string full = "Test/" + name;
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    // The name alone is the key: a second call with another size or colour returns the first
    // picture, so different pictures need different names.
    if (materials.resourceExists(full, Ogre::RGN_DEFAULT)) return full;
    Ogre::TexturePtr texture = Ogre::TextureManager::getSingleton().createManual(
        full + ".tex", Ogre::RGN_DEFAULT, Ogre::TEX_TYPE_2D, static_cast<Ogre::uint>(width),
        static_cast<Ogre::uint>(height), 0, Ogre::PF_BYTE_RGBA);
    std::vector<uint8_t> bytes(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgba c{colourAt(x, y)};
            // Four bytes per texel, rows from the top: in a texture 32 wide, texel (2, 1) starts
            // at byte (1 * 32 + 2) * 4 = 136.
            uint8_t* p = &bytes[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = c.rgb.r, p[1] = c.rgb.g, p[2] = c.rgb.b, p[3] = c.a;
        }
    }
    texture->getBuffer()->blitFromMemory(Ogre::PixelBox(width, height, 1, Ogre::PF_BYTE_RGBA, bytes.data()));
    Ogre::MaterialPtr material = materials.create(full, Ogre::RGN_DEFAULT);
    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    // With lighting on, the texel colours would be shaded and the exact comparisons with kRed and
    // the others would fail.
    pass->setLightingEnabled(false);
    pass->createTextureUnitState(full + ".tex")->setTextureFiltering(filter);
    return full;
}

std::string filteredMaterial(const std::string& name, int width, int height,
                             const std::function<Rgba(int, int)>& colourAt) {
    return pictureMaterial(name, width, height, colourAt, Ogre::TFO_BILINEAR);
}

std::string solidMaterial(const std::string& name, int width, int height, Rgb colour) {
    return pictureMaterial(name, width, height, [colour](int, int) { return colour; });
}

std::string quadrantMaterial(const std::string& name, int size) {
    return pictureMaterial(name, size, size, [size](int x, int y) {
        // For size 64 the right and bottom halves begin at 32, so (31, 31) is red and (32, 32)
        // white.
        const bool right = x >= size / 2, bottom = y >= size / 2;
        return bottom ? (right ? kWhite : kBlue) : (right ? kGreen : kRed);
    });
}

std::string unloadedMaterial(const std::string& name) {
    const std::string full = "Test/" + name;
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    if (materials.resourceExists(full, Ogre::RGN_DEFAULT)) return full;
    Ogre::MaterialPtr material = materials.create(full, Ogre::RGN_DEFAULT);
    material->getTechnique(0)->getPass(0)->createTextureUnitState("never_loaded.png");
    return full;
}

size_t Picture::count(Rgb colour) const {
    size_t n = 0;
    for (const Rgb& p : pixels_) n += p == colour;
    return n;
}

std::vector<int> Picture::bounds(Rgb colour) const {
    std::vector<int> box{-1, -1, -1, -1};
    for (int y = 0; y < kViewHeight; ++y) {
        for (int x = 0; x < kViewWidth; ++x) {
            // Rows are scanned downwards, so the first match fixes the top and the latest one the
            // bottom; left and right need comparing in every row. A single match at (5, 7) gives
            // 5, 7, 5, 7.
            if (!(at(x, y) == colour)) continue;
            if (box[0] < 0 || x < box[0]) box[0] = x;
            if (box[1] < 0) box[1] = y;
            if (x > box[2]) box[2] = x;
            box[3] = y;
        }
    }
    return box;
}

void SpriteTest::SetUp() {
    Zem::addEventCallback(Zem::EVENT_TYPE_SPRITE_CYCLE, recordCycle, &cycleEvents);
    makeManager();
}

void SpriteTest::TearDown() {
    sprites.reset();
    spritesOwner.object = nullptr;
    // The callback holds a pointer into this fixture; left registered, it would write to a
    // destroyed vector in a later test.
    Zem::removeEventCallbackAll(recordCycle, &cycleEvents);
}

void SpriteTest::makeManager(Zem::SpriteManager::Renderer renderer) {
    // Destroys the old manager first; the assignment below alone would construct the new one while
    // the old still lived.
    sprites.reset();
    sprites = std::make_unique<Zem::SpriteManager>(renderer);
    spritesOwner.object = sprites.get();
    now = 0;
    // The manager reads the member at each call, so a test moves time just by assigning now.
    sprites->setTimeSource([this] { return now; });
}

Zem::Sprite* SpriteTest::newSprite() {
    Zem::Sprite* sprite = sprites->createSprite();
    sprites->registerSprite(sprite);
    return sprite;
}

void SpriteTest::frameAt(float time) {
    // The time must be set before the events, as the update reads it. Nothing is rendered here.
    now = time;
    Zem::sendEvent(Zem::EVENT_TYPE_SPRITE_UPDATE);
    Zem::sendEvent(Zem::EVENT_TYPE_SPRITE_EVENTS);
}

// Leaves now as it is, so repeated calls draw the same moment.
Picture SpriteTest::draw() {
    Zem::sendEvent(Zem::EVENT_TYPE_SPRITE_UPDATE);
    target->update();
    Zem::sendEvent(Zem::EVENT_TYPE_SPRITE_EVENTS);
    std::vector<uint8_t> bytes(static_cast<size_t>(kViewWidth) * kViewHeight * 4);
    target->copyContentsToMemory(Ogre::Box(0, 0, kViewWidth, kViewHeight),
                                 Ogre::PixelBox(kViewWidth, kViewHeight, 1, Ogre::PF_BYTE_RGBA, bytes.data()));
    std::vector<Rgb> pixels(static_cast<size_t>(kViewWidth) * kViewHeight);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = {bytes[i * 4], bytes[i * 4 + 1], bytes[i * 4 + 2]};
    return Picture(std::move(pixels));
}

void SpriteLuaTest::SetUp() {
    SpriteTest::SetUp();
    // Filters are global and outlive a Lua state. Clearing comes before createLuaState, which
    // installs the sprite library's own.
    Zem::clearLuaEventFilters();
    L = Zem::createLuaState({{&Zem::spriteLibrary, &spritesOwner}, {&Zem::graphicsLibrary}});
    ASSERT_NE(L, nullptr);
}

void SpriteLuaTest::TearDown() {
    // L is null when SetUp failed, since TearDown runs even then. The state closes while the
    // manager its library uses is still alive.
    if (L) lua_close(L);
    Zem::clearLuaEventFilters();
    SpriteTest::TearDown();
}

std::string SpriteLuaTest::run(const std::string& code) {
    // A compile error and a runtime error both leave one value on top of the stack; it is copied
    // before the pop, because Lua owns the string.
    if (luaL_loadstring(L, code.c_str()) != 0 || lua_pcall(L, 0, 0, 0) != 0) {
        std::string message = lua_tostring(L, -1) ? lua_tostring(L, -1) : "(no message)";
        lua_pop(L, 1);
        const size_t colon = message.find("]:");
        // Cuts the chunk name and line: '[string "x()"]:1: boom' becomes 'boom'. Messages without
        // that prefix stay whole.
        if (colon != std::string::npos) message.erase(0, message.find(": ", colon + 2) + 2);
        return message;
    }
    return "";
}

std::string SpriteLuaTest::eval(const std::string& expr) {
    // Everything above base is a result, however many there are; both exits restore this height.
    const int base = lua_gettop(L);
    const std::string chunk = "return " + expr;
    if (luaL_loadstring(L, chunk.c_str()) != 0 || lua_pcall(L, 0, LUA_MULTRET, 0) != 0) {
        std::string message = std::string("error: ") + (lua_tostring(L, -1) ? lua_tostring(L, -1) : "");
        lua_settop(L, base);
        return message;
    }
    std::ostringstream out;
    for (int i = base + 1; i <= lua_gettop(L); ++i) {
        if (i > base + 1) out << ", ";
        // Lua's own tostring also turns nil and booleans into text, for which lua_tostring would
        // give a null pointer. Its result is popped each time, as the loop condition reads the
        // stack height again.
        lua_getglobal(L, "tostring");
        lua_pushvalue(L, i);
        lua_call(L, 1, 1);
        out << lua_tostring(L, -1);
        lua_pop(L, 1);
    }
    lua_settop(L, base);
    return out.str();
}

}  // namespace ZemTest
