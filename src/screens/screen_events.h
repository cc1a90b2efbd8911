#pragma once
// The framework events the screen manager routes to its layers itself.
#include <cstdint>

#include "script/framework_events.h"

namespace Zem {

// Ids the screen manager routes to the layers itself; layers never subscribe to them on the bus.
constexpr int32_t kFrameworkRoutedIds[] = {
    EVENT_TYPE_FRAME_ENTER,      EVENT_TYPE_FRAME_EXIT,    EVENT_TYPE_STAGE_ACTIVATE,
    EVENT_TYPE_STAGE_DEACTIVATE, EVENT_TYPE_LAYER_DELETE,  EVENT_TYPE_LAYER_SHOW,
    EVENT_TYPE_LAYER_HIDE,       EVENT_TYPE_SCREEN_ENABLE, EVENT_TYPE_SCREEN_DISABLE};
constexpr int32_t kInputRoutedIds[] = {EVENT_TYPE_MOUSE_MOVE, EVENT_TYPE_MOUSE_CLICK, EVENT_TYPE_KEY_PRESS,
                                       EVENT_TYPE_KEY_RELEASE, EVENT_TYPE_TEXT_INPUT};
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
