#include <windows.h>

#include "platform/key_map.h"

namespace Zem::Platform {
namespace {

// The control characters are typed by these keys on every layout; asking the layout would find
// Ctrl combinations for them too (Escape is also Ctrl+[ on a US layout).
struct ControlKey {
    int virtualKey;
    int character;
};
constexpr ControlKey kControlKeys[] = {{VK_BACK, 8}, {VK_TAB, 9}, {VK_RETURN, 13}, {VK_ESCAPE, 27}};

}  // namespace

int characterFromVirtualKey(int virtualKey) {
    if (virtualKey <= 0 || virtualKey > 0xFF) return 0;
    // The top bit marks a dead key (an accent waiting for its letter); the character is still the one shown.
    return static_cast<int>(MapVirtualKeyW(static_cast<UINT>(virtualKey), MAPVK_VK_TO_CHAR) & 0x7FFFFFFF);
}

int virtualKeyFromCharacter(int character) {
    for (const ControlKey& k : kControlKeys) {
        if (k.character == character) return k.virtualKey;
    }
    if (character < 0x20 || character > 0xFFFF) return 0;
    const SHORT key = VkKeyScanW(static_cast<WCHAR>(character));
    if (key == -1 || (key & 0xFF) == 0xFF) return 0;
    return key & 0xFF;
}

}  // namespace Zem::Platform
