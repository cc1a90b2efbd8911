#pragma once
// The frame, step by step. The frame listener (app/ogre_event_listener.cpp) makes the sends in this
// order; within one send the bus runs the handlers in the order they subscribed, which the start-up
// order fixes: the screen manager is made before the audio manager, both before the game, and the
// game before any level, which subscribes when it is made. --trace=frame logs each step as it runs.
#include <cstddef>
#include <cstdint>

namespace Zem {

class Framework;
class IEventHandler;

// Who does a step's work.
enum class FramePart { Input, Screens, Audio, Game, Level, Sprites, Engine };

struct FrameStep {
    const char* name;
    int32_t eventId;  // the send it runs in; 0 for the engine's drawing
    FramePart part;
};

// The steps of one frame, in order.
struct FrameSequence {
    const FrameStep* steps;
    size_t size;
    const FrameStep* begin() const { return steps; }
    const FrameStep* end() const { return steps + size; }
};
FrameSequence frameSequence();

// The step that a delivery of the event to the handler is, among the framework's parts; none when
// it is no step of the sequence.
const FrameStep* frameStepOf(const Framework& framework, int32_t eventId, const IEventHandler* handler);

// "Frame step: <name>" on the "frame" trace channel.
void traceFrameStep(const FrameStep& step);
// The same for the engine's drawing (the frame listener marks it; the bus does not see it).
void traceEngineStep();
// With --trace=frame: has the framework's bus trace every step it delivers.
void startFrameTrace(Framework& framework);

}  // namespace Zem
