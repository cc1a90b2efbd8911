/*
 * Runs one script in a private Lua state and turns engine events into calls of the Lua functions
 * it attached. load comes first, as it creates the state, the message handler reference and the
 * overlay that dispatching and hit tests rely on. onEvent then sends mouse events to the element
 * under the pointer and to the layer-wide entry, and other events to the entries stored under
 * their id. Handlers may change handlers_ while it is being walked, so dispatch and detachHandler
 * share a depth counter and a purge flag.
 */
#include "screens/layer.h"

#include <OGRE/OgreMaterialManager.h>
#include <OGRE/OgrePass.h>
#include <OGRE/OgreRectangle2D.h>
#include <OGRE/OgreRenderQueue.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreSceneNode.h>
#include <OGRE/OgreTechnique.h>
#include <OGRE/OgreTextureUnitState.h>
#include <OGRE/Overlay/OgreOverlay.h>
#include <OGRE/Overlay/OgreOverlayElement.h>

#include <algorithm>

#include "base/log.h"
#include "screens/gui_elements.h"
#include "screens/gui_lib.h"
#include "screens/screen_events.h"
#include "screens/screen_manager.h"
#include "screens/screen_metrics.h"
#include "script/event_manager.h"
#include "script/lua_filter.h"
#include "script/lua_host.h"
#include "script/script_errors.h"
#include "script/script_libraries.h"

