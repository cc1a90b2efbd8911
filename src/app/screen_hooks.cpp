/*
 * Passes frame, input and window calls on to the screen manager, which is looked up afresh on each
 * call, so no pointer is held here across its creation or shutdown. Mouse states and key presses
 * first need a yes from the authoring tools, key releases are dropped during a replay, and the
 * rest goes straight through.
 */
#include "app/screen_hooks.h"

#include "app/author_tools.h"
#include "screens/screen_manager.h"

namespace Zem {

// Without a screen manager (before start-up creates it, after shutdown) nothing is passed on.

void screenFrameStart() {
    // Runs ahead of the screens' own frame start, and also when there is no manager.
    authorFrameStart();
    if (ScreenManager* screens = ScreenManager::instance()) screens->onFrameStart();
}

void screenFrameEnd() {
    if (ScreenManager* screens = ScreenManager::instance()) screens->onFrameEnd();
}

void screenMouseState(int x, int y, int buttons) {
    ScreenManager* screens = ScreenManager::instance();
    // The null test must come first, because the second argument is read from the manager itself.
    if (screens && passMouseState(buttons, screens->getMousePos().buttons)) screens->onMouseState(x, y, buttons);
}

void screenKeyPress(int character, int virtualKey) {
    ScreenManager* screens = ScreenManager::instance();
    if (screens && passKeyPress(virtualKey)) screens->onKeyPress(character, virtualKey);
}

void screenKeyRelease(int character, int virtualKey) {
    ScreenManager* screens = ScreenManager::instance();
    if (screens && !replaying()) screens->onKeyRelease(character, virtualKey);
}

void screenTextInput(const std::string& text) {
    if (ScreenManager* screens = ScreenManager::instance()) screens->onTextInput(text);
}

void screenWindowResized() {
    if (ScreenManager* screens = ScreenManager::instance()) screens->onWindowResized();
}

void screenShowCursor(bool on) {
    if (ScreenManager* screens = ScreenManager::instance()) screens->showCursor(on);
}

}  // namespace Zem
