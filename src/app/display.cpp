/*
 * Chooses the screen and view sizes, builds the window with its two scenes, shows the splash and
 * later takes it all down. The results live in the shared record returned by display(), mostly as
 * bare pointers; the platform window and the splash rectangle are owned by function-local holders
 * here, the other objects mainly by the engine. createDisplay has to succeed before the camera and
 * splash functions have anything to work on. At shutdown destroyOverlaySystem comes before the
 * engine root goes and closeWindow after it.
 */
#include "app/display.h"

#include <OGRE/OgreCamera.h>
#include <OGRE/OgreMaterialManager.h>
#include <OGRE/OgrePass.h>
#include <OGRE/OgreRectangle2D.h>
#include <OGRE/OgreRenderSystem.h>
#include <OGRE/OgreRenderSystemCapabilities.h>
#include <OGRE/OgreRenderWindow.h>
#include <OGRE/OgreResourceGroupManager.h>
#include <OGRE/OgreRoot.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreSceneNode.h>
#include <OGRE/OgreTechnique.h>
#include <OGRE/OgreTextureManager.h>
#include <OGRE/OgreTextureUnitState.h>
#include <OGRE/OgreViewport.h>
#include <OGRE/Overlay/OgreOverlayManager.h>
#include <OGRE/Overlay/OgreOverlaySystem.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "app/win_event_handler.h"
#include "base/app_state.h"
#include "base/log.h"
#include "platform/message_box.h"
#include "platform/window.h"
#include "script/lua_host.h"
#include "script/preferences.h"

