#pragma once
// Framework start-up, run and shutdown. This is the composition root: the one place that creates
// every manager, in the fixed start-up order, and destroys them in the shutdown order.
#include <string>
#include <vector>

namespace Zem {

struct LibraryDescriptor;

// Hands the Lua host the framework's script libraries: the base ones of every state (core,
// preferences, resource, audio) and the layer states' own (sprite, graphics; gui is always there).
// Part of initFramework; the scripting reference test builds its states the same way.
void installFrameworkLibraries();

// Returns false when the program must end at once with exit code 0 (no render system, no
// window, driver warning declined); nothing is shut down then.
bool initFramework(const std::string& title, const std::string& company, const std::string& mediaDir,
                   const std::string& scriptsDir, const std::string& initScript, const std::string& scriptLibDir);
// Removes the splash and opens the start screen.
void prepareRun();
// Pumps the window and renders frames until a frame ends with the quit flag set.
void runFrameLoop();
void shutdownFramework();

// The game module's object is destroyed first at shutdown; the game module says how.
void setGameDestroyer(void (*destroy)());

// Runs the program's run function inside the crash guard (unguarded under a debugger, so faults
// reach it). A fault or an uncaught exception takes the crash path: crash report, orderly
// shutdown (the preferences are saved), the severe-error message; the result is then -1.
int runProtected(int (*run)());

// The severe-error message for the recent log lines: the fixed text and the last two lines, at
// most 1279 characters.
std::string severeErrorMessage(const std::string& recentLines);

}  // namespace Zem
