/*
 * Turns window input and frame hooks into events on the bus, takes them back in onEvent and hands
 * them to the layers held in the slots. Loads and deletions asked for by scripts are queued and
 * carried out in processDeferred, once the layers have seen the frame-exit event, so a layer can
 * ask for its own removal from a handler. A dialog is built from the same parts: a saved state,
 * disabled screens and a queued load on screen -1, undone by endDialog.
 */
#include "screens/screen_manager.h"

#include <OGRE/OgreRoot.h>
#include <OGRE/OgreTextureManager.h>
#include <OGRE/OgreTimer.h>

#include <algorithm>
#include <cstddef>

#include "base/app_state.h"
#include "base/log.h"
#include "base/paths.h"
#include "screens/gui_elements.h"
#include "screens/screen_events.h"
#include "screens/screen_metrics.h"
#include "script/event_manager.h"
#include "script/lua_host.h"

namespace Zem {
namespace {

// Screens in routing order: the overlay screens first, then the ordinary ones from the top.
constexpr int kRoutingOrder[] = {-1, -2, 5, 4, 3, 2, 1, 0};

bool isOrdinaryScreen(int screen) { return screen >= 0 && screen <= 5; }

// The default clock: 2500 ms on the engine's timer give 2.5. Without an Ogre root it stands at 0.
float engineSeconds() {
    Ogre::Root* root = Ogre::Root::getSingletonPtr();
    return root ? static_cast<float>(root->getTimer()->getMilliseconds()) / 1000.0f : 0.0f;
}

}  // namespace

// Screens 0 to 5 fill slots 0 to 23; the overlay screens follow, -2 in 24 to 27 and -1 in 28 to
// 31. For example (-1, 2) gives 32 - 4 + 2 = 30.
int ScreenManager::slotIndex(int screen, int layer) {
    if (screen < -2 || screen > 5 || layer < 0 || layer > 3) return -1;
    return screen >= 0 ? screen * 4 + layer : 32 + screen * 4 + layer;
}

// Reverses slotIndex for slots 0 to 31: slot 30 gives 30 / 4 = 7, and 7 - 8 = -1.
int ScreenManager::screenOfSlot(int slot) {
    const int screen = slot / 4;
    return screen >= 6 ? screen - 8 : screen;
}

ScreenManager::ScreenManager() : clock_(engineSeconds) {
    // The mask starts at 0, so each of the six screens changes here and sends its enable event
    // before this object is registered as a handler.
    enableAllScreens();
    readViewSize();
    cursor_ = std::make_unique<MouseCursor>();
    std::string image = "cursor.png";
    int hotX = 0;
    int hotY = 0;
    // Without a main Lua state the defaults above stay: cursor.png with its hot spot at 0, 0.
    if (lua_State* L = mainLuaState()) {
        image = getLuaGlobalString("cursor", image, L);
        hotX = getLuaGlobalNumber("cursorX", 0, L);
        hotY = getLuaGlobalNumber("cursorY", 0, L);
    }
    cursor_->setImage(image);
    cursor_->setHotSpot(hotX, hotY);
    cursor_->setVisible(true);
    // This is the view size, not the render window's, because mouse positions come in view pixels.
    cursor_->setWindowSize(width_, height_);
    for (int32_t id : kFrameworkRoutedIds) addEventHandler(id, this);
    for (int32_t id : kInputRoutedIds) addEventHandler(id, this);
    showDialogFilter_.configureAndRegister(EVENT_TYPE_SHOW_DIALOG, EventDefinition<EVENT_TYPE_SHOW_DIALOG>::signature);
    hideDialogFilter_.configureAndRegister(EVENT_TYPE_HIDE_DIALOG, EventDefinition<EVENT_TYPE_HIDE_DIALOG>::signature);
    endDialogFilter_.configureAndRegister(EVENT_TYPE_END_DIALOG, EventDefinition<EVENT_TYPE_END_DIALOG>::signature);
}

ScreenManager::~ScreenManager() {
    showDialogFilter_.unregisterFilter();
    hideDialogFilter_.unregisterFilter();
    endDialogFilter_.unregisterFilter();
    // Removed before the slots are emptied, so the delete events sent below are no longer routed
    // back to layers during the teardown.
    for (int32_t id : kFrameworkRoutedIds) removeEventHandler(id, this);
    for (int32_t id : kInputRoutedIds) removeEventHandler(id, this);
    cursor_.reset();
    for (int slot = 0; slot < kSlots; ++slot) deleteLayerNow(slot);
    savedStates_.clear();
    deleteQueue_.clear();
    loadQueue_.clear();
}

void ScreenManager::readViewSize() {
    const ViewMetrics view = viewMetrics();
    width_ = view.viewWidth;
    height_ = view.viewHeight;
}

void ScreenManager::onFrameStart() {
    const float now = clock_();
    // The first frame has no predecessor and gets a delta of 0. After that, clock values of 12.00
    // and 12.02 give 0.02.
    const float previous = clockStarted_ ? frameTime_ : now;
    clockStarted_ = true;
    frameTime_ = now;
    frameDelta_ = now - previous;
    FrameEventData data{frameTime_, frameDelta_};
    sendEvent(EVENT_TYPE_FRAME_ENTER, &data);
    // What the handlers (and the input and loads since the last frame) made goes into drawing
    // order here, before this frame is drawn.
    numberNewElements();
    // The limit starts at 0, so the first frame with a clock above 0 reports, then the next one
    // more than 30 seconds later. The size is logged in bytes, KiB and MiB: 3145728, 3072, 3.
    if (now > nextMemoryReport_) {
        nextMemoryReport_ = now + 30.0f;
        Ogre::TextureManager* textures = Ogre::TextureManager::getSingletonPtr();
        const auto bytes = static_cast<unsigned>(textures ? textures->getMemoryUsage() : 0);
        logFormat("MEMORY USAGE %d %u %u %u", static_cast<int>(now), bytes, bytes >> 10, bytes >> 20);
    }
}

// Sends the time and delta kept by onFrameStart, so both events of a frame agree. The exit event
// is also what makes onEvent run the queued loads and deletions.
void ScreenManager::onFrameEnd() {
    FrameEventData data{frameTime_, frameDelta_};
    sendEvent(EVENT_TYPE_FRAME_EXIT, &data);
}

// Compares with the last reported state and sends only what changed, the move before the click.
// The click record holds the new and the old button mask, so a receiver can tell a press (0 to 1)
// from a release (1 to 0).
void ScreenManager::onMouseState(int x, int y, int buttons) {
    if (cursor_) cursor_->moveTo(x, y);
    if (x != mouseX_ || y != mouseY_) {
        MouseMoveData move{x, y};
        sendEvent(EVENT_TYPE_MOUSE_MOVE, &move);
    }
    if (buttons != mouseButtons_) {
        MouseClickData click{x, y, buttons, mouseButtons_};
        sendEvent(EVENT_TYPE_MOUSE_CLICK, &click);
    }
    // Stored after sending: during the handlers getMousePos still returns the previous state.
    mouseX_ = x;
    mouseY_ = y;
    mouseButtons_ = buttons;
}

void ScreenManager::onKeyPress(int character, int virtualKey) {
    KeyEventData data{character, virtualKey};
    sendEvent(EVENT_TYPE_KEY_PRESS, &data);
}

void ScreenManager::onKeyRelease(int character, int virtualKey) {
    KeyEventData data{character, virtualKey};
    sendEvent(EVENT_TYPE_KEY_RELEASE, &data);
}

void ScreenManager::onTextInput(const std::string& text) {
    if (text.empty()) return;
    TextInputData data{text};
    sendEvent(EVENT_TYPE_TEXT_INPUT, &data);
}

void ScreenManager::onWindowResized() {
    // Read before the event goes out, so that handlers asking for width() and height() get the new
    // size. The resize event is not among the routed ids and does not come back through onEvent.
    readViewSize();
    WindowSizeData data{width_, height_};
    sendEvent(EVENT_TYPE_WINDOW_RESIZED, &data);
    if (cursor_) cursor_->setWindowSize(width_, height_);
}

// The pair is not checked until loadLayerNow, which refuses an invalid one. A delay of 0 loads at
// the next frame end; a delay of 2 is counted down at two frame ends and loads at the third.
void ScreenManager::loadLayer(const std::string& script, int screen, int layer, int delayFrames) {
    loadQueue_.push_back({script, screen, layer, delayFrames});
}

bool ScreenManager::loadLayerNow(const std::string& script, int screen, int layer) {
    const int slot = slotIndex(screen, layer);
    if (slot < 0) return false;
    // The old layer goes before the new script is tried, so a failed load leaves the slot empty
    // rather than bringing the old layer back.
    deleteLayerNow(slot);
    // The layer is in its slot before load runs, so layerAt and layerLuaState already find it
    // during the load.
    slots_[slot] = std::make_unique<Layer>(this);
    slotScripts_[slot] = script;
    if (slots_[slot]->load(screen, layer, joinPath(appState().scriptsDir, script + ".lua"))) return true;
    slots_[slot].reset();
    // The script's own error (a missing file included) is logged and sent as a failed load; this
    // says what it cost: the slot stays empty, which for the start layer is a blank window.
    logFormat("Error: Layer %s not loaded into screen %d, layer %d", script.c_str(), screen, layer);
    // restoreState erases the state it uses, so a handle still in the map means that a dialog is
    // open. Other failures are remembered for recoverFromFailedLoads.
    if (screen == -1 && savedStates_.count(dialogStateHandle_) != 0) {
        // The dialog's caller waits for its end with every screen disabled: it ends as cancelled.
        logFormat("The dialog %s ends as cancelled", script.c_str());
        endDialog(0, "");
    } else {
        failedScript_ = script;
    }
    return false;
}

void ScreenManager::setFallbackLayer(const std::string& script, int screen, int layer) {
    fallback_ = {script, screen, layer, 0};
}

bool ScreenManager::hasAnyLayer() const {
    return std::any_of(std::begin(slots_), std::end(slots_), [](const auto& slot) { return slot != nullptr; });
}

// A script that fails must not leave the player before a window without anything to click or
// press: when no layer is left at all, the fallback layer (the start screen) comes back.
void ScreenManager::recoverFromFailedLoads() {
    if (failedScript_.empty()) return;
    const std::string failed = failedScript_;
    failedScript_.clear();
    // The failure is forgotten even when nothing is done. A load still in the queue gets its
    // chance first, and if it fails too it sets failedScript_ again.
    if (hasAnyLayer() || !loadQueue_.empty() || fallback_.script.empty()) return;
    // Without this check a broken fallback script would be queued again at every frame end.
    if (failed == fallback_.script) {
        // Nothing to go back to: the window's close button still ends the program.
        logMessage("No layer is left and the start screen failed");
        return;
    }
    logFormat("No layer is left: back to %s", fallback_.script.c_str());
    loadLayer(fallback_.script, fallback_.screen, fallback_.layer, 0);
}

// Each old layer stays until its own load runs and loadLayerNow replaces it. Queueing in slot
// order reloads screens 0 to 5 before -2 and -1.
int ScreenManager::reloadAllLayers() {
    int queued = 0;
    for (int slot = 0; slot < kSlots; ++slot) {
        if (!slots_[slot]) continue;
        loadLayer(slotScripts_[slot], screenOfSlot(slot), layerOfSlot(slot), 0);
        ++queued;
    }
    return queued;
}

void ScreenManager::deleteLayer(int screen, int layer) {
    // Only a valid pair is queued: layer -1 in the queue stands for the whole screen.
    if (slotIndex(screen, layer) >= 0) deleteQueue_.push_back({screen, layer});
}
// The screen number is not checked here; processDeferred skips an invalid one.
void ScreenManager::deleteScreen(int screen) { deleteQueue_.push_back({screen, -1}); }

// Sends the event while the layer is still in its slot, so the layer is routed its own deletion.
// The range check lets callers pass the -1 of a failed slotIndex.
void ScreenManager::deleteLayerNow(int slot) {
    if (slot < 0 || slot >= kSlots || !slots_[slot]) return;
    LayerEventData data{screenOfSlot(slot), layerOfSlot(slot)};
    sendEvent(EVENT_TYPE_LAYER_DELETE, &data);
    // The layer's handlers may have asked for something that empties the slot meanwhile.
    slots_[slot].reset();
}

// Slots 23 down to 0 are screens 5 to 0; the overlay screens are not counted. Here -1 means that
// no ordinary screen holds a layer, not screen -1.
int ScreenManager::highestUsedScreen() const {
    for (int slot = 23; slot >= 0; --slot) {
        if (slots_[slot]) return slot / 4;
    }
    return -1;
}

Layer* ScreenManager::layerAt(int screen, int layer) const {
    const int slot = slotIndex(screen, layer);
    return slot < 0 ? nullptr : slots_[slot].get();
}

lua_State* ScreenManager::layerLuaState(int screen, int layer) const {
    Layer* found = layerAt(screen, layer);
    return found ? found->luaState() : nullptr;
}

void ScreenManager::enableScreen(int screen, bool on) {
    if (!isOrdinaryScreen(screen)) return;
    const uint32_t bit = 1u << screen;
    // An unchanged screen sends no event, so callers may set the same state repeatedly.
    if (((enabledScreens_ & bit) != 0) == on) return;
    enabledScreens_ = on ? enabledScreens_ | bit : enabledScreens_ & ~bit;
    ScreenEventData data{screen};
    sendEvent(on ? EVENT_TYPE_SCREEN_ENABLE : EVENT_TYPE_SCREEN_DISABLE, &data);
}

bool ScreenManager::isScreenEnabled(int screen) const {
    if (screen == -2 || screen == -1) return true;
    return isOrdinaryScreen(screen) && (enabledScreens_ & (1u << screen)) != 0;
}

void ScreenManager::enableAllScreens() {
    for (int s = 0; s <= 5; ++s) enableScreen(s, true);
}
void ScreenManager::disableAllScreens() {
    for (int s = 0; s <= 5; ++s) enableScreen(s, false);
}

void ScreenManager::enableScreenExclusive(int screen) {
    if (!isOrdinaryScreen(screen)) return;
    // Enabled before the others are disabled, so that handlers of the disable events never find
    // all ordinary screens off.
    enableScreen(screen, true);
    for (int s = 0; s <= 5; ++s) {
        if (s != screen) enableScreen(s, false);
    }
}

void ScreenManager::showLayer(int screen, int layer, bool on) {
    if (Layer* found = layerAt(screen, layer)) found->setVisible(on);
}

void ScreenManager::showScreen(int screen, bool on) {
    for (int l = 0; l <= 3; ++l) showLayer(screen, l, on);
}

bool ScreenManager::isVisible(int screen, int layer) const {
    Layer* found = layerAt(screen, layer);
    return found && found->isVisible();
}

void ScreenManager::showScreenExclusive(int screen) {
    // Accepts -2 and -1 too: the six ordinary screens are then hidden and the overlay screen is
    // shown.
    if (slotIndex(screen, 0) < 0) return;
    for (int s = 0; s <= 5; ++s) {
        if (s != screen) showScreen(s, false);
    }
    showScreen(screen, true);
}

// For -2 and -1 only the visibility changes, because enableScreenExclusive ignores them.
void ScreenManager::switchToScreen(int screen) {
    enableScreenExclusive(screen);
    showScreenExclusive(screen);
}

// Keeps one bit per slot with a visible layer (slots 0 and 5 give 1 + 32 = 33) and the enabled
// mask. Handles count up from 0, so the initial dialogStateHandle_ of -1 matches none.
int ScreenManager::saveState() {
    SaveState state{0, enabledScreens_};
    for (int slot = 0; slot < kSlots; ++slot) {
        if (slots_[slot] && slots_[slot]->isVisible()) state.visibleMask |= 1u << slot;
    }
    const int handle = nextStateHandle_++;
    savedStates_[handle] = state;
    return handle;
}

void ScreenManager::restoreState(int handle) {
    auto found = savedStates_.find(handle);
    if (found == savedStates_.end()) return;
    const SaveState state = found->second;
    // A handle works once. The state is copied and erased before layers and screens change, so a
    // second call with the same handle does nothing.
    savedStates_.erase(found);
    for (int slot = 0; slot < kSlots; ++slot) {
        // The bits belong to slots, not to particular layers: a layer loaded into a slot that was
        // empty at the save is hidden. This takes a finished dialog off the view before its queued
        // deletion runs.
        if (slots_[slot]) slots_[slot]->setVisible((state.visibleMask & (1u << slot)) != 0);
    }
    for (int s = 0; s <= 5; ++s) enableScreen(s, (state.enabledMask & (1u << s)) != 0);
}

void ScreenManager::startDialog(const std::string& script) {
    // Must come before disableAllScreens, or endDialog would restore screens that are all
    // disabled.
    dialogStateHandle_ = saveState();
    disableAllScreens();
    sendEvent(EVENT_TYPE_SHOW_DIALOG, nullptr);
    loadLayer(script, -1, 0, 0);
}

// The deletion is only queued, since the call may come from the dialog's own script. The end event
// goes last, when its receivers find the caller's screens restored.
void ScreenManager::endDialog(int result, const std::string& text) {
    sendEvent(EVENT_TYPE_HIDE_DIALOG, nullptr);
    restoreState(dialogStateHandle_);
    deleteScreen(-1);
    EndDialogData data{result, text};
    sendEvent(EVENT_TYPE_END_DIALOG, &data);
}

void ScreenManager::showCursor(bool on) {
    if (cursor_) cursor_->setVisible(on);
}

// Framework events reach every layer. Input goes down kRoutingOrder and stops after the first
// enabled screen that has a layer, so a layer on -1 or -2 keeps it from everything after it.
// Layers of disabled screens passed on the way get key events if they ask for them: with screen 5
// disabled and 2 and 0 enabled, a key reaches the key-enabled layers of 5 and all of 2, but not 0.
bool ScreenManager::onEvent(int32_t eventId, void* data) {
    const bool input = isInputRouted(eventId);
    const bool keyEvent =
        eventId == EVENT_TYPE_KEY_PRESS || eventId == EVENT_TYPE_KEY_RELEASE || eventId == EVENT_TYPE_TEXT_INPUT;
    for (int screen : kRoutingOrder) {
        bool taken = false;
        // Read once per screen, so a handler that disables its own screen does not cut off the
        // remaining layers of that screen.
        const bool enabled = isScreenEnabled(screen);
        for (int layer = 0; layer <= 3; ++layer) {
            // Looked up at each step, because an earlier handler may have emptied the slot.
            Layer* target = layerAt(screen, layer);
            if (!target) continue;
            if (!input) {
                target->onEvent(eventId, data);
            } else if (enabled) {
                target->onEvent(eventId, data);
                taken = true;
            } else if (keyEvent && target->keysEnabled()) {
                target->onEvent(eventId, data);
            }
        }
        if (input && taken) break;
    }
    if (eventId == EVENT_TYPE_FRAME_EXIT) processDeferred();
    return false;
}

void ScreenManager::processDeferred() {
    auto drainDeletes = [this] {
        // The front is taken off before deleting, and deletions queued by the delete handlers are
        // done in this same pass.
        while (!deleteQueue_.empty()) {
            const DeferredDeleteLayer entry = deleteQueue_.front();
            deleteQueue_.pop_front();
            if (entry.layer == -1) {
                if (slotIndex(entry.screen, 0) < 0) continue;
                for (int l = 0; l <= 3; ++l) deleteLayerNow(slotIndex(entry.screen, l));
            } else {
                deleteLayerNow(slotIndex(entry.screen, entry.layer));
            }
        }
    };
    drainDeletes();
    // Loads queued by the scripts that run here wait for the next frame end.
    const size_t pending = loadQueue_.size();
    auto entry = loadQueue_.begin();
    for (size_t visited = 0; visited < pending; ++visited) {
        if (entry->delayFrames < 1) {
            // Copied and taken out first, because loading runs scripts that may queue more loads.
            // Appending to a std::list leaves the iterator to the next entry valid.
            const DeferredLoadLayer load = *entry;
            entry = loadQueue_.erase(entry);
            logFormat("===== Loading %s", load.script.c_str());
            loadLayerNow(load.script, load.screen, load.layer);
        } else {
            logFormat("===== Delaying %s", entry->script.c_str());
            --entry->delayFrames;
            ++entry;
        }
    }
    // Carries out deletions asked for during the loads, such as that of a dialog ended as
    // cancelled, in this frame. Recovery comes last, when it is known which slots are still
    // filled.
    drainDeletes();
    recoverFromFailedLoads();
}

}  // namespace Zem
