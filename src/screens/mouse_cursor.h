#pragma once
// The game's own mouse pointer: a picture on the overlay "MouseCursor" above every layer,
// placed so that its hot spot sits on the mouse position (view pixels).
#include <OGRE/OgreSharedPtr.h>

#include <string>

namespace Ogre {
class Overlay;
class OverlayContainer;
}  // namespace Ogre

namespace Zem {

class MouseCursor {
public:
    MouseCursor();
    ~MouseCursor();
    MouseCursor(const MouseCursor&) = delete;
    MouseCursor& operator=(const MouseCursor&) = delete;

    void setImage(const std::string& textureName);
    void setHotSpot(int x, int y);
    void setWindowSize(int width, int height);
    void moveTo(int x, int y);
    void setVisible(bool on);

    bool isVisible() const;
    Ogre::OverlayContainer* panel() const { return panel_; }

private:
    Ogre::Overlay* overlay_ = nullptr;
    Ogre::OverlayContainer* panel_ = nullptr;
    Ogre::TexturePtr texture_;
    Ogre::MaterialPtr material_;
    float viewWidth_ = 1;
    float viewHeight_ = 1;
    int hotX_ = 0;
    int hotY_ = 0;
};

}  // namespace Zem
