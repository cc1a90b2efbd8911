#include "platform/key_map.h"

namespace Zem::Platform {
namespace {

struct CharPair {
    int virtualKey;
    int character;
};

// What a US keyboard layout maps these virtual keys to. The main keys come before the keypad's,
// so a character is typed with the main key.
constexpr CharPair kCharacters[] = {
    {8, 8},     {9, 9},      {13, 13},   {27, 27},   {32, ' '},  {186, ';'}, {187, '='},
    {188, ','}, {189, '-'},  {190, '.'}, {191, '/'}, {192, '`'}, {219, '['}, {220, '\\'},
    {221, ']'}, {222, '\''}, {106, '*'}, {107, '+'}, {109, '-'}, {110, '.'}, {111, '/'},
};

}  // namespace

int characterFromVirtualKey(int virtualKey) {
    if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9')) return virtualKey;
    if (virtualKey >= 96 && virtualKey <= 105) return '0' + (virtualKey - 96);  // keypad digits
    for (const CharPair& c : kCharacters) {
        if (c.virtualKey == virtualKey) return c.character;
    }
    return 0;
}

int virtualKeyFromCharacter(int character) {
    if (character >= 'a' && character <= 'z') return 'A' + (character - 'a');
    if ((character >= 'A' && character <= 'Z') || (character >= '0' && character <= '9')) return character;
    for (const CharPair& c : kCharacters) {
        if (c.character == character) return c.virtualKey;
    }
    return 0;
}

}  // namespace Zem::Platform
