#pragma once
// Where the frame loop and the window's input reach the screen manager, with the authoring tools'
// say on what passes (replays, the error overlay's keys).
#include <string>

namespace Zem {

void screenFrameStart();
void screenFrameEnd();
void screenMouseState(int x, int y, int buttons);
void screenKeyPress(int character, int virtualKey);
void screenKeyRelease(int character, int virtualKey);
void screenTextInput(const std::string& text);
void screenWindowResized();
void screenShowCursor(bool on);  // the game's own cursor

}  // namespace Zem