namespace Zem {
namespace {

// Owns the window. display().window is only a bare pointer to the same object, so both have to be
// cleared together.
std::unique_ptr<Platform::Window>& platformWindow() {
    static std::unique_ptr<Platform::Window> window;
    return window;
}

// Owns the splash rectangle: a scene node refers to what is attached to it without owning it.
std::unique_ptr<Ogre::Rectangle2D>& splashRectangle() {
    static std::unique_ptr<Ogre::Rectangle2D> rectangle;
    return rectangle;
}

// Two or three conversions both pass, so "* 1024 x 768" is accepted with or without further text
// after the height.
bool parseStarred(const std::string& entry, int& width, int& height) {
    char tail = 0;
    // A size that is not positive cannot make a window.
    return std::sscanf(entry.c_str(), " * %d x %d%c", &width, &height, &tail) >= 2 && width > 0 && height > 0;
}

// The supported mode of the shape closest to width x height; -1 when none has the fixed side.
int closestShape(int width, int height, const std::vector<VideoMode>& modes) {
    if (modes.empty()) return -1;
    // The mode with the largest area decides which side is fixed: the height for a landscape
    // display, the width for a portrait one. With 1024x768, 1366x768 and 1920x1080, a wanted
    // 1200x768 (1.56) leaves the two modes of height 768; their distances are 0.23 and 0.22, so
    // 1366x768 wins.
    size_t largest = 0;
    for (size_t i = 1; i < modes.size(); ++i) {
        // The product is taken in 64 bits, so large sizes cannot overflow an int.
        if (static_cast<long long>(modes[i].width) * modes[i].height >
            static_cast<long long>(modes[largest].width) * modes[largest].height)
            largest = i;
    }
    const bool landscape = modes[largest].width >= modes[largest].height;
    const float wanted = static_cast<float>(width) / static_cast<float>(height);
    int best = -1;
    float bestDistance = 0;
    for (size_t i = 0; i < modes.size(); ++i) {
        if (landscape ? modes[i].height != height : modes[i].width != width) continue;
        const float aspect = static_cast<float>(modes[i].width) / static_cast<float>(modes[i].height);
        const float distance = aspect > wanted ? aspect - wanted : wanted - aspect;
        // The strict comparison keeps the earlier mode when two are equally close.
        if (best < 0 || distance < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = distance;
        }
    }
    return best;
}

// Values that do not parse are skipped. An empty result makes every unforced resolution fall back
// to 1024 x 768, as no entry can match a mode.
std::vector<VideoMode> supportedModes(Ogre::RenderSystem& renderSystem) {
    std::vector<VideoMode> modes;
    const Ogre::ConfigOptionMap& options = renderSystem.getConfigOptions();
    auto found = options.find("Video Mode");
    if (found == options.end()) return modes;
    for (const std::string& value : found->second.possibleValues) {
        VideoMode mode;
        if (parseResolution(value, mode.width, mode.height)) modes.push_back(mode);
    }
    return modes;
}

Ogre::SceneManager* createSceneManager(Ogre::Root& root) {
    // The octree manager when its plug-in is installed, the engine's generic one otherwise.
    try {
        return root.createSceneManager("OctreeSceneManager");
    } catch (const Ogre::Exception&) {
        return root.createSceneManager();
    }
}

// Each camera gets a node of its own, which placeCamera moves in place of the camera; a camera
// without a parent node cannot be passed there.
Ogre::Camera* createCamera(Ogre::SceneManager& scene, const char* name) {
    Ogre::Camera* camera = scene.createCamera(name);
    scene.getRootSceneNode()->createChildSceneNode(std::string(name) + "Node")->attachObject(camera);
    return camera;
}

void placeCamera(Ogre::Camera& camera, const Ogre::Vector3& position, const Ogre::Vector3& target) {
    Ogre::SceneNode* node = camera.getParentSceneNode();
    // The position comes first, because lookAt works out the direction from where the node stands
    // at that moment.
    node->setPosition(position);
    node->lookAt(target, Ogre::Node::TS_WORLD);
}

// Needs the engine root. The window is tested separately, since the display record may hold none.
void renderOnce() {
    pumpWindowMessages();
    Ogre::Root::getSingleton().renderOneFrame();
    if (display().renderWindow) display().renderWindow->update();
}

}  // namespace

// The outputs are written only on success, so a failed parse leaves the caller's values alone.
// Text after the second number is ignored.
bool parseResolution(const std::string& text, int& width, int& height) {
    int w = 0;
    int h = 0;
    if (std::sscanf(text.c_str(), "%d x %d", &w, &h) != 2 || w <= 0 || h <= 0) return false;
    width = w;
    height = h;
    return true;
}

VideoModeChoice selectVideoMode(const std::string& resolution, bool forced, const std::vector<VideoMode>& modes) {
    VideoModeChoice choice;
    // A forced size is not compared with the supported modes; one that does not parse ends in the
    // fallback at the bottom.
    if (forced) {
        int w = 0;
        int h = 0;
        if (parseResolution(resolution, w, h)) choice = {w, h, w, h};
    } else {
        size_t start = 0;
        // A screenWidth of -1 means nothing has fitted yet, so the first fitting entry ends the
        // loop. With 1366x768 as the only mode, "1280x720, * 1024x768" fails on its first entry;
        // the second gives a 1366x768 screen with a 1024x768 view.
        while (start <= resolution.size() && choice.screenWidth == -1) {
            size_t comma = resolution.find(',', start);
            if (comma == std::string::npos) comma = resolution.size();
            const std::string entry = resolution.substr(start, comma - start);
            // Moved on before the entry is examined, so the continue below cannot repeat the same
            // entry.
            start = comma + 1;
            int w = 0;
            int h = 0;
            if (entry.find_first_not_of(" \t") != std::string::npos && entry[entry.find_first_not_of(" \t")] == '*') {
                if (!parseStarred(entry, w, h)) continue;
                const int mode = closestShape(w, h, modes);
                if (mode >= 0) choice = {modes[mode].width, modes[mode].height, w, h};
            } else if (parseResolution(entry, w, h)) {
                for (const VideoMode& mode : modes) {
                    if (mode.width == w && mode.height == h) {
                        choice = {w, h, w, h};
                        break;
                    }
                }
            }
        }
    }
    if (choice.screenWidth == -1 || choice.screenHeight == -1) choice = {1024, 768, 1024, 768};
    return choice;
}

// A rate of 60 gives about 0.0167 s and 1000 is limited to 240, about 0.0042 s; exactly 10 still
// keeps the current duration.
float frameDurationFor(double frameRate, float current) {
    if (!(frameRate > 10.0)) return current;  // NaN too
    return static_cast<float>(1.0 / std::min(frameRate, kMaxFrameRate));
}

// A 1024x768 view on a 1366x768 screen gets width 0.75 and left 0.125, with height 1 and top 0.
// The screen sizes must not be zero. A view larger than the screen gives a size above 1 and a
// negative offset.
Letterbox letterbox(int viewWidth, int viewHeight, int screenWidth, int screenHeight) {
    Letterbox box;
    box.width = static_cast<float>(viewWidth) / static_cast<float>(screenWidth);
    box.left = (1.0f - box.width) / 2.0f;
    box.height = static_cast<float>(viewHeight) / static_cast<float>(screenHeight);
    box.top = (1.0f - box.height) / 2.0f;
    return box;
}

// Looks for each name anywhere in the text, with case mattering, so a longer device name that
// contains one also counts.
bool isSoftwareRenderer(const std::string& rendererName) {
    for (const char* name : {"llvmpipe", "softpipe", "Software Rasterizer", "GDI Generic"}) {
        if (rendererName.find(name) != std::string::npos) return true;
    }
    return false;
}

// Calling it again keeps the existing system, which lives until destroyOverlaySystem deletes it.
void createOverlaySystem() {
    if (!display().overlaySystem) display().overlaySystem = new Ogre::OverlaySystem();
}

DisplayResult createDisplay(Ogre::Root& root, const std::string& title, const std::string& resolution, bool forced) {
    Display& d = display();
    AppState& app = appState();

    // The default of 0 stands for a missing preference and leaves the current frame duration as it
    // is.
    app.frameDuration = frameDurationFor(readPrefNumber("graphics.frameRate", 0.0), app.frameDuration);

    const Ogre::RenderSystemList& renderers = root.getAvailableRenderers();
    if (renderers.empty()) return DisplayResult::NoRenderSystem;
    Ogre::RenderSystem* renderSystem = renderers.front();
    root.setRenderSystem(renderSystem);
    // Nothing renders to textures, and choosing frame-buffer objects would have the render system
    // try every pixel format with them at start-up.
    try {
        renderSystem->setConfigOption("RTT Preferred Mode", "Copy");
    } catch (const Ogre::Exception&) {
        // a render system without the option
    }
    // False keeps the engine from opening a window of its own; the render window is made further
    // down, on the platform window.
    root.initialise(false);

    const VideoModeChoice choice = selectVideoMode(resolution, forced, supportedModes(*renderSystem));
    d.screenWidth = choice.screenWidth;
    d.screenHeight = choice.screenHeight;
    d.viewWidth = choice.viewWidth;
    d.viewHeight = choice.viewHeight;
    logFormat("Final resolution: Screen %d/%d, View %d/%d", d.screenWidth, d.screenHeight, d.viewWidth, d.viewHeight);

    createOverlaySystem();
    std::string error;
    platformWindow() = Platform::Window::create(title, d.viewWidth, d.viewHeight, error);
    if (!platformWindow()) {
        logFormat("Error: Failed to create the window: %s", error.c_str());
        return DisplayResult::NoWindow;
    }
    d.window = platformWindow().get();
    Ogre::NameValuePairList params;
    // Passing the native handle makes the engine draw into the window just created instead of
    // opening a second one.
    params[d.window->engineHandleParameter()] = d.window->nativeHandle();
    params["border"] = "fixed";
    params["vsync"] = "false";
    try {
        d.renderWindow = root.createRenderWindow(title, static_cast<unsigned>(d.viewWidth),
                                                 static_cast<unsigned>(d.viewHeight), false, &params);
    } catch (const Ogre::Exception& e) {
        logFormat("Error: Failed to create the render window: %s", e.getDescription().c_str());
        d.renderWindow = nullptr;
    }
    if (!d.renderWindow) return DisplayResult::NoWindow;
    setupWindow();

    // The device name comes from the render system's capabilities, which the engine fills in with
    // the first render window, so this check cannot move above the window's creation.
    if (!checkDriver(renderSystem->getCapabilities() ? renderSystem->getCapabilities()->getDeviceName() : ""))
        return DisplayResult::DriverDeclined;

    const Ogre::ColourValue black(0, 0, 0, 1);
    const Ogre::ColourValue white(1, 1, 1, 1);
    d.mainScene = createSceneManager(root);
    d.mainScene->setAmbientLight(white);
    d.mainScene->addRenderQueueListener(d.overlaySystem);
    d.mainCamera = createCamera(*d.mainScene, "MainCamera");
    // Viewports are drawn in ascending order, so this one (1) follows the background (0) and
    // clears its own area. The background can therefore show only where the main viewport does not
    // reach.
    d.mainViewport = d.renderWindow->addViewport(d.mainCamera, 1);
    d.mainViewport->setBackgroundColour(black);
    // Nothing in the main scene tests or writes depth (sprites, overlays and layer backgrounds
    // draw with the depth check off), so clearing the depth buffer would be work for nothing.
    d.mainViewport->setClearEveryFrame(true, Ogre::FBT_COLOUR);

    d.backgroundScene = createSceneManager(root);
    d.backgroundScene->setAmbientLight(white);
    d.backgroundCamera = createCamera(*d.backgroundScene, "BGCamera");
    d.backgroundCamera->setProjectionType(Ogre::PT_ORTHOGRAPHIC);
    d.backgroundCamera->setOrthoWindow(100, 100);
    // Looking from the origin towards z = 100, with the clip distances 50 and 150 set below, the
    // camera sees what lies between z = 50 and z = 150.
    placeCamera(*d.backgroundCamera, Ogre::Vector3(0, 0, 0), Ogre::Vector3(0, 0, 100));
    d.backgroundCamera->setNearClipDistance(50);
    d.backgroundCamera->setFarClipDistance(150);
    d.backgroundViewport = d.renderWindow->addViewport(d.backgroundCamera, 0);
    // Overlays are drawn with the main viewport; leaving them enabled here would let them be drawn
    // for this one as well.
    d.backgroundViewport->setOverlaysEnabled(false);
    d.backgroundViewport->setBackgroundColour(black);

    renderOnce();
    d.overlayManager = Ogre::OverlayManager::getSingletonPtr();
    return DisplayResult::Ready;
}

void setupMainCamera() {
    Display& d = display();
    if (!d.mainCamera) return;
    const float w = static_cast<float>(d.viewWidth);
    const float h = static_cast<float>(d.viewHeight);
    d.mainCamera->setProjectionType(Ogre::PT_ORTHOGRAPHIC);
    d.mainCamera->setOrthoWindow(w, h);
    // Centring on half the view puts the world origin in a corner of the picture: a 1024x768 view
    // is seen from (512, 384) and covers x from 0 to 1024 and y from 0 to 768. With the clip
    // distances below, z from 500 down to -5000 is visible.
    placeCamera(*d.mainCamera, Ogre::Vector3(w / 2, h / 2, 5000), Ogre::Vector3(w / 2, h / 2, 0));
    d.mainCamera->setNearClipDistance(4500);
    d.mainCamera->setFarClipDistance(10000);
}

void showSplash() {
    Display& d = display();
    const std::string initMedia = getLuaGlobalString("initMedia", "");
    const std::string material = getLuaGlobalString("splashScreen", "");
    const int width = getLuaGlobalNumber("splashScreenWidth", -1);
    const int height = getLuaGlobalNumber("splashScreenHeight", -1);
    if (initMedia.empty() || material.empty() || !d.mainScene) return;

    try {
        // Initialising the group parses its material scripts, so the lookup by name has to follow
        // it.
        Ogre::ResourceGroupManager::getSingleton().initialiseResourceGroup(initMedia);
        Ogre::MaterialPtr splash = Ogre::MaterialManager::getSingleton().getByName(material);
        if (!splash) {
            logFormat("Error: Splash material %s not found", material.c_str());
            return;
        }
        auto rectangle = std::make_unique<Ogre::Rectangle2D>(true);
        // These corners are in normalised screen coordinates and fill the viewport whatever its
        // size. The infinite box below keeps the rectangle from being culled.
        rectangle->setCorners(-1, 1, 1, -1);
        rectangle->setBoundingBox(Ogre::AxisAlignedBox::BOX_INFINITE);
        rectangle->setRenderQueueGroup(Ogre::RENDER_QUEUE_BACKGROUND);
        rectangle->setMaterial(splash);
        // Loaded now because the texture's real size is needed for the coordinates below.
        splash->load();
        splash->setDepthCheckEnabled(false);  // the main viewport does not clear depth
        splash->setDepthWriteEnabled(false);
        Ogre::Technique* technique = splash->getNumTechniques() ? splash->getTechnique(0) : nullptr;
        Ogre::Pass* pass = technique && technique->getNumPasses() ? technique->getPass(0) : nullptr;
        if (pass && pass->getNumTextureUnitStates() > 0) {
            const Ogre::TexturePtr& texture = pass->getTextureUnitState(0)->_getTexturePtr();
            if (texture && texture->getWidth() > 0 && texture->getHeight() > 0) {
                const float tw = static_cast<float>(texture->getWidth());
                const float th = static_cast<float>(texture->getHeight());
                // The splash may fill only part of its texture: a width of 1024 in a 2048 texture
                // gives u = 0.5. A size of -1 uses the full side and gives 1.
                const float u = (width == -1 ? tw : static_cast<float>(width)) / tw;
                const float v = (height == -1 ? th : static_cast<float>(height)) / th;
                rectangle->setUVs(Ogre::Vector2(0, 0), Ogre::Vector2(0, v), Ogre::Vector2(u, 0), Ogre::Vector2(u, v));
            }
        }
        d.splashNode = d.mainScene->getRootSceneNode()->createChildSceneNode("splashScreen0");
        d.splashNode->attachObject(rectangle.get());
        // Moving the holder does not move the rectangle, so the node's reference stays valid. If
        // something above throws, the local holder frees it instead.
        splashRectangle() = std::move(rectangle);
    } catch (const Ogre::Exception& e) {
        logFormat("Error: Splash screen: %s", e.getDescription().c_str());
        return;
    }
    const int frames = appState().fullScreen ? 100 : 1;
    for (int i = 0; i < frames; ++i) renderOnce();
}

void removeSplash() {
    Display& d = display();
    // The node marks a splash on show, so without one, or on a second call, nothing happens.
    if (!d.splashNode) return;
    // The rectangle is detached before it is freed, and freed before its group is unloaded, so
    // nothing still shown uses the group's material.
    d.splashNode->detachAllObjects();
    d.mainScene->destroySceneNode(d.splashNode);
    d.splashNode = nullptr;
    splashRectangle().reset();
    const std::string initMedia = getLuaGlobalString("initMedia", "");
    if (!initMedia.empty()) {
        try {
            Ogre::ResourceGroupManager::getSingleton().unloadResourceGroup(initMedia);
        } catch (const Ogre::Exception& e) {
            logFormat("Error: %s", e.getDescription().c_str());
        }
    }
}

void renderFrameNow() { renderOnce(); }

void destroyOverlaySystem() {
    // The node itself is left to its scene manager and only forgotten here. Without a splash or an
    // overlay system these steps do nothing.
    splashRectangle().reset();
    display().splashNode = nullptr;
    delete display().overlaySystem;
    display().overlaySystem = nullptr;
    display().overlayManager = nullptr;
}

// The engine objects died with the root, so their pointers are cleared and not deleted.
void closeWindow() {
    Display& d = display();
    d.renderWindow = nullptr;
    d.mainScene = d.backgroundScene = nullptr;
    d.mainCamera = d.backgroundCamera = nullptr;
    d.mainViewport = d.backgroundViewport = nullptr;
    d.window = nullptr;
    platformWindow().reset();
}

}  // namespace Zem
