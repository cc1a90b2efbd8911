#include "app/clock.h"

#include <OGRE/OgreRoot.h>
#include <OGRE/OgreTimer.h>

namespace Zem {
namespace {
// Started with the program (static initialisation), for the time before a root exists.
Ogre::Timer startTimer;
}  // namespace

float getTime() {
    // The root's timer is started when the root is created. Microseconds rather than whole
    // milliseconds: frame times well below a millisecond (benchmarks, fast machines) stay measurable.
    Ogre::Timer* timer = Ogre::Root::getSingletonPtr() ? Ogre::Root::getSingleton().getTimer() : &startTimer;
    return static_cast<float>(static_cast<double>(timer->getMicroseconds()) / 1.0e6);
}

}  // namespace Zem
