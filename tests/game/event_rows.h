#pragma once
// Every event of both lists as rows, for the tests that hold the lists against what scripts see.
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "game/game_events.h"
#include "script/framework_events.h"

namespace ZemTest {

inline std::vector<Zem::EventRow> allEvents() {
    std::vector<Zem::EventRow> rows(std::begin(Zem::frameworkEvents), std::end(Zem::frameworkEvents));
    rows.insert(rows.end(), std::begin(Zem::gameEvents), std::end(Zem::gameEvents));
    return rows;
}

// "library.NAME=id" for every event a library names (or only the one given), sorted.
inline std::vector<std::string> namedEvents(const char* onlyLibrary = nullptr) {
    std::vector<std::string> out;
    for (const Zem::EventRow& row : allEvents()) {
        if (!row.library || (onlyLibrary && std::string(row.library) != onlyLibrary)) continue;
        out.push_back(std::string(row.library) + "." + row.name + "=" + std::to_string(row.id));
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace ZemTest
