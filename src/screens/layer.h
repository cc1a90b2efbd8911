#pragma once
// One script-driven sheet of the interface: its own Lua state running the layer script, an overlay
// for its GUI elements, an optional full-window background and the handlers the script attached
// to (event id, element id) pairs.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "script/event_handler.h"

struct lua_State;

namespace Ogre {
class SceneNode;
class Rectangle2D;
}  // namespace Ogre

namespace Zem {

class ScreenManager;

struct EVENT_HANDLER_KEY {
    int32_t eventId;
    int32_t elementId;
};
struct EVENT_HANDLER_KEY_COMPARE {
    bool operator()(const EVENT_HANDLER_KEY& a, const EVENT_HANDLER_KEY& b) const {
        return a.eventId != b.eventId ? a.eventId < b.eventId : a.elementId < b.elementId;
    }
};

// Texture coordinates of a full-view background picture of width x height texels (-1: the
// texture's size tw x th): cropped to the view one texel per pixel, or stretched.
struct BackgroundUVs {
    float u0, v0, u1, v1;
};
BackgroundUVs backgroundUVs(int width, int height, float tw, float th, int viewWidth, int viewHeight, bool crop);

class Layer : public IEventHandler {
public:
    static constexpr int kNoReference = -2;  // Lua's LUA_NOREF, without Lua's headers here

    // The screen manager that holds it, and outlives it (none for a layer on its own).
    explicit Layer(ScreenManager* screens = nullptr) : screens_(screens) {}
    ~Layer();
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    // Builds the Lua state and the overlay and runs the script; false when any of it fails.
    bool load(int screen, int layer, const std::string& scriptPath);
    bool onEvent(int32_t eventId, void* data) override;

    void setVisible(bool on);
    bool isVisible() const { return visible_; }
    int hitTest(int x, int y) const;

    // Script-facing operations of the `gui` library.
    void attachHandler(int32_t elementId, int32_t eventId, int functionRef);
    void detachHandler(int32_t elementId, int32_t eventId);
    void setBackground(const std::string& material, int width = -1, int height = -1, bool crop = true);
    void enableKeys(bool on) { keysEnabled_ = on; }
    bool keysEnabled() const { return keysEnabled_; }

    ScreenManager* screens() const { return screens_; }
    lua_State* luaState() const { return lua_; }
    int overlayId() const { return overlayId_; }
    int screen() const { return screen_; }
    int layer() const { return layer_; }
    int slotIndex() const;
    const std::string& scriptPath() const { return scriptPath_; }
    Ogre::SceneNode* background() const { return background_; }
    // Live handlers (not awaiting removal) for the key, for diagnostics and tests.
    bool hasHandler(int32_t eventId, int32_t elementId) const;
    size_t handlerEntries() const { return handlers_.size(); }

private:
    void dispatch(int32_t eventId, void* data);
    void dispatchMouse(int32_t eventId, void* data);
    int pushEventArguments(int32_t eventId, void* data);
    void callHandler(int functionRef, int32_t elementId, int32_t eventId, void* data, int errorHandler);
    void destroyBackground();
    // Pushes the state's message handler (kept by reference) and gives its stack index.
    int pushErrorHandler();

    ScreenManager* screens_;
    lua_State* lua_ = nullptr;
    int messageHandlerRef_ = kNoReference;
    Ogre::SceneNode* background_ = nullptr;
    Ogre::Rectangle2D* backgroundRect_ = nullptr;
    int overlayId_ = -1;
    int screen_ = 0;
    int layer_ = 0;
    std::string scriptPath_;
    // Starts true: the overlay is shown when it is created, and the flag agrees with what is drawn.
    bool visible_ = true;
    std::map<EVENT_HANDLER_KEY, int, EVENT_HANDLER_KEY_COMPARE> handlers_;
    std::set<int32_t> subscribed_;
    int dispatchDepth_ = 0;
    bool purgePending_ = false;
    bool keysEnabled_ = false;
};

}  // namespace Zem