namespace Zem {

static_assert(Layer::kNoReference == LUA_NOREF, "the header's copy of Lua's no-reference value");

// Cropping splits the surplus equally: a 1920x1080 picture in a 1280x720 view loses 320 texels at
// each side and 180 at top and bottom, so u and v both run from about 0.167 to 0.833. On an axis
// where the picture is smaller than the view the margin is 0 and the picture is stretched.
BackgroundUVs backgroundUVs(int width, int height, float tw, float th, int viewWidth, int viewHeight, bool crop) {
    // Resolved before the fallback below, so with no texture an unset size becomes 0 while the
    // divisor becomes 1.
    if (width == -1) width = static_cast<int>(tw);
    if (height == -1) height = static_cast<int>(th);
    // A material without a texture has no size of its own: take the picture's.
    if (tw <= 0) tw = width > 0 ? static_cast<float>(width) : 1.0f;
    if (th <= 0) th = height > 0 ? static_cast<float>(height) : 1.0f;
    if (crop) {
        // In 64 bits: a script may pass any 32-bit size, and width - viewWidth must not overflow.
        const int64_t mx = std::max<int64_t>(0, (int64_t{width} - viewWidth) / 2);
        const int64_t my = std::max<int64_t>(0, (int64_t{height} - viewHeight) / 2);
        return {static_cast<float>(mx) / tw, static_cast<float>(my) / th, static_cast<float>(width - mx) / tw,
                static_cast<float>(height - my) / th};
    }
    if (static_cast<float>(width) == tw && static_cast<float>(height) == th) return {0, 0, 1, 1};
    // The picture fills only the top left of a larger texture: 800x600 in 1024x1024 ends at u
    // 0.78125 and v of about 0.586.
    return {0, 0, static_cast<float>(width) / tw, static_cast<float>(height) / th};
}

// Unsubscribing goes first so that no later event reaches a half-destroyed layer. The references
// in handlers_ need no release of their own, because closing the state frees its whole registry.
Layer::~Layer() {
    for (int32_t id : subscribed_) removeEventHandler(id, this);
    destroyBackground();
    destroyLayerOverlay(overlayId_);
    overlayId_ = -1;
    if (lua_) lua_close(lua_);
    lua_ = nullptr;
    handlers_.clear();
    subscribed_.clear();
}

int Layer::slotIndex() const { return ScreenManager::slotIndex(screen_, layer_); }

bool Layer::load(int screen, int layer, const std::string& scriptPath) {
    scriptPath_ = scriptPath;
    screen_ = screen;
    layer_ = layer;
    lua_ = createLuaState();
    if (!lua_) {
        logFormat("Error: Zem::Layer::load: no Lua state for %s", scriptPath.c_str());
        return false;
    }
    pushMessageHandler(lua_);
    // luaL_ref pops the handler and keeps it in the registry, from where pushErrorHandler fetches
    // it for each dispatch.
    messageHandlerRef_ = luaL_ref(lua_, LUA_REGISTRYINDEX);
    registerLibrary(lua_, guiLibrary, this);
    for (const ScriptLibrary& library : scriptLibraries().layerStates)
        registerLibrary(lua_, *library.descriptor, library.owner);
    // Created before the script runs, so that its top-level code already finds a valid overlay id.
    // When a step fails, the parts built so far stay until the destructor.
    overlayId_ = createLayerOverlay();
    if (overlayId_ == -1) return false;
    // Slots 0 to 40 give 608 to 648, which keeps them under the mouse cursor's overlay at 649.
    setLayerOverlayZOrder(overlayId_, 608 + slotIndex());
    return runScript(scriptPath_, lua_);
}

bool Layer::onEvent(int32_t eventId, void* data) {
    if (!lua_) return false;
    if (eventId == EVENT_TYPE_MOUSE_MOVE || eventId == EVENT_TYPE_MOUSE_CLICK) {
        dispatchMouse(eventId, data);
    } else {
        dispatch(eventId, data);
    }
    return false;
}

// Pushes the values that follow the element id for this event; -1 when scripts cannot get it.
int Layer::pushEventArguments(int32_t eventId, void* data) {
    lua_State* L = lua_;
    switch (eventId) {
    case EVENT_TYPE_FRAME_ENTER:
    case EVENT_TYPE_FRAME_EXIT: {
        const FrameEventData* frame = &eventData<EVENT_TYPE_FRAME_ENTER, EVENT_TYPE_FRAME_EXIT>(data);
        lua_pushnumber(L, frame->time);
        lua_pushnumber(L, frame->delta);
        return 2;
    }
    case EVENT_TYPE_STAGE_ACTIVATE:
    case EVENT_TYPE_STAGE_DEACTIVATE: return 0;
    case EVENT_TYPE_KEY_PRESS:
    case EVENT_TYPE_KEY_RELEASE: {
        const KeyEventData* key = &eventData<EVENT_TYPE_KEY_PRESS, EVENT_TYPE_KEY_RELEASE>(data);
        lua_pushinteger(L, key->character);
        lua_pushinteger(L, key->virtualKey);
        return 2;
    }
    case EVENT_TYPE_TEXT_INPUT: {
        const TextInputData* input = &eventData<EVENT_TYPE_TEXT_INPUT>(data);
        lua_pushlstring(L, input->text.data(), input->text.size());
        return 1;
    }
    case EVENT_TYPE_LAYER_DELETE:
    case EVENT_TYPE_LAYER_SHOW:
    case EVENT_TYPE_LAYER_HIDE: {
        const LayerEventData* layer =
            &eventData<EVENT_TYPE_LAYER_DELETE, EVENT_TYPE_LAYER_SHOW, EVENT_TYPE_LAYER_HIDE>(data);
        lua_pushinteger(L, layer->screen);
        lua_pushinteger(L, layer->layer);
        return 2;
    }
    case EVENT_TYPE_SCREEN_ENABLE:
    case EVENT_TYPE_SCREEN_DISABLE:
        lua_pushinteger(L, eventData<EVENT_TYPE_SCREEN_ENABLE, EVENT_TYPE_SCREEN_DISABLE>(data).screen);
        return 1;
    default: break;
    }
    // Other ids depend on a filter, whose return value serves as the argument count.
    ILuaEventFilter* filter = findFilter(eventId);
    return filter ? filter->pushArguments(L, eventId, data) : -1;
}

// The element id is the first argument and the event's values follow, so a click passes five.
// errorHandler is an absolute stack index below everything pushed here. A script error is logged
// and reported but not passed on, so the caller's remaining handlers still run.
void Layer::callHandler(int functionRef, int32_t elementId, int32_t eventId, void* data, int errorHandler) {
    lua_State* L = lua_;
    const int top = lua_gettop(L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, functionRef);
    lua_pushinteger(L, elementId);
    int count = 0;
    if (eventId == EVENT_TYPE_MOUSE_MOVE) {
        const MouseMoveData* move = &eventData<EVENT_TYPE_MOUSE_MOVE>(data);
        lua_pushnumber(L, move->x);
        lua_pushnumber(L, move->y);
        count = 2;
    } else if (eventId == EVENT_TYPE_MOUSE_CLICK) {
        const MouseClickData* click = &eventData<EVENT_TYPE_MOUSE_CLICK>(data);
        lua_pushnumber(L, click->x);
        lua_pushnumber(L, click->y);
        lua_pushinteger(L, click->buttons);
        lua_pushinteger(L, click->previousButtons);
        count = 4;
    } else {
        count = pushEventArguments(eventId, data);
        if (count < 0) {
            // Takes back the function and element id already pushed for an event that has no
            // script form.
            lua_settop(L, top);
            return;
        }
    }
    if (lua_pcall(L, count + 1, 0, errorHandler) != 0) {
        const char* message = lua_tostring(L, -1);
        // lua_tostring gives null for an error value such as a table, and its pointer is good only
        // while Lua keeps the string, hence the copy.
        const std::string error = message ? message : "(error object is not a string)";
        logFormat("Error calling function %s", error.c_str());
        reportScriptError(ScriptErrorKind::Handler, scriptPath_, error);
    }
    lua_settop(L, top);
}

int Layer::pushErrorHandler() {
    lua_rawgeti(lua_, LUA_REGISTRYINDEX, messageHandlerRef_);
    return lua_gettop(lua_);
}

// Handlers run in ascending element id, so the layer-wide entry, -1, comes before elements
// numbered from 0. Inserting into a map keeps iterators valid, so a handler attached during the
// loop for the same event under a higher element id is called in this same pass.
void Layer::dispatch(int32_t eventId, void* data) {
    auto first = handlers_.lower_bound({eventId, -1});
    if (first == handlers_.end() || first->first.eventId != eventId) return;
    // An id that is neither a layer event nor filtered is never handed to scripts.
    if (!isScreenRouted(eventId) && !findFilter(eventId)) return;
    lua_State* L = lua_;
    const int errorHandler = pushErrorHandler();
    // While the depth is above zero detachHandler only marks entries; erasing the current one
    // would break the loop's step to the next.
    ++dispatchDepth_;
    for (auto entry = first; entry != handlers_.end() && entry->first.eventId == eventId; ++entry) {
        if (entry->second == LUA_NOREF) continue;
        callHandler(entry->second, entry->first.elementId, eventId, data, errorHandler);
    }
    lua_settop(L, errorHandler - 1);
    // If a handler causes another dispatch on this layer, the outer loop still holds an iterator,
    // so only the outermost pass erases marked entries.
    if (--dispatchDepth_ == 0 && purgePending_) {
        for (auto entry = handlers_.begin(); entry != handlers_.end();) {
            entry = entry->second == LUA_NOREF ? handlers_.erase(entry) : std::next(entry);
        }
        purgePending_ = false;
    }
}

// The element under the pointer is served before the layer-wide handler, the reverse of dispatch.
// No depth is counted because no iterator is used after a handler has run.
void Layer::dispatchMouse(int32_t eventId, void* data) {
    const MouseMoveData position =
        eventId == EVENT_TYPE_MOUSE_MOVE
            ? eventData<EVENT_TYPE_MOUSE_MOVE>(data)
            : MouseMoveData{eventData<EVENT_TYPE_MOUSE_CLICK>(data).x, eventData<EVENT_TYPE_MOUSE_CLICK>(data).y};
    const int hit = hitTest(position.x, position.y);
    lua_State* L = lua_;
    const int errorHandler = pushErrorHandler();
    // A miss is -1, which is also the layer-wide key; without this test a miss would call that
    // handler twice.
    if (hit != -1) {
        auto found = handlers_.find({eventId, hit});
        if (found != handlers_.end() && found->second != LUA_NOREF) {
            callHandler(found->second, hit, eventId, data, errorHandler);
        }
    }
    // Looked up afresh: the element handler may have changed the table.
    auto layerWide = handlers_.find({eventId, -1});
    if (layerWide != handlers_.end() && layerWide->second != LUA_NOREF) {
        callHandler(layerWide->second, -1, eventId, data, errorHandler);
    }
    lua_settop(L, errorHandler - 1);
}

int Layer::hitTest(int x, int y) const {
    ScreenManager* screens = ScreenManager::instance();
    if (!screens || screens->width() <= 0 || screens->height() <= 0) return -1;
    // Beside or below the view (a window larger than it) nothing is under the pointer.
    if (x < 0 || y < 0 || x >= screens->width() || y >= screens->height()) return -1;
    Ogre::OverlayElement* found = layerElementAtPixel(overlayId_, x, y);
    return found ? elementIdFromName(found->getName()) : -1;
}

bool Layer::hasHandler(int32_t eventId, int32_t elementId) const {
    auto found = handlers_.find({eventId, elementId});
    return found != handlers_.end() && found->second != LUA_NOREF;
}

// Takes over functionRef, which is released by detachHandler or with the state. Detaching first
// frees the reference previously held under this key. During a dispatch the old entry is only
// marked, and the assignment below revives it, so the purge leaves it in place.
void Layer::attachHandler(int32_t elementId, int32_t eventId, int functionRef) {
    detachHandler(elementId, eventId);
    handlers_[{eventId, elementId}] = functionRef;
    // The set limits the layer to one subscription per event id, however many elements listen. It
    // lasts until the destructor; once the handlers are gone, dispatch finds no entry and returns.
    if (!isScreenRouted(eventId) && subscribed_.insert(eventId).second) addEventHandler(eventId, this);
}

// A handler may detach itself, since Lua keeps the running function alive on its call stack after
// the reference is released.
void Layer::detachHandler(int32_t elementId, int32_t eventId) {
    auto found = handlers_.find({eventId, elementId});
    if (found == handlers_.end()) return;
    if (found->second != LUA_NOREF) luaL_unref(lua_, LUA_REGISTRYINDEX, found->second);
    if (dispatchDepth_ <= 0) {
        handlers_.erase(found);
    } else {
        found->second = LUA_NOREF;
        purgePending_ = true;
    }
}

void Layer::setVisible(bool on) {
    if (visible_ == on) return;
    // Changed before the event is sent, so a handler that asks sees the new state and a repeated
    // call with the same value returns at once.
    visible_ = on;
    if (background_) background_->setVisible(on, true);
    showLayerOverlay(overlayId_, on);
    LayerEventData data{screen_, layer_};
    sendEvent(on ? EVENT_TYPE_LAYER_SHOW : EVENT_TYPE_LAYER_HIDE, &data);
}

// The node does not own the rectangle, so it is detached first and deleted separately. Null
// pointers are accepted, which lets setBackground call this when there is no background yet.
void Layer::destroyBackground() {
    if (background_) {
        background_->detachAllObjects();
        background_->getCreator()->destroySceneNode(background_);
        background_ = nullptr;
    }
    delete backgroundRect_;
    backgroundRect_ = nullptr;
}

// The old background is removed before the checks, so a throw leaves the layer without one.
void Layer::setBackground(const std::string& material, int width, int height, bool crop) {
    destroyBackground();
    Ogre::MaterialPtr found = Ogre::MaterialManager::getSingleton().getByName(material, Ogre::RGN_AUTODETECT);
    if (!found) throw GuiError("No material named '" + material + "'");
    Ogre::SceneManager* scene = mainSceneManager();
    if (!scene) throw GuiError("No scene to draw the background in");

    // Loading compiles the techniques and loads their textures, which the size lookup below needs.
    found->load();
    // Drawn in order behind everything else; the main viewport does not clear depth.
    found->setDepthCheckEnabled(false);
    found->setDepthWriteEnabled(false);
    float tw = 0;
    float th = 0;
    Ogre::Technique* technique = found->getBestTechnique() ? found->getBestTechnique() : found->getTechnique(0);
    if (technique && technique->getNumPasses() > 0 && technique->getPass(0)->getNumTextureUnitStates() > 0) {
        const auto size = technique->getPass(0)->getTextureUnitState(0)->getTextureDimensions();
        tw = static_cast<float>(size.first);
        th = static_cast<float>(size.second);
    }
    const ViewMetrics view = viewMetrics();
    const BackgroundUVs uv = backgroundUVs(width, height, tw, th, view.viewWidth, view.viewHeight, crop);

    auto* rect = new Ogre::Rectangle2D(true);
    // Corners are left, top, right and bottom in a -1 to 1 range, covering the viewport wherever
    // the camera looks. The infinite box keeps the rectangle from being culled.
    rect->setCorners(-1, 1, 1, -1);
    rect->setBoundingBox(Ogre::AxisAlignedBox::BOX_INFINITE);
    rect->setMaterial(found);
    // Higher slots get a higher priority and are drawn over the backgrounds of lower ones.
    rect->setRenderQueueGroupAndPriority(Ogre::RENDER_QUEUE_BACKGROUND,
                                         static_cast<Ogre::ushort>(OGRE_RENDERABLE_DEFAULT_PRIORITY + slotIndex()));
    rect->setUVs({uv.u0, uv.v0}, {uv.u0, uv.v1}, {uv.u1, uv.v0}, {uv.u1, uv.v1});

    std::string name = scriptPath_ + "/Background";
    std::replace(name.begin(), name.end(), ':', '_');
    // The same script may draw a background in two slots; the second node must not collide.
    if (scene->hasSceneNode(name)) name += "#" + std::to_string(slotIndex());
    background_ = scene->getRootSceneNode()->createChildSceneNode(name);
    background_->attachObject(rect);
    // A background set while the layer is hidden must start hidden, because setVisible does
    // nothing until the flag changes.
    background_->setVisible(visible_, true);
    backgroundRect_ = rect;
}

}  // namespace Zem
