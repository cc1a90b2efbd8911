/*
 * Keeps one process-wide pointer to the library table in use, which scope objects set and put
 * back.
 */
#include "script/script_libraries.h"

#include <utility>

namespace Zem {
namespace {
const ScriptLibraries*& installed() {
    static const ScriptLibraries* table = nullptr;
    return table;
}
}  // namespace

const ScriptLibraries& scriptLibraries() {
    static const ScriptLibraries none;
    return installed() ? *installed() : none;
}

// previous_ is taken before the body replaces the pointer, so nested scopes unwind in reverse
// order.
ScriptLibrariesScope::ScriptLibrariesScope(ScriptLibraries table) : table_(std::move(table)), previous_(installed()) {
    installed() = &table_;
}

ScriptLibrariesScope::~ScriptLibrariesScope() {
    if (installed() == &table_) installed() = previous_;
}

}  // namespace Zem
