#pragma once
// Keys as scripts see them: Windows virtual-key numbers and the character Windows maps each to,
// so content behaves the same on every platform.
#include <cstdint>

namespace Zem::Platform {

constexpr int VK_BACK_KEY = 8;
constexpr int VK_ESCAPE_KEY = 27;
constexpr int VK_SPACE_KEY = 32;

// The virtual key of an SDL key code; 0 for keys without one.
int virtualKeyFromKeycode(int32_t keycode);
// The unshifted character of a virtual key (letters upper case); 0 when it has none. A US layout
// here; on Windows the keyboard layout in use decides (MapVirtualKey).
int characterFromVirtualKey(int virtualKey);
// The virtual key that types the character (27 gives Escape, ' ' the space bar); 0 when none. On
// Windows the keyboard layout in use decides (VkKeyScan), except for the control characters.
int virtualKeyFromCharacter(int character);
// The SDL key code of a virtual key; 0 when none.
int32_t keycodeFromVirtualKey(int virtualKey);

}  // namespace Zem::Platform
