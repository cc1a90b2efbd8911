#pragma once
// Everything the player sees outside the game world: 32 layer slots in eight screens (-2..5) of
// four layers, which screens take input, deferred layer loads and deletions, saved visibility
// states, the modal dialog on screen -1 and the software cursor. Window input and frame hooks
// become framework events on the bus, which come back here and are routed to the layers.
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>

#include "base/singleton.h"
#include "screens/layer.h"
#include "screens/mouse_cursor.h"
#include "script/event_handler.h"
#include "script/layer_states.h"
#include "script/lua_filter.h"

namespace Zem {

struct DeferredLoadLayer {
    std::string script;
    int screen;
    int layer;
    int delayFrames;
};
struct DeferredDeleteLayer {
    int screen;
    int layer;  // -1: the whole screen
};
struct SaveState {
    uint32_t visibleMask;
    uint32_t enabledMask;
};

class ScreenManager : public IEventHandler, public LayerStates, public _Singleton<ScreenManager> {
public:
    static constexpr int kSlots = 32;
    // Slot of a valid (screen, layer) pair, else -1.
    static int slotIndex(int screen, int layer);
    static int screenOfSlot(int slot);
    static int layerOfSlot(int slot) { return slot % 4; }

    ScreenManager();
    ~ScreenManager();

    // Hooks of the frame loop and the window.
    void onFrameStart();
    void onFrameEnd();
    void onMouseState(int x, int y, int buttons);
    void onKeyPress(int character, int virtualKey);
    void onKeyRelease(int character, int virtualKey);
    void onTextInput(const std::string& text);
    void onWindowResized();

    // Layers.
    void loadLayer(const std::string& script, int screen, int layer, int delayFrames = 0);
    bool loadLayerNow(const std::string& script, int screen, int layer);
    void deleteLayer(int screen, int layer);
    void deleteScreen(int screen);
    void deleteLayerNow(int slot);
    // Queues a load of every occupied slot's script into the same slot (at the next frame end,
    // as any deferred load); the number of layers queued.
    int reloadAllLayers();
    int highestUsedScreen() const;
    // Where a window that a failed load left without any layer goes back to (the start screen).
    void setFallbackLayer(const std::string& script, int screen, int layer);
    lua_State* layerLuaState(int screen, int layer) const override;
    Layer* layerAt(int screen, int layer) const;

    // Screens 0..5 take input only when enabled; -2 and -1 always do.
    void enableScreen(int screen, bool on);
    bool isScreenEnabled(int screen) const;
    void enableAllScreens();
    void disableAllScreens();
    void enableScreenExclusive(int screen);

    void showLayer(int screen, int layer, bool on);
    void showScreen(int screen, bool on);
    bool isVisible(int screen, int layer) const;
    void showScreenExclusive(int screen);
    void switchToScreen(int screen);

    int saveState();
    void restoreState(int handle);

    void startDialog(const std::string& script);
    void endDialog(int result, const std::string& text);

    void showCursor(bool on);
    // The window's full-screen switch, as the composition root hands it over (none: the switch
    // does nothing).
    using FullScreenSwitch = void (*)(bool on);
    void useFullScreenSwitch(FullScreenSwitch change) { fullScreenSwitch_ = change; }
    void switchFullScreen(bool on) {
        if (fullScreenSwitch_) fullScreenSwitch_(on);
    }
    struct MouseState {
        int x, y, buttons;
    };
    MouseState getMousePos() const { return {mouseX_, mouseY_, mouseButtons_}; }
    int width() const { return width_; }
    int height() const { return height_; }
    MouseCursor* cursor() const { return cursor_.get(); }

    bool onEvent(int32_t eventId, void* data) override;
    void processDeferred();

    // Seconds for the frame events; the engine's timer unless replaced (tests drive it).
    void setClock(std::function<float()> clock) { clock_ = std::move(clock); }

private:
    void readViewSize();
    bool hasAnyLayer() const;
    void recoverFromFailedLoads();

    std::unique_ptr<MouseCursor> cursor_;
    FullScreenSwitch fullScreenSwitch_ = nullptr;
    int mouseX_ = 0;
    int mouseY_ = 0;
    int mouseButtons_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::unique_ptr<Layer> slots_[kSlots];
    std::string slotScripts_[kSlots];  // the script name each slot's layer was loaded from
    uint32_t enabledScreens_ = 0;
    int dialogStateHandle_ = -1;
    DeferredLoadLayer fallback_{"", 0, 0, 0};
    std::string failedScript_;  // the last load that failed since the last recovery
    SimpleLuaEventFilter showDialogFilter_;
    SimpleLuaEventFilter hideDialogFilter_;
    SimpleLuaEventFilter endDialogFilter_;
    std::list<DeferredLoadLayer> loadQueue_;
    std::list<DeferredDeleteLayer> deleteQueue_;
    std::map<int, SaveState> savedStates_;
    int nextStateHandle_ = 0;

    std::function<float()> clock_;
    bool clockStarted_ = false;
    float frameTime_ = 0;
    float frameDelta_ = 0;
    float nextMemoryReport_ = 0;
};

}  // namespace Zem
