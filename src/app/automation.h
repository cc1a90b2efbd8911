#pragma once
// Options that let tests, benchmarks and content authors drive the program without a person:
// --frames=N ends the run after N frames (0: right after start-up, before the first frame),
// --screenshot=PATH writes the window's contents to PATH at that moment, --unattended=1 answers
// every message box with its default (as ZEM_UNATTENDED=1 does, and as happens without a display),
// --unpaced=1 draws frames back to back, whatever graphics.frameRate says (benchmarks, balance runs).
#include <string>

namespace Zem {

// Reads the options from the command line.
void readAutomationOptions();
// -1 when --frames is not given.
long frameLimit();
// True with --unpaced=1: the frame pacer never waits.
bool framesUnpaced();
// Writes the screenshot when --screenshot was given (once); logs where it went.
void writeScreenshot();
// Writes the window's contents as a PNG file; logs "Screenshot written to %s" or the failure.
bool writeWindowContents(const std::string& path);
// Writes the screenshots scripts asked for in this frame (see requestScreenshot).
void writeRequestedScreenshots();

}  // namespace Zem
