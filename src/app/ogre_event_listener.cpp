/*
 * Ogre's frame callbacks are turned into the program's own events and screen steps, in a fixed
 * order within each frame. frameStarted runs the work before drawing; frameEnded counts the frame,
 * handles screenshots and quitting, then sends the closing events and paces. The quit flag in the
 * shared app state ends the loop, and closing the main window sets it too.
 */
#include "app/ogre_event_listener.h"

#include <OGRE/OgreRenderWindow.h>
#include <OGRE/OgreRoot.h>

#include <chrono>
#include <thread>

#include "app/automation.h"
#include "app/display.h"
#include "app/frame_sequence.h"
#include "app/framework.h"
#include "app/screen_hooks.h"
#include "app/win_event_handler.h"
#include "base/app_state.h"
#include "base/log.h"
#include "script/event_manager.h"
#include "script/framework_events.h"

namespace Zem {
namespace {
double steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

// With a duration of 0.020 and frameEnd_ at 1.000, a frame ending at 1.012 sleeps 0.008. One
// ending at 1.025 doesn't sleep, but the schedule still moves to 1.020, so the next target is
// 1.040. One ending at 1.045 is 0.025 late and restarts the schedule there.
void FramePacer::pace(double frameDuration) {
    if (frameDuration <= 0.00001) {
        scheduled_ = false;
        return;
    }
    const double now = clock_();
    const double target = frameEnd_ + frameDuration;
    if (!scheduled_ || now - target > frameDuration) {
        scheduled_ = true;
        frameEnd_ = now;
        return;
    }
    if (now < target) sleep_(target - now);
    frameEnd_ = target;
}

OgreEventListener* ogreEventListener() {
    const Framework* framework = Framework::current();
    return framework ? framework->frameListener() : nullptr;
}

OgreEventListener::OgreEventListener()
    : pacer_(steadySeconds,
             [](double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }) {
    logMessage("*** Starting Ogre Event System ***");
    // Read once here, so switching the channel on later has no effect on this listener.
    traceFrame_ = isTracing("frame");
    // Window notifications come from the window's event routing (win_event_handler), which
    // delivers them to the listener of the main window.
    Ogre::Root::getSingleton().addFrameListener(this);
}

OgreEventListener::~OgreEventListener() {
    // The root may already be gone, in which case there is nothing to unregister from.
    if (Ogre::Root* root = Ogre::Root::getSingletonPtr()) root->removeFrameListener(this);
}

bool OgreEventListener::frameStarted(const Ogre::FrameEvent&) {
    sendEvent(EVENT_TYPE_FRAME_STARTED);  // input
    screenFrameStart();                   // EVENT_TYPE_FRAME_ENTER: layer handlers, audio, game, level update
    sendEvent(EVENT_TYPE_SPRITE_UPDATE);  // sprites
    return true;
}

bool OgreEventListener::frameRenderingQueued(const Ogre::FrameEvent&) {
    if (traceFrame_) traceEngineStep();
    return true;
}

bool OgreEventListener::frameEnded(const Ogre::FrameEvent&) {
    ++framesEnded_;
    writeRequestedScreenshots();
    // The count already includes this frame, so a limit of 3 quits at the end of the third.
    if (frameLimit_ > 0 && framesEnded_ >= frameLimit_ && !appState().quit) {
        logFormat("Quitting after %ld frames", framesEnded_);
        writeScreenshot();
        appState().quit = 1;
    }
    // Returning false tells Ogre to stop rendering; the closing events, pacing and window requests
    // are skipped for this last frame.
    if (appState().quit) return false;
    sendEvent(EVENT_TYPE_SPRITE_EVENTS);  // sprite events
    screenFrameEnd();                     // EVENT_TYPE_FRAME_EXIT: deferred work
    sendEvent(EVENT_TYPE_FRAME_ENDED);
    pacer_.pace(framesUnpaced() ? 0.0 : appState().frameDuration);
    serveWindowRequests();
    return true;
}

void OgreEventListener::windowResized(Ogre::RenderWindow* window) {
    unsigned width = 0, height = 0, depth = 0;
    int left = 0, top = 0;
    window->getMetrics(width, height, depth, left, top);
    // The record lives on the stack, so a handler must copy whatever it needs after the send.
    WindowMetricsData record{left, top, width, height, depth};
    sendEvent(EVENT_TYPE_WINDOW_METRICS, &record);
    screenWindowResized();
}

void OgreEventListener::windowClosed(Ogre::RenderWindow* window) {
    sendEvent(EVENT_TYPE_WINDOW_CLOSED);
    if (window == display().renderWindow) appState().quit = 1;
}

}  // namespace Zem
