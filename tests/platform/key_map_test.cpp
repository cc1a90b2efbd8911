/*
 * Checks the translation between SDL keycodes, Windows virtual keys and characters in both
 * directions. The table test goes from keycode to virtual key and from there to the character; the
 * other two go backwards. Several keys can share one virtual key, so the way back leads to one
 * chosen key, and 0 stands for no match.
 */
#include "platform/key_map.h"

#include <SDL2/SDL_keyboard.h>
#include <SDL2/SDL_keycode.h>
#include <gtest/gtest.h>

#include "support/test_files.h"

using namespace Zem::Platform;

namespace {

struct KeyCase {
    int32_t keycode;
    int virtualKey;
    int character;
};

class KeyMapping : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyMapping, GivesWindowsVirtualKeyAndCharacter) {
    const KeyCase& c = GetParam();
    EXPECT_EQ(virtualKeyFromKeycode(c.keycode), c.virtualKey);
    // The character comes from the virtual key, not from the keycode, so letters are upper case:
    // SDLK_a gives 65 and then 'A'.
    EXPECT_EQ(characterFromVirtualKey(c.virtualKey), c.character);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyMapping,
    ::testing::Values(KeyCase{SDLK_ESCAPE, 27, 27}, KeyCase{SDLK_SPACE, 32, ' '}, KeyCase{SDLK_RETURN, 13, 13},
                      KeyCase{SDLK_KP_ENTER, 13, 13}, KeyCase{SDLK_BACKSPACE, 8, 8}, KeyCase{SDLK_TAB, 9, 9},
                      KeyCase{SDLK_a, 65, 'A'}, KeyCase{SDLK_z, 90, 'Z'}, KeyCase{SDLK_0, 48, '0'},
                      KeyCase{SDLK_9, 57, '9'}, KeyCase{SDLK_LEFT, 37, 0}, KeyCase{SDLK_UP, 38, 0},
                      KeyCase{SDLK_RIGHT, 39, 0}, KeyCase{SDLK_DOWN, 40, 0}, KeyCase{SDLK_F1, 112, 0},
                      KeyCase{SDLK_F12, 123, 0}, KeyCase{SDLK_LSHIFT, 16, 0}, KeyCase{SDLK_RCTRL, 17, 0},
                      KeyCase{SDLK_DELETE, 46, 0}, KeyCase{SDLK_KP_5, 101, '5'}, KeyCase{SDLK_KP_PLUS, 107, '+'},
                      KeyCase{SDLK_COMMA, 188, ','}, KeyCase{SDLK_MINUS, 189, '-'}, KeyCase{SDLK_SLASH, 191, '/'},
                      KeyCase{SDLK_QUOTE, 222, '\''}, KeyCase{SDLK_CAPSLOCK, 20, 0}, KeyCase{SDLK_MENU, 0, 0}),
    [](const ::testing::TestParamInfo<KeyCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in case names, while SDL's key
        // names can contain spaces and signs.
        return ZemTest::caseName(SDL_GetKeyName(info.param.keycode));
    });

TEST(KeyMapping, CharactersFindTheirMainKeys) {
    EXPECT_EQ(virtualKeyFromCharacter(27), 27);
    EXPECT_EQ(virtualKeyFromCharacter(' '), 32);
    EXPECT_EQ(virtualKeyFromCharacter('a'), 65);
    EXPECT_EQ(virtualKeyFromCharacter('-'), 189);  // the main minus, not the keypad's
    EXPECT_EQ(virtualKeyFromCharacter('~'), 0);
}

TEST(KeyMapping, VirtualKeysLeadBackToTheirKeys) {
    // These keys survive the round trip. The keypad's Enter would not: it gives 13, which leads
    // back to SDLK_RETURN.
    for (int32_t keycode : {SDLK_ESCAPE, SDLK_SPACE, SDLK_q, SDLK_5, SDLK_F7, SDLK_HOME, SDLK_RETURN, SDLK_LSHIFT})
        EXPECT_EQ(keycodeFromVirtualKey(virtualKeyFromKeycode(keycode)), keycode);
    EXPECT_EQ(keycodeFromVirtualKey(0), 0);
}

}  // namespace
