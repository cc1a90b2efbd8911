#pragma once
// Where the frame loop and the window's input reach the screen manager. Until the screen manager
// is part of the program these send the framework events themselves, with the same records, so
// per-frame and input subscribers already work.
#include <string>

namespace Zem {

void screenFrameStart();
void screenFrameEnd();
void screenMouseState(int x, int y, int buttons);
void screenKeyPress(int character, int virtualKey);
void screenKeyRelease(int character, int virtualKey);
void screenTextInput(const std::string& text);
void screenWindowResized();
void screenShowCursor(bool on);   // the game's own cursor

}  // namespace Zem
