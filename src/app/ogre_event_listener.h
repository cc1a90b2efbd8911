#pragma once
// The engine's frame and window notifications: the frame loop's per-frame steps (input polling,
// the screen manager's frame steps, sprite events, pacing, deferred window work) and the window's
// resize and close.
#include <OGRE/Bites/OgreWindowEventUtilities.h>
#include <OGRE/OgreFrameListener.h>

#include <functional>

namespace Zem {

// Caps the frame rate. Frames are scheduled on a fixed grid of the frame duration: at the end of
// every frame it sleeps until the frame's scheduled end, so a sleep that wakes early or late is
// made up by the next frame instead of adding up. A frame that ends more than one frame duration
// behind its schedule (a stall, a loading step) starts a new schedule rather than rushing frames.
class FramePacer {
public:
    using Clock = std::function<double()>;  // seconds
    using Sleeper = std::function<void(double seconds)>;
    FramePacer(Clock clock, Sleeper sleeper) : clock_(std::move(clock)), sleep_(std::move(sleeper)) {}
    // A duration of at most 10 µs switches pacing off (the clock is not read).
    void pace(double frameDuration);

private:
    Clock clock_;
    Sleeper sleep_;
    bool scheduled_ = false;
    double frameEnd_ = 0;  // scheduled end of the last frame
};

class OgreEventListener : public Ogre::FrameListener, public OgreBites::WindowEventListener {
public:
    // Logs "*** Starting Ogre Event System ***" and registers as frame listener of the root.
    OgreEventListener();
    ~OgreEventListener() override;

    // The frame's sends, in the order of app/frame_sequence.h: before the engine draws, and after.
    bool frameStarted(const Ogre::FrameEvent& event) override;
    bool frameRenderingQueued(const Ogre::FrameEvent& event) override;
    bool frameEnded(const Ogre::FrameEvent& event) override;

    void windowResized(Ogre::RenderWindow* window) override;
    void windowClosed(Ogre::RenderWindow* window) override;

    // Automation: quit after this many frames (0 means no limit) and write the window there.
    void setFrameLimit(long frames) { frameLimit_ = frames; }
    long framesEnded() const { return framesEnded_; }

private:
    FramePacer pacer_;
    bool traceFrame_ = false;
    long frameLimit_ = 0;
    long framesEnded_ = 0;
};

// The framework's frame listener (none before start-up step 19 and after shutdown).
OgreEventListener* ogreEventListener();

}  // namespace Zem
