#pragma once
// The framework's event ids (all negative; the game's own are positive, see game/game_events.h)
// and the data records they carry. Records hold their fields in the order of their script
// signatures (see script/lua_filter.h for how a record matches its signature).
#include <cstdint>
#include <string>

namespace Zem {

enum FrameworkEventId : int32_t {
    // The frame (sent in this order within a frame).
    EVENT_TYPE_FRAME_STARTED = -24,  // first of all: input polling
    EVENT_TYPE_FRAME_ENTER = -1,     // FrameEventData: every per-frame update
    EVENT_TYPE_SPRITE_UPDATE = -8,   // sprite animation
    EVENT_TYPE_SPRITE_EVENTS = -9,   // frame end: queued sprite-cycle events go to scripts
    EVENT_TYPE_FRAME_EXIT = -2,      // FrameEventData: then the deferred layer work
    EVENT_TYPE_FRAME_ENDED = -25,    // last of all

    // Input and the window.
    EVENT_TYPE_MOUSE_MOVE = -3,        // MouseMoveData, view pixels
    EVENT_TYPE_MOUSE_CLICK = -4,       // MouseClickData
    EVENT_TYPE_WINDOW_RESIZED = -5,    // WindowSizeData: the view size (no script constant)
    EVENT_TYPE_STAGE_ACTIVATE = -6,    // right after EVENT_TYPE_WINDOW_ACTIVATED
    EVENT_TYPE_STAGE_DEACTIVATE = -7,  // right after EVENT_TYPE_WINDOW_DEACTIVATED
    EVENT_TYPE_KEY_PRESS = -10,        // KeyEventData
    EVENT_TYPE_KEY_RELEASE = -11,      // KeyEventData
    EVENT_TYPE_TEXT_INPUT = -12,       // TextInputData
    EVENT_TYPE_WINDOW_METRICS = -20,   // WindowMetricsData: the render window was resized
    EVENT_TYPE_WINDOW_CLOSED = -21,    // a render window was closed
    EVENT_TYPE_WINDOW_ACTIVATED = -22,
    EVENT_TYPE_WINDOW_DEACTIVATED = -23,

    // Scripts and the game.
    EVENT_TYPE_PREFS_CHANGED = -50,  // "s": the key of every preference write
    EVENT_TYPE_LOAD_FAILED = -51,    // "ssi": LoadFailedData
    EVENT_TYPE_PAUSE_GAME = -60,     // "ii": PauseGameData
    EVENT_TYPE_RESUME_GAME = -61,    // no data
    EVENT_TYPE_SAVE_GAME = -62,      // no data
    EVENT_TYPE_GENERIC_EVENT = -70,  // "s": GenericEventData

    // Screens and layers.
    EVENT_TYPE_LAYER_DELETE = -100,    // LayerEventData, before a layer is destroyed
    EVENT_TYPE_LAYER_SHOW = -101,      // LayerEventData
    EVENT_TYPE_LAYER_HIDE = -102,      // LayerEventData
    EVENT_TYPE_SCREEN_ENABLE = -103,   // ScreenEventData
    EVENT_TYPE_SCREEN_DISABLE = -104,  // ScreenEventData
    EVENT_TYPE_SHOW_DIALOG = -200,     // no data
    EVENT_TYPE_HIDE_DIALOG = -201,     // no data
    EVENT_TYPE_END_DIALOG = -202,      // "is": EndDialogData

    // Sprites and sound.
    EVENT_TYPE_SPRITE_CYCLE = -300,  // "i": the sprite's tag
    EVENT_TYPE_SOUND_PLAYED = -301,  // "i": the play id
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
struct WindowMetricsData {
    int32_t left;
    int32_t top;
    uint32_t width;
    uint32_t height;
    uint32_t colourDepth;
};
// A script file failed to load or run.
struct LoadFailedData {
    std::string path;
    std::string error;
    int32_t zero = 0;
};
struct PauseGameData {
    int32_t first = 0;
    int32_t second = 0;
};
struct GenericEventData {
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

}  // namespace Zem
