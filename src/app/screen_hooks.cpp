#include "app/screen_hooks.h"

#include "app/author_tools.h"
#include "app/clock.h"
#include "app/display.h"
#include "screens/screen_manager.h"
#include "script/event_manager.h"

namespace Zem {
namespace {
// The screen manager's frame and input state, kept here until it takes these calls over.
struct HookState {
    bool started = false;
    float time = 0;
    float delta = 0;
    int x = 0, y = 0, buttons = 0;
};
HookState& hooks() {
    static HookState s;
    return s;
}
}  // namespace

void screenFrameStart() {
    authorFrameStart();
    if (ScreenManager* screens = ScreenManager::instance()) return screens->onFrameStart();
    HookState& h = hooks();
    const float now = getTime();
    h.delta = h.started ? now - h.time : 0.0f;
    h.time = now;
    h.started = true;
    struct {
        float time, delta;
    } record{h.time, h.delta};
    sendEvent(-1, &record);
}

void screenFrameEnd() {
    if (ScreenManager* screens = ScreenManager::instance()) return screens->onFrameEnd();
    struct {
        float time, delta;
    } record{hooks().time, hooks().delta};
    sendEvent(-2, &record);
}

void screenMouseState(int x, int y, int buttons) {
    if (ScreenManager* screens = ScreenManager::instance()) {
        if (passMouseState(buttons, screens->getMousePos().buttons)) screens->onMouseState(x, y, buttons);
        return;
    }
    HookState& h = hooks();
    if (x != h.x || y != h.y) {
        int move[2] = {x, y};
        sendEvent(-3, move);
    }
    if (buttons != h.buttons) {
        int click[4] = {x, y, buttons, h.buttons};
        sendEvent(-4, click);
    }
    h.x = x;
    h.y = y;
    h.buttons = buttons;
}

void screenKeyPress(int character, int virtualKey) {
    if (ScreenManager* screens = ScreenManager::instance()) {
        if (passKeyPress(virtualKey)) screens->onKeyPress(character, virtualKey);
        return;
    }
    int record[2] = {character, virtualKey};
    sendEvent(-10, record);
}

void screenKeyRelease(int character, int virtualKey) {
    if (ScreenManager* screens = ScreenManager::instance()) {
        if (!replaying()) screens->onKeyRelease(character, virtualKey);
        return;
    }
    int record[2] = {character, virtualKey};
    sendEvent(-11, record);
}

void screenWindowResized() {
    if (ScreenManager* screens = ScreenManager::instance()) return screens->onWindowResized();
    int record[2] = {display().viewWidth, display().viewHeight};
    sendEvent(-5, record);
}

void screenShowCursor(bool on) {
    if (ScreenManager* screens = ScreenManager::instance()) screens->showCursor(on);
}

}  // namespace Zem
