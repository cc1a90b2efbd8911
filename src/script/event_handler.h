#pragma once
// What the event bus delivers to (script/event_manager.h subscribes it).
#include <cstdint>

namespace Zem {

class IEventHandler {
public:
    virtual ~IEventHandler() = default;
    // True consumes the event: later handlers of the same list are skipped.
    virtual bool onEvent(int32_t eventId, void* data) = 0;
};

}  // namespace Zem
