#pragma once
// The engine's frame and window notifications: the frame loop's per-frame steps (input polling,
// the screen manager's frame steps, sprite events, pacing, deferred window work) and the window's
// resize and close.
#include <OGRE/Bites/OgreWindowEventUtilities.h>
#include <OGRE/OgreFrameListener.h>

#include <functional>

namespace Zem {

// Caps the frame rate: at the end of every frame it sleeps for what is left of the frame
// duration. The time stamp is taken before the sleep, so the next frame's elapsed time holds it.
class FramePacer {
public:
    using Clock = std::function<double()>;          // seconds
    using Sleeper = std::function<void(int milliseconds)>;
    FramePacer(Clock clock, Sleeper sleeper) : clock_(std::move(clock)), sleep_(std::move(sleeper)) {}
    void pace(float frameDuration);

private:
    Clock clock_;
    Sleeper sleep_;
    bool stamped_ = false;
    double last_ = 0;
};

class OgreEventListener : public Ogre::FrameListener, public OgreBites::WindowEventListener {
public:
    // Logs "*** Starting Ogre Event System ***" and registers as frame listener of the root.
    OgreEventListener();
    ~OgreEventListener() override;

    bool frameStarted(const Ogre::FrameEvent& event) override;
    bool frameEnded(const Ogre::FrameEvent& event) override;

    void windowResized(Ogre::RenderWindow* window) override;
    void windowClosed(Ogre::RenderWindow* window) override;

    // Automation: quit after this many frames (0 means no limit) and write the window there.
    void setFrameLimit(long frames) { frameLimit_ = frames; }
    long framesEnded() const { return framesEnded_; }

private:
    FramePacer pacer_;
    long frameLimit_ = 0;
    long framesEnded_ = 0;
};

OgreEventListener* ogreEventListener();
void setOgreEventListener(OgreEventListener* listener);

}  // namespace Zem
