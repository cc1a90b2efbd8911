#pragma once
// What the integration tests do with the test display (read screenshots, find the game's window)
// and with the bundled game's user files.
#include <OGRE/OgreImage.h>

#include <string>

namespace ZemTest {

// Reads a PNG screenshot with the engine's codec (one engine root for the whole test program).
Ogre::Image loadScreenshot(const std::string& png);
// Runs a shell command against the test display (xdotool); true when it succeeded.
bool x11(const std::string& command);
// The id of the visible window with this title (waits for it to appear); empty when none.
std::string windowOf(const std::string& title);
// Moves the keyboard focus away from every window, as switching to another program would.
bool focusRootWindow();
// A save-slot file as the bundled game writes it: the header, the given field lines, then "end"
// and the Adler-32 of everything before it.
std::string saveFile(const std::string& fields);

}  // namespace ZemTest
