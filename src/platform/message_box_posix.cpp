/*
 * Shows the message boxes through SDL, whose message box calls work even before SDL is
 * initialised.
 */
#include <SDL2/SDL.h>

#include <cstdlib>

#include "platform/message_box_native.h"

namespace Zem::Platform {

bool hasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable set to an empty value counts as unset; either X11 or Wayland is enough.
    return (x && *x) || (wayland && *wayland);
}

bool showNativeErrorBox(const std::string& caption, const std::string& text) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), nullptr) == 0;
}

int askNativeYesNo(const std::string& caption, const std::string& text, bool defaultYes) {
    const Uint32 returnKey = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    // The middle field is the id SDL writes to answer, so Yes is 1 and No is 0. Only the default
    // button gets the Return key.
    const SDL_MessageBoxButtonData buttons[] = {
        {defaultYes ? returnKey : 0u, 1, "Yes"},
        {defaultYes ? 0u : returnKey, 0, "No"},
    };
    const SDL_MessageBoxData data = {SDL_MESSAGEBOX_ERROR, nullptr, caption.c_str(), text.c_str(), 2, buttons, nullptr};
    int answer = defaultYes ? 1 : 0;
    if (SDL_ShowMessageBox(&data, &answer) != 0) return -1;
    return answer == 1 ? 1 : 0;
}

}  // namespace Zem::Platform
