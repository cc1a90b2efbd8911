#pragma once
// The engine for benchmarks of the sprite path: the test engine (GL on a hidden 1024 x 768 window,
// "MainCamera" one unit per pixel) and a 256 x 256 material "Bench/Sheet". Needs a display.
#include <OGRE/OgreHardwarePixelBuffer.h>
#include <OGRE/OgreMaterialManager.h>
#include <OGRE/OgreTechnique.h>
#include <OGRE/OgreTextureManager.h>

#include <memory>
#include <string>
#include <vector>

#include "support/test_engine.h"

namespace ZemBench {

class SpriteBenchEngine {
public:
    SpriteBenchEngine() : engine_("bench", 1024, 768, 1024, 768) {
        Ogre::TexturePtr texture = Ogre::TextureManager::getSingleton().createManual(
            "Bench/Sheet.tex", Ogre::RGN_DEFAULT, Ogre::TEX_TYPE_2D, 256, 256, 0, Ogre::PF_BYTE_RGBA);
        std::vector<unsigned char> bytes(256 * 256 * 4, 200);
        texture->getBuffer()->blitFromMemory(Ogre::PixelBox(256, 256, 1, Ogre::PF_BYTE_RGBA, bytes.data()));
        Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().create(material_, Ogre::RGN_DEFAULT);
        Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
        pass->setLightingEnabled(false);
        pass->createTextureUnitState("Bench/Sheet.tex");
    }
    const std::string& material() const { return material_; }

private:
    ZemTest::TestEngine engine_;
    std::string material_ = "Bench/Sheet";
};

inline SpriteBenchEngine& spriteBenchEngine() {
    static SpriteBenchEngine engine;
    return engine;
}

}  // namespace ZemBench
