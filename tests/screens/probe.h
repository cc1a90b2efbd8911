#pragma once
// One ordered trace shared by the test's C++ event recorders and the layer scripts
// (`probe.note(text)` in every layer state), so that tests can check what happened in which order.
#include <cstdint>
#include <string>
#include <vector>

#include "script/event_manager.h"
#include "script/script_libraries.h"

namespace ZemTest {

std::vector<std::string>& trace();
// The library table of the screens tests: the probe library in the layer states.
Zem::ScriptLibraries probeLibraries();

// Notes "event <id>" plus the record's screen/layer values for the ids it subscribes to.
class EventRecorder : public Zem::IEventHandler {
public:
    explicit EventRecorder(std::vector<int32_t> ids);
    ~EventRecorder();
    bool onEvent(int32_t eventId, void* data) override;

private:
    std::vector<int32_t> ids_;
};

}  // namespace ZemTest
