// The sprite and graphics libraries as scripts see them, in a real Lua state.
#include <OGRE/OgreMaterialManager.h>
#include <OGRE/OgrePass.h>
#include <OGRE/OgreTechnique.h>
#include <OGRE/Overlay/OgreFont.h>
#include <OGRE/Overlay/OgreFontManager.h>
#include <OGRE/Overlay/OgreOverlayManager.h>

#include "script/lua_filter.h"
#include "sprite_fixture.h"

using ZemTest::SpriteLuaTest;

namespace {

TEST_F(SpriteLuaTest, ConstantsFunctionsAndTheCycleFilter) {
    EXPECT_EQ(eval("sprite.CYCLE, sprite.PINGPONG, sprite.CYCLE_CONTINUE, sprite.CYCLE_FIRST_FRAME, "
                   "sprite.CYCLE_LAST_FRAME, sprite.EVENT_TYPE_SPRITE_CYCLE"),
              "0, 1, 0, 1, 2, -300");
    // Counts the functions in the table, so adding or removing one means changing this number.
    EXPECT_EQ(eval("(function() local n = 0 for _, v in pairs(sprite) do if type(v) == 'function' then n = n + 1 end "
                   "end return n end)()"),
              "20");
    Zem::ILuaEventFilter* filter = Zem::findFilter(-300);
    // Has to stop the test on null, as the next line dereferences the filter after an unchecked
    // cast.
    ASSERT_NE(filter, nullptr);
    EXPECT_STREQ(static_cast<Zem::SimpleLuaEventFilter*>(filter)->signature(), "i");
}

TEST_F(SpriteLuaTest, CreateAddPhaseAndStageCoordsOfAFreshSprite) {
    EXPECT_EQ(eval("sprite.create()"), "1");
    EXPECT_EQ(eval("sprite.create()"), "2");
    EXPECT_EQ(eval("sprite.addPhase(1, 'walk', 10, sprite.PINGPONG)"), "0");
    EXPECT_EQ(eval("sprite.addPhase(1, 'run', 10, sprite.CYCLE, 'walk', 2, 3)"), "1");
    // Adding a name again returns the existing index 0 instead of making a third phase; the
    // clone's phase count of 2 below confirms it.
    EXPECT_EQ(eval("sprite.addPhase(1, 'walk', 10, sprite.PINGPONG)"), "0");
    const Zem::Sprite::Phase& walk = sprites->getSprite(1)->phases[0];
    EXPECT_EQ(walk.minRepeats, 1);  // defaults: one repeat, the maximum the minimum
    EXPECT_EQ(walk.maxRepeats, 1);
    EXPECT_EQ(walk.next, "");
    EXPECT_EQ(sprites->getSprite(1)->phases[1].maxRepeats, 3);
    // Sprite 2 has no phase and so nothing to measure: four zeros, not an absence of results.
    EXPECT_EQ(eval("sprite.stageCoords(2)"), "0, 0, 0, 0");
    // The clone takes the next free id after 1 and 2 and brings both phases along.
    EXPECT_EQ(eval("sprite.clone(1)"), "3");
    EXPECT_EQ(sprites->getSprite(3)->phases.size(), 2u);
}

// The functions work on the manager their owner holds, not on the one made last, and on none once
// the owner holds none.
TEST_F(SpriteLuaTest, TheFunctionsWorkOnTheOwnersManager) {
    // Made after the fixture's manager, so a library that used the newest one would put the sprite
    // here, and the last check would find it.
    const Zem::SpriteManager later;
    EXPECT_EQ(eval("sprite.create()"), "1");
    EXPECT_NE(sprites->getSprite(1), nullptr);
    spritesOwner.object = nullptr;
    // Counting with select tells no result from a single nil. With no manager, clone returns
    // nothing even for an id that existed, while create raises an error.
    EXPECT_EQ(eval("select('#', sprite.clone(1))"), "0");
    EXPECT_NE(run("sprite.create()"), "");
    EXPECT_EQ(later.getSprite(1), nullptr);
}

TEST_F(SpriteLuaTest, AnUnknownIdGivesNothingAndReadsNoOtherArgument) {
    // The global id keeps its number after the delete, so the calls below pass a well-formed id
    // that names no sprite.
    ASSERT_EQ(run("id = sprite.create() sprite.delete(id)"), "");
    // Unlike the functions in the list below, addPhase answers an unknown id with one nil.
    EXPECT_EQ(eval("sprite.addPhase(id, 'walk', 10, 0)"), "nil");
    EXPECT_EQ(eval("select('#', sprite.addPhase(id))"), "1");
    // Many of these calls leave out later arguments or give them the wrong type. A count of 0
    // instead of an error shows that the id is looked up before the rest is read.
    for (const char* call : {"inPhase(id, 'walk')", "inRenderPhase(id)", "stageCoords(id)", "clone(id)",
                             "addFrame(id, {})", "show(id, 1)", "move(id)", "scale(id, 'x')", "alpha(id)", "rotate(id)",
                             "phase(id)", "speed(id)", "setPreScale(id)", "freeze(id)", "thaw(id)", "delete(id)"}) {
        EXPECT_EQ(eval(std::string("select('#', sprite.") + call + ")"), "0") << call;
    }
    EXPECT_NE(run("sprite.inPhase('one', 'walk')"), "");  // the id itself is always checked
}

TEST_F(SpriteLuaTest, ArgumentsAreChecked) {
    ASSERT_EQ(run("id = sprite.create() sprite.addPhase(id, 'walk', 10, 0)"), "");
    // The whole text can be compared because run() strips the chunk name and line from the
    // message.
    EXPECT_EQ(run("sprite.show(id, 1)"), "bad argument #2 to 'show' (boolean expected, got number)");
    EXPECT_NE(run("sprite.show(id)"), "");
    EXPECT_EQ(run("sprite.show(id, true)"), "");
    EXPECT_TRUE(sprites->getSprite(1)->visible);
    EXPECT_NE(run("sprite.move(id, 1, 2)"), "");
    EXPECT_NE(run("sprite.addPhase(id, 'x', 'fast', 0)"), "");
    // One number short: six are needed after the material, and only five are given.
    EXPECT_NE(run("sprite.addFrame(id, 0, 'm', 1, 2, 3, 4, 5)"), "");
    // The material need not exist when a frame is added. The flip flags go by Lua truth, whereas
    // show insists on a real boolean.
    EXPECT_EQ(run("sprite.addFrame(id, 0, 'Test/NoSuchMaterial', 1, 2, 3, 4, 5, 6, 0, nil)"), "");
    const Zem::Sprite::Frame& frame = sprites->getSprite(1)->phases[0].frames[0];
    EXPECT_TRUE(frame.flipX);  // 0 is true in Lua
    EXPECT_FALSE(frame.flipY);
}

// NaN, the infinities and numbers beyond the float range never reach the engine's geometry.
TEST_F(SpriteLuaTest, NonFiniteNumbersAreRefused) {
    // The first move gives the sprite a known position, against which the refused calls are
    // checked at the end.
    ASSERT_EQ(run("id = sprite.create() sprite.move(id, 1, 2, 3) nan, inf = 0/0, 1/0"), "");
    const char* calls[] = {
        "sprite.move(id, nan, 0, 0)",
        "sprite.move(id, 0, -inf, 0)",
        "sprite.move(id, 0, 0, 1e39)",
        "sprite.scale(id, inf)",
        "sprite.alpha(id, nan)",
        "sprite.rotate(id, -inf)",
        "sprite.speed(id, nan)",
        "sprite.setPreScale(id, inf)",
        "sprite.addPhase(id, 'p', nan, 0)",
        "sprite.addFrame(id, 0, 'm', 0, 0, nan, 1, 0, 0)",
    };
    // Looks for this particular message because a call could fail for another reason; the addFrame
    // line, for one, names a phase that was never added.
    for (const char* call : calls)
        EXPECT_NE(run(call).find("(finite number expected, got "), std::string::npos) << call;
    const Zem::Sprite* sprite = sprites->getSprite(1);
    // The second call offers a valid x of 0 with a bad y. That x is still 1 shows that nothing is
    // stored until every argument has passed.
    EXPECT_EQ(sprite->x, 1.0f);
    EXPECT_EQ(sprite->y, 2.0f);
    EXPECT_TRUE(sprite->phases.empty());
    EXPECT_EQ(run("sprite.move(id, -3.4e38, 3.4e38, 0)"), "");  // the float range itself is accepted
}

TEST_F(SpriteLuaTest, PhaseStoresLoopsTagAndEndModeOnlyWhenItStarts) {
    ASSERT_EQ(run("id = sprite.create()\n"
                  "sprite.addPhase(id, 'a', 10, 0)\n"
                  "sprite.addFrame(id, 0, 'Test/NoSuchMaterial', 0, 0, 1, 1, 0, 0)\n"
                  "sprite.addPhase(id, 'b', 10, 0)\n"
                  "sprite.addFrame(id, 1, 'Test/NoSuchMaterial', 0, 0, 1, 1, 0, 0)\n"
                  "sprite.phase(id, 'b')"),
              "");
    Zem::Sprite* s = sprites->getSprite(1);
    EXPECT_EQ(s->phase, 1);
    // Loops, tag and end mode were left out of the call, so these are the defaults: 0, 0 and 2,
    // the value of CYCLE_LAST_FRAME.
    EXPECT_EQ(s->loops, 0);
    EXPECT_EQ(s->tag, 0);
    EXPECT_EQ(s->endMode, 2);
    EXPECT_EQ(eval("sprite.inPhase(id, 'b'), sprite.inRenderPhase(id, 'a')"), "true, false");
    ASSERT_EQ(run("sprite.phase(id, 'a', 3, 7, sprite.CYCLE_CONTINUE)"), "");
    EXPECT_EQ(s->phase, 0);
    EXPECT_EQ(s->loops, 3);
    EXPECT_EQ(s->tag, 7);
    EXPECT_EQ(s->endMode, 0);
    // An unknown phase name is no error but changes nothing: loops stays 3 although 5 was passed.
    ASSERT_EQ(run("sprite.phase(id, 'nothing', 5, 5, 1)"), "");
    EXPECT_EQ(s->phase, 0);
    EXPECT_EQ(s->loops, 3);
}

TEST_F(SpriteLuaTest, SettersStoreTheirValues) {
    // Each setter gets a different number, so a value stored in the wrong field would show.
    ASSERT_EQ(run("id = sprite.create() sprite.move(id, 1, 2, 3) sprite.scale(id, 4) sprite.alpha(id, 0.5)"
                  " sprite.rotate(id, 6) sprite.setPreScale(id, 7) sprite.speed(id, 8) sprite.freeze(id)"),
              "");
    Zem::Sprite* s = sprites->getSprite(1);
    EXPECT_EQ(s->x, 1);
    EXPECT_EQ(s->y, 2);
    EXPECT_EQ(s->z, 3);
    EXPECT_EQ(s->scale, 4);
    EXPECT_EQ(s->alpha, 0.5f);
    EXPECT_EQ(s->rotation, 6);
    EXPECT_EQ(s->preScale, 7);
    EXPECT_EQ(s->rate, 8);
    EXPECT_TRUE(s->frozen);
    // The sprite was frozen by its id above; the calls for all sprites and for one act on the same
    // flag, so each can undo the other.
    ASSERT_EQ(run("sprite.thawAll()"), "");
    EXPECT_FALSE(s->frozen);
    ASSERT_EQ(run("sprite.freezeAll()"), "");
    EXPECT_TRUE(s->frozen);
    ASSERT_EQ(run("sprite.thaw(id)"), "");
    EXPECT_FALSE(s->frozen);
}

TEST_F(SpriteLuaTest, MaterialSizeAndCacheMaterial) {
    // Width and height differ so that swapped results would be noticed.
    const std::string sheet = ZemTest::solidMaterial("Sheet128x64", 128, 64, ZemTest::kRed);
    EXPECT_EQ(eval("graphics.materialSize('" + sheet + "')"), "128, 64");
    // An unknown material raises no Lua error: the script gets no results and the reason goes to
    // the log.
    EXPECT_EQ(eval("select('#', graphics.materialSize('Test/Nothing'))"), "0");
    EXPECT_TRUE(log.contains("ERROR: trying to call materialSize on unknown material Test/Nothing"));
    // The material exists here but its texture has no pixels yet, which is logged with a message
    // of its own.
    const std::string unloaded = ZemTest::unloadedMaterial("Unloaded");
    EXPECT_EQ(eval("select('#', graphics.materialSize('" + unloaded + "'))"), "0");
    EXPECT_TRUE(log.contains("ERROR: trying to call materialSize on material " + unloaded + " but texture not loaded"));

    EXPECT_EQ(eval("graphics.cacheMaterial('')"), "true");
    EXPECT_EQ(eval("select('#', graphics.cacheMaterial('Test/Nothing'))"), "0");
    EXPECT_TRUE(log.contains("ERROR: trying to cache unknown material Test/Nothing"));
    EXPECT_EQ(eval("graphics.cacheMaterial('" + sheet + "')"), "true");
}

TEST_F(SpriteLuaTest, MaterialFromBitmapShowsTheTexture) {
    // Called for its side effect: it also makes the texture Test/Green8.tex, which the script then
    // wraps in a second material.
    ZemTest::solidMaterial("Green8", 8, 4, ZemTest::kGreen);
    ASSERT_EQ(run("graphics.materialFromBitmap('Test/Green8.tex', 'Made/Green', 'General')"), "");
    // Caching comes before the size query, since materialSize gives nothing for a texture that is
    // not loaded.
    ASSERT_EQ(run("graphics.cacheMaterial('Made/Green')"), "");
    EXPECT_EQ(eval("graphics.materialSize('Made/Green')"), "8, 4");
    Ogre::MaterialPtr made = Ogre::MaterialManager::getSingleton().getByName("Made/Green");
    ASSERT_TRUE(made);
    Ogre::Pass* pass = made->getTechnique(0)->getPass(0);
    // Without depth checks or writes, what covers what depends on the drawing order alone.
    EXPECT_FALSE(pass->getDepthCheckEnabled());
    EXPECT_FALSE(pass->getDepthWriteEnabled());
    EXPECT_FALSE(pass->getLightingEnabled());
    EXPECT_NE(run("graphics.materialFromBitmap('Test/Green8.tex', 'Made/Green', 'General')"), "");  // exists
}

// A texture name the engine refuses is a Lua error and leaves no half-made material behind, so the
// name can still be made properly (and, under the leak check, no texture unit is lost).
TEST_F(SpriteLuaTest, MaterialFromBitmapThatFailsLeavesNothingBehind) {
    ZemTest::solidMaterial("Green8", 8, 4, ZemTest::kGreen);
    EXPECT_EQ(run("graphics.materialFromBitmap('', 'Made/Late', 'General')"), "resource name must not be empty");
    // Searches all resource groups, so a leftover in any of them would be found.
    EXPECT_FALSE(Ogre::MaterialManager::getSingleton().getByName("Made/Late", Ogre::RGN_AUTODETECT));
    // Reuses the name of the failed attempt; a leftover material would make this call fail, as
    // making an existing one is an error.
    ASSERT_EQ(run("graphics.materialFromBitmap('Test/Green8.tex', 'Made/Late', 'General')"), "");
    ASSERT_EQ(run("graphics.cacheMaterial('Made/Late')"), "");
    EXPECT_EQ(eval("graphics.materialSize('Made/Late')"), "8, 4");
}

TEST_F(SpriteLuaTest, TextSizeMeasuresGlyphAspectsTimesTheFontSize) {
    EXPECT_EQ(eval("graphics.textSize('', 'TestFont')"), "0, 20");
    EXPECT_EQ(eval("graphics.textSize('Hello', 'NoSuchFont')"), "0, 0");
    Ogre::FontPtr font = Ogre::FontManager::getSingleton().getByName("TestFont");
    // Glyph aspect ratios are known only once the font has been loaded.
    font->load();
    const int width = Ogre::OverlayManager::getSingleton().getViewportWidth();
    const int height = Ogre::OverlayManager::getSingleton().getViewportHeight();
    // Glyph widths are scaled by the viewport's height over its width: 320 x 240 would give 0.75.
    // A viewport without a size leaves them unscaled.
    const float k = width > 0 && height > 0 ? static_cast<float>(height) / width : 1.0f;
    const float zero = font->getGlyphAspectRatio('0');
    // "a b\xC3\xA9": a, a space as wide as a zero, b, and two bytes above 127 counting 1 each.
    const float sum = (font->getGlyphAspectRatio('a') + zero + font->getGlyphAspectRatio('b') + 2) * 20;
    // The width is cut to a whole number, not rounded. The doubled backslashes let Lua read
    // \195\169 as the two bytes C3 A9.
    EXPECT_EQ(eval("graphics.textSize('a b\\195\\169', 'TestFont')"),
              std::to_string(static_cast<int>(sum * k)) + ", 20");
    // Ogre answers 1.0 for a glyph it does not have, so this makes sure that the sum was built
    // from real measurements.
    EXPECT_NE(zero, 1.0f);
}

}  // namespace
