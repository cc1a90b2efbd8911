#pragma once
// Framework event ids of the screens and the data records they carry.
#include <cstdint>
#include <string>

namespace Zem {

enum ScreenEventId : int32_t {
    EVENT_TYPE_FRAME_ENTER = -1,
    EVENT_TYPE_FRAME_EXIT = -2,
    EVENT_TYPE_MOUSE_MOVE = -3,
    EVENT_TYPE_MOUSE_CLICK = -4,
    EVENT_TYPE_WINDOW_RESIZED = -5,  // no script constant
    EVENT_TYPE_STAGE_ACTIVATE = -6,
    EVENT_TYPE_STAGE_DEACTIVATE = -7,
    EVENT_TYPE_KEY_PRESS = -10,
    EVENT_TYPE_KEY_RELEASE = -11,
    EVENT_TYPE_TEXT_INPUT = -12,
    EVENT_TYPE_LAYER_DELETE = -100,
    EVENT_TYPE_LAYER_SHOW = -101,
    EVENT_TYPE_LAYER_HIDE = -102,
    EVENT_TYPE_SCREEN_ENABLE = -103,
    EVENT_TYPE_SCREEN_DISABLE = -104,
    EVENT_TYPE_SHOW_DIALOG = -200,
    EVENT_TYPE_HIDE_DIALOG = -201,
    EVENT_TYPE_END_DIALOG = -202,
};

struct FrameEventData {
    float time;
    float delta;
};
struct MouseMoveData {
    int32_t x;
    int32_t y;
};
struct MouseClickData {
    int32_t x;
    int32_t y;
    int32_t buttons;
    int32_t previousButtons;
};
struct WindowSizeData {
    int32_t width;
    int32_t height;
};
struct KeyEventData {
    int32_t character;
    int32_t virtualKey;
};
// Text typed on the keyboard (UTF-8), as the layout and the dead keys make it.
struct TextInputData {
    std::string text;
};
struct LayerEventData {
    int32_t screen;
    int32_t layer;
};
struct ScreenEventData {
    int32_t screen;
};
// Laid out as the Lua event filter of signature "is" reads it.
struct EndDialogData {
    int32_t result;
    std::string text;
};

// Ids the screen manager routes to the layers itself; layers never subscribe to them on the bus.
constexpr int32_t kFrameworkRoutedIds[] = {-1, -2, -6, -7, -100, -101, -102, -103, -104};
constexpr int32_t kInputRoutedIds[] = {-3, -4, -10, -11, -12};
// Inline: a layer asks for every event it dispatches.
constexpr bool isInputRouted(int32_t eventId) {
    for (int32_t id : kInputRoutedIds)
        if (id == eventId) return true;
    return false;
}
constexpr bool isScreenRouted(int32_t eventId) {
    if (isInputRouted(eventId)) return true;
    for (int32_t id : kFrameworkRoutedIds)
        if (id == eventId) return true;
    return false;
}

}  // namespace Zem
