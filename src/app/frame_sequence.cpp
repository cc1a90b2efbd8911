/*
 * Lists the steps of a frame in one constant table and logs them as they happen. startFrameTrace
 * puts an observer on the bus; for each delivery it looks up the event and handler with
 * frameStepOf and logs the row found, if any. Drawing is not a delivery, so traceEngineStep logs
 * that row separately.
 */
#include "app/frame_sequence.h"

#include "app/framework.h"
#include "app/win_event_handler.h"
#include "audio/audio_manager.h"
#include "base/log.h"
#include "game/game.h"
#include "game/level.h"
#include "screens/screen_manager.h"
#include "script/event_manager.h"
#include "script/framework_events.h"
#include "sprites/sprite_manager.h"

namespace Zem {
namespace {

// Event and part together identify a row: Screens and Sprites each appear under two events. The
// lookup returns the first match, so a repeated pair would hide the later row.
constexpr FrameStep kSequence[] = {
    {"input", EVENT_TYPE_FRAME_STARTED, FramePart::Input},           // Escape and the marker key
    {"layer handlers", EVENT_TYPE_FRAME_ENTER, FramePart::Screens},  // the layers' frame handlers
    {"audio", EVENT_TYPE_FRAME_ENTER, FramePart::Audio},             // finished sounds reported
    {"game", EVENT_TYPE_FRAME_ENTER, FramePart::Game},               // replaced levels freed, the game's state
    {"level update", EVENT_TYPE_FRAME_ENTER, FramePart::Level},
    {"sprites", EVENT_TYPE_SPRITE_UPDATE, FramePart::Sprites},  // animation and the sprites drawn
    {"render", 0, FramePart::Engine},
    {"sprite events", EVENT_TYPE_SPRITE_EVENTS, FramePart::Sprites},  // queued cycle events to scripts
    // The layers' exit handlers, then the layer loads and deletions that were put off.
    {"deferred work", EVENT_TYPE_FRAME_EXIT, FramePart::Screens},
};

// Looked up at each delivery and not stored, so a replaced level is recognised at once. A part
// that does not exist gives null.
const IEventHandler* partOf(const Framework& framework, FramePart part) {
    switch (part) {
    case FramePart::Input: return framework.input();
    case FramePart::Screens: return framework.screens();
    case FramePart::Audio: return framework.audio();
    case FramePart::Game: return framework.game();
    case FramePart::Level: return framework.game() ? framework.game()->level() : nullptr;
    case FramePart::Sprites: return framework.sprites();
    case FramePart::Engine: return nullptr;
    }
    return nullptr;
}

// The untyped pointer is the framework given to observeDeliveries, which must stay alive while
// deliveries are observed.
void traceDelivery(int32_t eventId, const IEventHandler* handler, void* framework) {
    if (const FrameStep* step = frameStepOf(*static_cast<const Framework*>(framework), eventId, handler))
        traceFrameStep(*step);
}

}  // namespace

FrameSequence frameSequence() { return {kSequence, sizeof(kSequence) / sizeof(kSequence[0])}; }

const FrameStep* frameStepOf(const Framework& framework, int32_t eventId, const IEventHandler* handler) {
    for (const FrameStep& step : kSequence) {
        // Engine has no handler and partOf returns null for it; without the exclusion, event 0
        // with a null handler would match the render row.
        if (step.eventId == eventId && step.part != FramePart::Engine && partOf(framework, step.part) == handler)
            return &step;
    }
    return nullptr;
}

void traceFrameStep(const FrameStep& step) { traceFormat("frame", "Frame step: %s", step.name); }

void traceEngineStep() {
    for (const FrameStep& step : kSequence)
        if (step.part == FramePart::Engine) traceFrameStep(step);
}

void startFrameTrace(Framework& framework) {
    // Needs createBus to have run; without a bus or the trace channel no observer is installed.
    if (isTracing("frame") && framework.bus()) framework.bus()->observeDeliveries(traceDelivery, &framework);
}

}  // namespace Zem
