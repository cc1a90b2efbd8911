/*
 * Gathers what Lua scripts and C++ event subscribers report into one list of strings, in order of
 * occurrence. Scripts add to it through the probe library, recorders through the event bus.
 * Nothing here empties it, so its readers clear it themselves.
 */
#include "probe.h"

#include "screens/layer.h"
#include "screens/screen_events.h"
#include "script/lua_args.h"
#include "script/lua_host.h"

namespace ZemTest {
namespace {

int note(lua_State* L) {
    trace().push_back(Zem::LuaArgs::checkString(L, 1));
    return 0;
}
const luaL_Reg kProbe[] = {{"note", note}, {nullptr, nullptr}};
const Zem::LibraryDescriptor probeLibrary{"probe", kProbe, nullptr};

}  // namespace

std::vector<std::string>& trace() {
    static std::vector<std::string> lines;
    return lines;
}

Zem::ScriptLibraries probeLibraries() {
    Zem::ScriptLibraries table;
    // The table keeps a pointer, so the descriptor has to be a static object.
    table.layerStates = {&probeLibrary};
    return table;
}

EventRecorder::EventRecorder(std::vector<int32_t> ids) : ids_(std::move(ids)) {
    // The same list serves the destructor, so each subscription made here is taken back there.
    for (int32_t id : ids_) Zem::addEventHandler(id, this);
}
EventRecorder::~EventRecorder() {
    for (int32_t id : ids_) Zem::removeEventHandler(id, this);
}

bool EventRecorder::onEvent(int32_t eventId, void* data) {
    std::string line = "event " + std::to_string(eventId);
    // Deleting, showing and hiding a layer share one record type, so a single cast serves all
    // three ids.
    if (eventId <= -100 && eventId >= -102) {
        const auto* layer =
            &Zem::eventData<Zem::EVENT_TYPE_LAYER_DELETE, Zem::EVENT_TYPE_LAYER_SHOW, Zem::EVENT_TYPE_LAYER_HIDE>(data);
        line += " " + std::to_string(layer->screen) + " " + std::to_string(layer->layer);
    } else if (eventId == -103 || eventId == -104) {
        line += " " + std::to_string(
                          Zem::eventData<Zem::EVENT_TYPE_SCREEN_ENABLE, Zem::EVENT_TYPE_SCREEN_DISABLE>(data).screen);
    } else if (eventId == -202) {
        const auto* end = &Zem::eventData<Zem::EVENT_TYPE_END_DIALOG>(data);
        line += " " + std::to_string(end->result) + " " + end->text;
    }
    trace().push_back(line);
    return false;
}

}  // namespace ZemTest
