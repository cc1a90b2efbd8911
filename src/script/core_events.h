#pragma once
// The event ids of the core library and their data records (see script/lua_filter.h for how a
// record matches its script signature).
#include <cstdint>
#include <string>

namespace Zem {

constexpr int32_t EVENT_TYPE_LOAD_FAILED = -51;    // "ssi"
constexpr int32_t EVENT_TYPE_PAUSE_GAME = -60;     // "ii"
constexpr int32_t EVENT_TYPE_RESUME_GAME = -61;    // no data
constexpr int32_t EVENT_TYPE_SAVE_GAME = -62;      // no data
constexpr int32_t EVENT_TYPE_GENERIC_EVENT = -70;  // "s"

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

}  // namespace Zem
