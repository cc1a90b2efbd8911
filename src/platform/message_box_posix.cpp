#include "platform/message_box.h"

#include <SDL2/SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Zem::Platform {
namespace {
bool& forcedUnattended() {
    static bool forced = false;
    return forced;
}

bool hasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

// Plain write(2): this also runs on the crash path.
void writeError(const std::string& caption, const std::string& text) {
    const std::string message = caption + ": " + text + "\n";
    size_t done = 0;
    while (done < message.size()) {
        const ssize_t n = ::write(STDERR_FILENO, message.data() + done, message.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
}
}  // namespace

bool isUnattended() {
    if (forcedUnattended()) return true;
    const char* value = std::getenv("ZEM_UNATTENDED");
    if (value && *value && std::strcmp(value, "0") != 0) return true;
    return !hasDisplay();
}

void setUnattended(bool on) { forcedUnattended() = on; }

void showErrorBox(const std::string& caption, const std::string& text) {
    if (isUnattended() || SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), nullptr) != 0)
        writeError(caption, text);
}

bool askYesNo(const std::string& caption, const std::string& text, bool defaultYes) {
    if (isUnattended()) {
        writeError(caption, text + (defaultYes ? " [Yes]" : " [No]"));
        return defaultYes;
    }
    const Uint32 returnKey = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    const SDL_MessageBoxButtonData buttons[] = {
        {defaultYes ? returnKey : 0u, 1, "Yes"},
        {defaultYes ? 0u : returnKey, 0, "No"},
    };
    const SDL_MessageBoxData data = {SDL_MESSAGEBOX_ERROR, nullptr, caption.c_str(), text.c_str(), 2, buttons, nullptr};
    int answer = defaultYes ? 1 : 0;
    if (SDL_ShowMessageBox(&data, &answer) != 0) {
        writeError(caption, text);
        return defaultYes;
    }
    return answer == 1;
}

}  // namespace Zem::Platform
