/*
 * Holds the one Display all callers share, built at first use.
 */
#include "base/display_state.h"

namespace Zem {

Display& display() {
    static Display d;
    return d;
}

}  // namespace Zem
