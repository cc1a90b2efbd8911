/*
 * Keeps one shared set of tuning values, created on first use.
 */
#include "game/tuning.h"

namespace Zem {

TuningValues& tuning() {
    static TuningValues values;
    return values;
}

// Assigns in place, so references from tuning() stay valid.
void resetTuning() { tuning() = TuningValues{}; }

}  // namespace Zem
