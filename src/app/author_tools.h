#pragma once
// Tools for content authors (and the tests): the developer mode (--dev=1: F5 reloads every layer,
// errors are shown in full), the screenshot key F12, recording and replaying the input the screen
// manager sends (--record=FILE, --replay=FILE) and a fixed frame delta (--fixed-delta=SECONDS)
// that makes every clock of the program follow frames, so a replay plays the same every time.
#include <iosfwd>
#include <string>
#include <vector>

namespace Zem {

// One input event as the screen manager sent it, with the number of frames started before it.
// The last line of a recording is the end of the run: a replay ends in the same frame.
struct RecordedInput {
    enum Kind { MouseMove, MouseClick, KeyPress, KeyRelease, Quit };
    long frame = 0;
    Kind kind = MouseMove;
    int fields[4] = {0, 0, 0, 0};  // move: x, y; click: x, y, buttons, previous; keys: character, key;
                                   // quit: none
};

// "12 mouse_click 300 200 1 0": frame, event name, its fields.
std::string formatRecordedInput(const RecordedInput& input);
// Reads a recording: blank lines and lines starting with "#" are skipped; frames must not go
// backwards. False with "line N: ..." in error for anything else.
bool parseRecording(std::istream& in, std::vector<RecordedInput>& out, std::string& error);

// Reads --dev, --record, --replay and --fixed-delta; false with a message for an unusable value,
// a replay file that cannot be read or a record file that cannot be written.
bool readAuthorOptions(std::string& error);
bool developerMode();
bool replaying();

// After the managers exist: the error overlay and the recorder. Stopped before they go.
void startAuthorTools();
void stopAuthorTools();

// Start of every frame, before the frame-enter event: the fixed clock moves on one frame and the
// replayed input due now is sent.
void authorFrameStart();

// A key the tools take before the screen manager sees it (F12, and F5 in developer mode). With
// act (a first press, not a repeat) it does its work; otherwise (repeats, the release) it is only
// kept from the scripts, which never saw the press.
bool takeToolKey(int virtualKey, bool act);
// Input on its way to the screen manager. False when the tools took it: real input while
// replaying, and Escape or a button press that dismisses the error overlay (such a button is
// taken out of buttons until it is released).
bool passKeyPress(int virtualKey);
bool passMouseState(int& buttons, int previousButtons);
// The per-frame Escape check may quit only when this is false: not while the error overlay shows
// nor while the Escape press that dismissed it is still held, until the key repeats (held on
// purpose, which quits as it always did).
bool escapeTakenByTools(bool escapeDown);

// The time-stamped screenshot name in the user folder ("screenshot-20260131-140509.png").
std::string screenshotPath(const std::string& folder, long long secondsSinceEpoch);

}  // namespace Zem
