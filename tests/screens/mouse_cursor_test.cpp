/*
 * Checks where the mouse cursor's overlay panel ends up for a given mouse position, hot spot and
 * window size, and when it can be seen. Most tests drive a cursor of their own in an 800 x 600
 * view and read the panel's rectangle back in pixels. The script test uses the screen manager's
 * cursor instead, and since both use the same Ogre names, only one may exist at a time.
 */
#include <gtest/gtest.h>

#include <OGRE/OgreMaterialManager.h>
#include <OGRE/OgrePass.h>
#include <OGRE/OgreTechnique.h>
#include <OGRE/OgreTextureManager.h>
#include <OGRE/Overlay/OgreOverlay.h>
#include <OGRE/Overlay/OgreOverlayContainer.h>
#include <OGRE/Overlay/OgreOverlayManager.h>

#include "screens/mouse_cursor.h"
#include "screens_fixture.h"

namespace ZemTest {
namespace {

class MouseCursorTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        screens.reset();  // its cursor owns the "MouseCursor" names
        // The texture outlives a single test, and Ogre refuses to create a second resource of the
        // same name, so it is made only once.
        if (!Ogre::TextureManager::getSingleton().resourceExists("testcursor.png", Ogre::RGN_DEFAULT)) {
            Ogre::TextureManager::getSingleton().createManual("testcursor.png", Ogre::RGN_DEFAULT, Ogre::TEX_TYPE_2D,
                                                              32, 32, 0, Ogre::PF_BYTE_RGBA);
        }
        cursor = std::make_unique<Zem::MouseCursor>();
        cursor->setImage("testcursor.png");
        cursor->setHotSpot(16, 16);
        cursor->setVisible(true);
        cursor->setWindowSize(800, 600);
    }
    void TearDown() override {
        // Released before the base fixture is taken down, in reverse order of SetUp. It may
        // already be empty here.
        cursor.reset();
        ScreensTest::TearDown();
    }
    // The panel's rectangle in view pixels.
    Ogre::Vector4 pixels() const {
        // The panel's metrics are fractions of the window. The factors match the 800 x 600 set in
        // SetUp, so this holds only while that size is in force.
        Ogre::OverlayContainer* panel = cursor->panel();
        return {panel->getLeft() * 800, panel->getTop() * 600, panel->getWidth() * 800, panel->getHeight() * 600};
    }
    std::unique_ptr<Zem::MouseCursor> cursor;
};

TEST_F(MouseCursorTest, TheHotSpotSitsOnTheMouseAndThePictureIsOneTexelPerPixel) {
    Ogre::Overlay* overlay = Ogre::OverlayManager::getSingleton().getByName("MouseCursor");
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getZOrder(), 649);
    EXPECT_EQ(cursor->panel()->getMaterialName(), "MouseCursor/default");
    Ogre::Pass* pass = cursor->panel()->getMaterial()->getTechnique(0)->getPass(0);
    ASSERT_EQ(pass->getNumTextureUnitStates(), 1u);
    EXPECT_EQ(pass->getTextureUnitState(0)->getTextureName(), "testcursor.png");
    // With the hot spot at 16, 16 the panel's corner belongs at 400 - 16 = 384 and 300 - 16 = 284.
    cursor->moveTo(400, 300);
    const Ogre::Vector4 rect = pixels();
    EXPECT_FLOAT_EQ(rect.x, 384);
    EXPECT_FLOAT_EQ(rect.y, 284);
    EXPECT_FLOAT_EQ(rect.z, 32);
    EXPECT_FLOAT_EQ(rect.w, 32);
}

TEST_F(MouseCursorTest, PositionsOutsideTheViewAreClampedBeforeTheHotSpot) {
    struct Case {
        int x, y;
        float left, top;
    };
    // Positions are limited to 0..800 and 0..600 first: 900, 700 becomes 800, 600 and the corner
    // 784, 584. The corner itself may be negative, so the hot spot can reach the view's edge.
    const Case cases[] = {{-50, -10, -16, -16}, {900, 700, 784, 584}, {900, 300, 784, 284}};
    for (const Case& c : cases) {
        cursor->moveTo(c.x, c.y);
        EXPECT_FLOAT_EQ(pixels().x, c.left) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(pixels().y, c.top) << c.x << "," << c.y;
    }
}

TEST_F(MouseCursorTest, AZeroWindowSizeCountsAsOne) {
    cursor->setWindowSize(0, 0);
    // 32 texels divided by a width of 1. The position is then limited to 1 as well, so 5 becomes 1
    // and the left edge 1 - 16 = -15.
    EXPECT_FLOAT_EQ(cursor->panel()->getWidth(), 32);
    cursor->moveTo(5, 5);
    EXPECT_FLOAT_EQ(cursor->panel()->getLeft(), 1 - 16);
}

TEST_F(MouseCursorTest, ShowCursorFromAScriptHidesOnlyThePicture) {
    // Must go before the manager is created, whose own cursor takes the same names.
    cursor.reset();
    screens = std::make_unique<Zem::ScreenManager>();
    screens->cursor()->setImage("testcursor.png");
    screens->cursor()->setVisible(true);
    Zem::Layer* layer = load("pointer", "");
    ASSERT_EQ(run(layer, "gui.showCursor(false)"), "");
    EXPECT_FALSE(screens->cursor()->isVisible());
    ASSERT_EQ(run(layer, "gui.showCursor(0)"), "");  // truthy: 0 counts as true
    EXPECT_TRUE(screens->cursor()->isVisible());
    // A missing argument counts as false and hides the picture.
    ASSERT_EQ(run(layer, "gui.showCursor()"), "");
    EXPECT_FALSE(screens->cursor()->isVisible());
}

TEST_F(MouseCursorTest, AMissingPictureLeavesTheCursorHidden) {
    Zem::MouseCursor* current = cursor.get();
    cursor->setImage("no-such-cursor.png");
    EXPECT_TRUE(log.containsText("Error: Zem::MouseCursor::setImage"));
    // The cursor was visible before the failed image, and asking for it again must not bring up a
    // panel without a picture.
    current->setVisible(true);
    EXPECT_FALSE(current->isVisible());
}

}  // namespace
}  // namespace ZemTest
