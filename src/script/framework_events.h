#pragma once
// The framework's events (all negative; the game's own are positive, see game/game_events.h): the
// one list of them, and the data records they carry. The form of the list is told in
// script/event_definitions.h.
#include <cstdint>
#include <string>

#include "script/event_definitions.h"

namespace Zem {

struct FrameEventData {
    float time;
    float delta;
};
ZEM_RECORD_FIELDS(FrameEventData, time, delta);
struct MouseMoveData {
    int32_t x;
    int32_t y;
};
ZEM_RECORD_FIELDS(MouseMoveData, x, y);
struct MouseClickData {
    int32_t x;
    int32_t y;
    int32_t buttons;
    int32_t previousButtons;
};
ZEM_RECORD_FIELDS(MouseClickData, x, y, buttons, previousButtons);
struct WindowSizeData {
    int32_t width;
    int32_t height;
};
ZEM_RECORD_FIELDS(WindowSizeData, width, height);
struct KeyEventData {
    int32_t character;
    int32_t virtualKey;
};
ZEM_RECORD_FIELDS(KeyEventData, character, virtualKey);
// Text typed on the keyboard (UTF-8), as the layout and the dead keys make it.
struct TextInputData {
    std::string text;
};
ZEM_RECORD_FIELDS(TextInputData, text);
struct WindowMetricsData {
    int32_t left;
    int32_t top;
    uint32_t width;
    uint32_t height;
    uint32_t colourDepth;
};
ZEM_RECORD_FIELDS(WindowMetricsData, left, top, width, height, colourDepth);
// The full key of a preference write.
struct PrefsChangedData {
    std::string key;
};
ZEM_RECORD_FIELDS(PrefsChangedData, key);
// A script file failed to load or run.
struct LoadFailedData {
    std::string path;
    std::string error;
    int32_t zero = 0;
};
ZEM_RECORD_FIELDS(LoadFailedData, path, error, zero);
struct PauseGameData {
    int32_t first = 0;
    int32_t second = 0;
};
ZEM_RECORD_FIELDS(PauseGameData, first, second);
struct GenericEventData {
    std::string text;
};
ZEM_RECORD_FIELDS(GenericEventData, text);
struct LayerEventData {
    int32_t screen;
    int32_t layer;
};
ZEM_RECORD_FIELDS(LayerEventData, screen, layer);
struct ScreenEventData {
    int32_t screen;
};
ZEM_RECORD_FIELDS(ScreenEventData, screen);
struct EndDialogData {
    int32_t result;
    std::string text;
};
ZEM_RECORD_FIELDS(EndDialogData, result, text);
struct SpriteCycleData {
    int32_t tag;
};
ZEM_RECORD_FIELDS(SpriteCycleData, tag);
struct SoundPlayedData {
    int32_t playId;
};
ZEM_RECORD_FIELDS(SoundPlayedData, playId);

// EVENT(NAME, id, record, filter signature or nullptr, script library or none). The screen and
// input events reach the layers through the screen manager's own routing, without a filter.
#define ZEM_FRAMEWORK_EVENTS(EVENT)                                                                     \
    /* The frame, sent in this order within a frame. */                                                 \
    EVENT(FRAME_STARTED, -24, NoRecord, nullptr, none)   /* first of all: input polling */              \
    EVENT(FRAME_ENTER, -1, FrameEventData, nullptr, gui) /* every per-frame update */                   \
    EVENT(SPRITE_UPDATE, -8, NoRecord, nullptr, none)    /* sprite animation */                         \
    EVENT(SPRITE_EVENTS, -9, NoRecord, nullptr, none)    /* queued sprite-cycle events go to scripts */ \
    EVENT(FRAME_EXIT, -2, FrameEventData, nullptr, gui)  /* then the deferred layer work */             \
    EVENT(FRAME_ENDED, -25, NoRecord, nullptr, none)     /* last of all */                              \
    /* Input and the window. */                                                                         \
    EVENT(MOUSE_MOVE, -3, MouseMoveData, nullptr, gui) /* view pixels */                                \
    EVENT(MOUSE_CLICK, -4, MouseClickData, nullptr, gui)                                                \
    EVENT(WINDOW_RESIZED, -5, WindowSizeData, nullptr, none) /* the view size */                        \
    EVENT(STAGE_ACTIVATE, -6, NoRecord, nullptr, gui)        /* right after WINDOW_ACTIVATED */         \
    EVENT(STAGE_DEACTIVATE, -7, NoRecord, nullptr, gui)      /* right after WINDOW_DEACTIVATED */       \
    EVENT(KEY_PRESS, -10, KeyEventData, nullptr, gui)                                                   \
    EVENT(KEY_RELEASE, -11, KeyEventData, nullptr, gui)                                                 \
    EVENT(TEXT_INPUT, -12, TextInputData, nullptr, gui)                                                 \
    EVENT(WINDOW_METRICS, -20, WindowMetricsData, nullptr, none) /* the render window was resized */    \
    EVENT(WINDOW_CLOSED, -21, NoRecord, nullptr, none)           /* a render window was closed */       \
    EVENT(WINDOW_ACTIVATED, -22, NoRecord, nullptr, none)                                               \
    EVENT(WINDOW_DEACTIVATED, -23, NoRecord, nullptr, none)                                             \
    /* Scripts and the game. */                                                                         \
    EVENT(PREFS_CHANGED, -50, PrefsChangedData, "s", preferences)                                       \
    EVENT(LOAD_FAILED, -51, LoadFailedData, "ssi", core)                                                \
    EVENT(PAUSE_GAME, -60, PauseGameData, "ii", core)                                                   \
    EVENT(RESUME_GAME, -61, NoRecord, "", core)                                                         \
    EVENT(SAVE_GAME, -62, NoRecord, "", core)                                                           \
    EVENT(GENERIC_EVENT, -70, GenericEventData, "s", core)                                              \
    /* Screens and layers. */                                                                           \
    EVENT(LAYER_DELETE, -100, LayerEventData, nullptr, gui) /* before a layer is destroyed */           \
    EVENT(LAYER_SHOW, -101, LayerEventData, nullptr, gui)                                               \
    EVENT(LAYER_HIDE, -102, LayerEventData, nullptr, gui)                                               \
    EVENT(SCREEN_ENABLE, -103, ScreenEventData, nullptr, gui)                                           \
    EVENT(SCREEN_DISABLE, -104, ScreenEventData, nullptr, gui)                                          \
    EVENT(SHOW_DIALOG, -200, NoRecord, "", gui)                                                         \
    EVENT(HIDE_DIALOG, -201, NoRecord, "", gui)                                                         \
    EVENT(END_DIALOG, -202, EndDialogData, "is", gui)                                                   \
    /* Sprites and sound. */                                                                            \
    EVENT(SPRITE_CYCLE, -300, SpriteCycleData, "i", sprite)                                             \
    EVENT(SOUND_PLAYED, -301, SoundPlayedData, "i", audio)

enum FrameworkEventId : int32_t { ZEM_FRAMEWORK_EVENTS(ZEM_EVENT_ENUMERATOR) };

ZEM_FRAMEWORK_EVENTS(ZEM_EVENT_DEFINITION)

inline constexpr EventRow frameworkEvents[] = {ZEM_FRAMEWORK_EVENTS(ZEM_EVENT_ROW)};

}  // namespace Zem
