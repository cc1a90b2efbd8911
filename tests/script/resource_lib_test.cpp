// The resource script library against the engine's real resource system.
#include "script/resource_lib.h"

#include <OGRE/OgreResourceGroupManager.h>
#include <OGRE/OgreRoot.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/resources.h"
#include "lua_fixture.h"
#include "script/lua_host.h"

using namespace Zem;
using ZemTest::LuaFixture;

namespace {

// Each test gets its own engine root beside the Lua state: the library under test works on Ogre's
// resource group singleton, which exists only while a Root lives.
class ResourceLibrary : public LuaFixture {
protected:
    void SetUp() override {
        LuaFixture::SetUp();
        root = std::make_unique<Ogre::Root>("", "", "");
        setResourceLanguage("fr");
    }
    void TearDown() override {
        // The resource language is set by a free function and is not held by the fixture, so "fr"
        // would stay set for later tests without this.
        setResourceLanguage("");
        root.reset();
        LuaFixture::TearDown();
    }
    // Copies the engine's shared list in its own order, so a test can compare both the folders and
    // their sequence.
    std::vector<std::string> locations(const std::string& group) {
        Ogre::StringVectorPtr list = Ogre::ResourceGroupManager::getSingleton().listResourceLocations(group);
        return std::vector<std::string>(list->begin(), list->end());
    }
    std::unique_ptr<Ogre::Root> root;
};

TEST_F(ResourceLibrary, MediaFoldersEnterTheGroupLanguageFirst) {
    writeContent("media/gfx/menu/back.png", "plain");
    writeContent("media/fr/gfx/menu/back.png", "french");
    // Four backslashes here are two in the Lua source and one in the string passed, so the folder
    // arrives as gfx\menu and must come out with a forward slash.
    ASSERT_EQ(run("resource.addMediaDir('gfx\\\\menu', 'Menu', true)"), "");
    EXPECT_EQ(locations("Menu"), (std::vector<std::string>{"./media/fr/gfx/menu", "./media/gfx/menu"}));
    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    EXPECT_EQ(groups.openResource("back.png", "Menu")->getAsString(), "french");

    // A language without its own folder contributes no files; the plain file is found.
    setResourceLanguage("en");
    // A new group, because "Menu" already lists the French folder and would still answer with it.
    ASSERT_EQ(run("resource.addMediaDir('gfx/menu', 'Other', 'yes')"), "");
    EXPECT_EQ(groups.openResource("back.png", "Other")->getAsString(), "plain");
}

TEST_F(ResourceLibrary, GroupsLoadAndUnloadAndEngineErrorsBecomeLuaErrors) {
    writeContent("media/ui/readme.txt", "x");
    ASSERT_EQ(run("resource.addMediaDir('ui', 'Ui')"), "");
    Ogre::ResourceGroupManager::getSingleton().initialiseResourceGroup("Ui");
    EXPECT_EQ(run("resource.loadResourceGroup('Ui') resource.unloadResourceGroup('Ui')"), "");

    const std::string error = run("resource.loadResourceGroup('NoSuchGroup')");
    EXPECT_NE(error.find("NoSuchGroup"), std::string::npos) << error;
    // Lua accepts the number 1 as a string, so the complaint is about the missing second argument.
    EXPECT_EQ(run("resource.addMediaDir(1)"), "bad argument #2 to 'addMediaDir' (string expected, got no value)");
}

TEST(ResourceLibraryWithoutEngine, RaisesInsteadOfCrashing) {
    lua_State* L = luaL_newstate();
    registerLibrary(L, resourceLibrary);
    // Must stop on success: the next line reads the error message from the top of the stack.
    ASSERT_NE(luaL_dostring(L, "resource.loadResourceGroup('General')"), 0);
    EXPECT_NE(std::string(lua_tostring(L, -1)).find("ERROR: The resource system is not running"), std::string::npos);
    lua_close(L);
}

}  // namespace
