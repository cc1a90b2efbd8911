#include "base/resources.h"

#include <OGRE/OgreResourceGroupManager.h>
#include <OGRE/OgreTextureManager.h>
#include <OGRE/Overlay/OgreFontManager.h>

#include "base/app_state.h"
#include "base/paths.h"

namespace Zem {
namespace {
std::string& language() {
    static std::string code;
    return code;
}
}  // namespace

void setResourceLanguage(const std::string& code) { language() = code; }

const std::string& resourceLanguage() { return language(); }

void addMediaDir(const std::string& subFolder, const std::string& group, bool recursive) {
    const std::string& media = appState().mediaDir;
    const std::string languagePath = joinPath(joinPath(media, resourceLanguage()), subFolder);
    const std::string plainPath = joinPath(media, subFolder);
    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    // A language folder that does not exist simply contributes no files.
    groups.addResourceLocation(convertSlashes(languagePath), "FileSystem", group, recursive);
    if (plainPath != languagePath)
        groups.addResourceLocation(convertSlashes(plainPath), "FileSystem", group, recursive);
}

void addMediaDir(const std::string& subFolder, bool recursive) {
    addMediaDir(subFolder, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME, recursive);
}

void addMediaZip(const std::string& zipFile, const std::string& group) {
    Ogre::ResourceGroupManager::getSingleton().addResourceLocation(
        convertSlashes(joinPath(appState().mediaDir, zipFile)), "Zip", group, false);
}

void addMediaZip(const std::string& zipFile) {
    addMediaZip(zipFile, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
}

void loadResourceGroup(const std::string& group) {
    Ogre::ResourceGroupManager::getSingleton().loadResourceGroup(group, true, true);
}

void unloadResourceGroup(const std::string& group) {
    Ogre::ResourceGroupManager::getSingleton().unloadResourceGroup(group, true);
    // A TrueType font makes its glyph texture ("<font>Texture") when it loads, and unloading leaves
    // that texture registered: the font's next load (the next frame that draws a text in it) would
    // fail inside the render on the name. Drop the leftover so the font reloads cleanly.
    Ogre::FontManager* fonts = Ogre::FontManager::getSingletonPtr();
    Ogre::TextureManager* textures = Ogre::TextureManager::getSingletonPtr();
    if (!fonts || !textures) return;
    for (auto it = fonts->getResourceIterator(); it.hasMoreElements();) {
        const Ogre::ResourcePtr font = it.getNext();
        if (font->getGroup() != group || font->isLoaded()) continue;
        const Ogre::ResourcePtr leftover = textures->getResourceByName(font->getName() + "Texture", font->getGroup());
        if (leftover && !leftover->isLoaded()) textures->remove(leftover);
    }
}

}  // namespace Zem
