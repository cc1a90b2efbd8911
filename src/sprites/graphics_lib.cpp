/*
 * Gives Lua scripts material sizes, simple textured materials, text measurement and loading of
 * materials ahead of use. The functions share no state of their own and look everything up in the
 * engine's managers by name. An unknown material is logged and yields no return value, while text
 * that cannot be measured yields 0 and 0.
 */
#include "sprites/graphics_lib.h"

#include <OGRE/OgreMaterialManager.h>
#include <OGRE/OgrePass.h>
#include <OGRE/OgreResourceGroupManager.h>
#include <OGRE/OgreTechnique.h>
#include <OGRE/OgreTextureUnitState.h>
#include <OGRE/Overlay/OgreFont.h>
#include <OGRE/Overlay/OgreFontManager.h>
#include <OGRE/Overlay/OgreOverlayManager.h>

#include <algorithm>

#include "base/display_state.h"
#include "base/log.h"
#include "script/lua_args.h"
#include "script/lua_host.h"

namespace Zem {
namespace {

using namespace LuaArgs;

// Null when the name is unknown or the material manager does not exist; callers must test it.
Ogre::MaterialPtr findMaterial(const std::string& name) {
    Ogre::MaterialManager* materials = Ogre::MaterialManager::getSingletonPtr();
    return materials ? materials->getByName(name, Ogre::RGN_AUTODETECT) : Ogre::MaterialPtr();
}

int materialSize(lua_State* L) {
    const std::string name = checkString(L, 1);
    Ogre::MaterialPtr material = findMaterial(name);
    if (!material) {
        logFormat("ERROR: trying to call materialSize on unknown material %s", name.c_str());
        // No values are returned, so a script that assigns the result gets nil, not a size of 0.
        return 0;
    }
    // The counts are checked before index 0 is asked for, as a material may have no technique,
    // pass or texture unit. Only the first of each decides the size.
    Ogre::Technique* technique = material->getNumTechniques() ? material->getTechnique(0) : nullptr;
    Ogre::Pass* pass = technique && technique->getNumPasses() ? technique->getPass(0) : nullptr;
    Ogre::TexturePtr texture;
    if (pass && pass->getNumTextureUnitStates()) texture = pass->getTextureUnitState(0)->_getTexturePtr();
    // A texture object that is not loaded has no size of its own yet.
    if (!texture || !texture->isLoaded()) {
        logFormat("ERROR: trying to call materialSize on material %s but texture not loaded", name.c_str());
        return 0;
    }
    lua_pushinteger(L, static_cast<lua_Integer>(texture->getWidth()));
    lua_pushinteger(L, static_cast<lua_Integer>(texture->getHeight()));
    return 2;
}

int materialFromBitmap(lua_State* L) {
    const std::string texture = checkString(L, 1);
    const std::string name = checkString(L, 2);
    const std::string group = checkString(L, 3);
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    // This stands before the try on purpose. If creation throws, say because the name is taken,
    // there is nothing new to remove and the existing material stays.
    Ogre::MaterialPtr material = materials.create(name, group);
    try {
        Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
        // The unit first, then its texture: the engine's one-step form loses the unit when it
        // refuses the texture name (an empty one, say).
        Ogre::TextureUnitState* unit = pass->createTextureUnitState();
        unit->setTextureName(texture);
        unit->setTextureCoordSet(0);
        // Without depth and lighting the texture shows in its own colours and is neither hidden by
        // the depth buffer nor written to it.
        pass->setDepthCheckEnabled(false);
        pass->setDepthWriteEnabled(false);
        pass->setLightingEnabled(false);
    } catch (...) {
        materials.remove(material);  // no half-made material keeps the name
        throw;
    }
    return 0;
}

int textSize(lua_State* L) {
    size_t length = 0;
    // The length comes from Lua, so a zero byte inside the string does not end the measurement.
    const char* text = luaL_checklstring(L, 1, &length);
    const std::string fontName = checkString(L, 2);
    int width = 0, height = 0;
    try {
        Ogre::FontManager* fonts = Ogre::FontManager::getSingletonPtr();
        Ogre::FontPtr font = fonts ? fonts->getByName(fontName, Ogre::RGN_AUTODETECT) : Ogre::FontPtr();
        if (font) {
            // The font must be loaded before its size and glyph ratios are asked for.
            font->load();
            float viewWidth = 0, viewHeight = 0;
            if (Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr()) {
                viewWidth = static_cast<float>(overlays->getViewportWidth());
                viewHeight = static_cast<float>(overlays->getViewportHeight());
            }
            // Without an overlay manager, or while its viewport still has no size, the display
            // state supplies the view size.
            if (viewWidth == 0 || viewHeight == 0) {
                viewWidth = static_cast<float>(display().viewWidth);
                viewHeight = static_cast<float>(display().viewHeight);
            }
            // The summed widths are scaled by view height over width. In a 1600 x 900 view k is
            // 0.5625, so a sum of 200 gives a width of 112 after truncation. A view width of 0
            // leaves the sum unscaled.
            const float k = viewWidth > 0 ? viewHeight / viewWidth : 1.0f;
            const float h = font->getTrueTypeSize();
            // A space is as wide as the digit 0.
            const float space = font->getGlyphAspectRatio('0') * h;
            float sum = 0;
            for (size_t i = 0; i < length; ++i) {
                const signed char byte = static_cast<signed char>(text[i]);
                if (byte == ' ') {
                    sum += space;
                } else {
                    // Bytes from 128 up are negative here and name no glyph.
                    sum += (byte < 0 ? 1.0f : font->getGlyphAspectRatio(static_cast<Ogre::Font::CodePoint>(byte))) * h;
                }
            }
            // A text long enough to pass the int range (a script may measure any string) stays at its top.
            width = static_cast<int>(std::min(static_cast<double>(sum) * k, 2147483647.0));
            // The height is that of one line whatever the text holds, line breaks included.
            height = static_cast<int>(h);
        }
    } catch (const Ogre::Exception& e) {
        logFormat("Error: graphics.textSize: %s", e.getDescription().c_str());
        width = height = 0;
    }
    lua_pushinteger(L, width);
    lua_pushinteger(L, height);
    return 2;
}

int cacheMaterial(lua_State* L) {
    const std::string name = checkString(L, 1);
    // An empty name counts as success, with nothing to load.
    if (name.empty()) {
        lua_pushboolean(L, 1);
        return 1;
    }
    Ogre::MaterialPtr material = findMaterial(name);
    if (!material) {
        logFormat("ERROR: trying to cache unknown material %s", name.c_str());
        return 0;
    }
    material->load();
    lua_pushboolean(L, 1);
    return 1;
}

const luaL_Reg kFunctions[] = {
    {"materialSize", materialSize},
    {"materialFromBitmap", materialFromBitmap},
    {"textSize", textSize},
    {"cacheMaterial", cacheMaterial},
    {nullptr, nullptr},
};

}  // namespace

const LibraryDescriptor graphicsLibrary{"graphics", kFunctions, nullptr};

}  // namespace Zem
