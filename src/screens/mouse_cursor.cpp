/*
 * Draws a textured panel at the pointer in an overlay of its own. The panel gets its size only in
 * setWindowSize, which reads the texture's dimensions, so that call must follow setImage. moveTo
 * then turns pixels into fractions of the stored window size.
 */
#include "screens/mouse_cursor.h"

#include <OGRE/OgreMaterialManager.h>
#include <OGRE/OgrePass.h>
#include <OGRE/OgreTechnique.h>
#include <OGRE/OgreTextureManager.h>
#include <OGRE/OgreTextureUnitState.h>
#include <OGRE/Overlay/OgreOverlay.h>
#include <OGRE/Overlay/OgreOverlayContainer.h>
#include <OGRE/Overlay/OgreOverlayManager.h>

#include <algorithm>

#include "base/log.h"

namespace Zem {
namespace {
const char* const kName = "MouseCursor";
const char* const kMaterial = "MouseCursor/default";
}  // namespace

// The overlay and panel names are fixed and OGRE rejects duplicates, so only one cursor can exist
// at a time.
MouseCursor::MouseCursor() {
    auto created = Ogre::MaterialManager::getSingleton().createOrRetrieve(kMaterial, Ogre::RGN_DEFAULT);
    material_ = Ogre::static_pointer_cast<Ogre::Material>(created.first);
    Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
    panel_ = static_cast<Ogre::OverlayContainer*>(overlays.createOverlayElement("Panel", kName));
    panel_->setMaterial(material_);
    panel_->setPosition(0, 0);
    overlay_ = overlays.create(kName);
    overlay_->setZOrder(649);
    overlay_->add2D(panel_);
    overlay_->show();
}

MouseCursor::~MouseCursor() {
    Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
    // Taken out before it is destroyed, so the overlay never holds a dangling panel.
    overlay_->remove2D(panel_);
    overlays.destroyOverlayElement(panel_);
    overlays.destroy(overlay_);
}

void MouseCursor::setImage(const std::string& textureName) {
    try {
        // Always drawn at its own size, so without mipmaps (making them costs the start a
        // software renderer's shader compilation).
        texture_ =
            Ogre::TextureManager::getSingleton().load(textureName, Ogre::RGN_DEFAULT, Ogre::TEX_TYPE_2D, 0, 1.0f);
    } catch (const Ogre::Exception& e) {
        // Without its picture the cursor draws nothing; the system pointer stays the only one.
        logFormat("Error: Zem::MouseCursor::setImage: %s", e.getDescription().c_str());
        // With no texture held, a later setVisible(true) keeps the panel hidden.
        texture_.reset();
        panel_->hide();
        return;
    }
    Ogre::Pass* pass = material_->getTechnique(0)->getPass(0);
    if (pass->getNumTextureUnitStates() == 0) pass->createTextureUnitState(texture_->getName());
    // Clamping stops filtering from blending in texels of the opposite edge.
    pass->getTextureUnitState(0)->setTextureAddressingMode(Ogre::TextureUnitState::TAM_CLAMP);
    pass->setSceneBlending(Ogre::SBT_TRANSPARENT_ALPHA);
}

// Stored in pixels from the picture's top left; the panel shifts at the next moveTo.
void MouseCursor::setHotSpot(int x, int y) {
    hotX_ = x;
    hotY_ = y;
}

void MouseCursor::setWindowSize(int width, int height) {
    // A zero size, as a minimised window may report, becomes 1 to avoid dividing by zero. A 32x32
    // picture in 1280x720 gets dimensions 0.025 and about 0.044.
    viewWidth_ = width == 0 ? 1.0f : static_cast<float>(width);
    viewHeight_ = height == 0 ? 1.0f : static_cast<float>(height);
    const float textureWidth = texture_ ? static_cast<float>(texture_->getWidth()) : 0.0f;
    const float textureHeight = texture_ ? static_cast<float>(texture_->getHeight()) : 0.0f;
    panel_->setMetricsMode(Ogre::GMM_RELATIVE);
    panel_->setDimensions(textureWidth / viewWidth_, textureHeight / viewHeight_);
}

void MouseCursor::moveTo(int x, int y) {
    // The pointer is clamped, not the panel, so the hot spot can reach the edges: x 0 with hot
    // spot 4 in a 1280 wide view puts the panel at -0.003125.
    const float cx = std::clamp(static_cast<float>(x), 0.0f, viewWidth_);
    const float cy = std::clamp(static_cast<float>(y), 0.0f, viewHeight_);
    panel_->setMetricsMode(Ogre::GMM_RELATIVE);
    panel_->setPosition((cx - static_cast<float>(hotX_)) / viewWidth_, (cy - static_cast<float>(hotY_)) / viewHeight_);
}

void MouseCursor::setVisible(bool on) {
    if (on && texture_) {
        panel_->show();
    } else {
        panel_->hide();
    }
}

bool MouseCursor::isVisible() const { return panel_->isVisible(); }

}  // namespace Zem
