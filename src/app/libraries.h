#pragma once
#include "script/script_libraries.h"

namespace Zem {

// The program's script libraries: the one table of which state gets which library.
ScriptLibraries programLibraries();

}  // namespace Zem
