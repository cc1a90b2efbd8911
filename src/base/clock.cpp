#include "base/clock.h"

#include <OGRE/OgreRoot.h>
#include <OGRE/OgreTimer.h>

namespace Zem {
namespace {
// Started with the program (static initialisation), for the time before a root exists.
Ogre::Timer startTimer;

struct FixedClock {
    double delta = 0;
    long frames = 0;  // counted, not summed, so the time does not drift over long runs
};
FixedClock& fixedClock() {
    static FixedClock c;
    return c;
}
}  // namespace

float getTime() {
    const FixedClock& fixed = fixedClock();
    if (fixed.delta > 0) return static_cast<float>(static_cast<double>(fixed.frames) * fixed.delta);
    // The root's timer is started when the root is created. Microseconds rather than whole
    // milliseconds: frame times well below a millisecond (benchmarks, fast machines) stay measurable.
    Ogre::Timer* timer = Ogre::Root::getSingletonPtr() ? Ogre::Root::getSingleton().getTimer() : &startTimer;
    return static_cast<float>(static_cast<double>(timer->getMicroseconds()) / 1.0e6);
}

void setFixedFrameDelta(double seconds) { fixedClock() = FixedClock{seconds > 0 ? seconds : 0, 0}; }

bool hasFixedFrameDelta() { return fixedClock().delta > 0; }

void advanceFixedClock() {
    if (hasFixedFrameDelta()) ++fixedClock().frames;
}

}  // namespace Zem
