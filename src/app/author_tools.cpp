/*
 * Records input to a text file, replays such a file through the screen manager, and runs the error
 * overlay, screenshots and layer reloading. One Tools object holds the shared state.
 * readAuthorOptions comes first, as it loads the replay and opens the recording that
 * startAuthorTools puts to use. authorFrameStart then sends the events due in each frame and
 * counts frames, while passKeyPress and passMouseState decide whether live input goes on to the
 * screens. stopAuthorTools closes the recording with a quit line.
 */
#include "app/author_tools.h"

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/automation.h"
#include "base/app_state.h"
#include "base/clock.h"
#include "base/command_line.h"
#include "base/log.h"
#include "base/user_files.h"
#include "platform/file_system.h"
#include "platform/system.h"
#include "screens/error_overlay.h"
#include "screens/screen_events.h"
#include "screens/screen_manager.h"
#include "script/event_manager.h"
#include "script/preferences.h"
#include "script/script_errors.h"

namespace Zem {
namespace {

constexpr int kKeyEscape = 27;
constexpr int kKeyF5 = 116;
constexpr int kKeyF12 = 123;

// The longest line a recording holds (a written one is under 60 characters), and the most events
// one frame replays: a frame of a million clicks would never end.
constexpr size_t kMaxLineChars = 200;
constexpr long kMaxEventsPerFrame = 256;

// The position in this table is the RecordedInput::Kind: formatting indexes by kind and parsing
// casts the index back. This table, kFieldCounts and kKinds must therefore change together with
// the enum.
const char* const kNames[] = {"mouse_move", "mouse_click", "key_press", "key_release", "quit"};
constexpr int kFieldCounts[] = {2, 4, 2, 2, 0};
constexpr int kKinds = 5;
// Quit is missing because it does not arrive as an event; stopAuthorTools writes it.
constexpr int32_t kRecordedIds[] = {EVENT_TYPE_MOUSE_MOVE, EVENT_TYPE_MOUSE_CLICK, EVENT_TYPE_KEY_PRESS,
                                    EVENT_TYPE_KEY_RELEASE};

// Writes every input event the screen manager sends, one flushed line each, so a recording is
// complete up to a crash.
class Recorder : public IEventHandler {
public:
    Recorder(std::unique_ptr<std::ofstream> out, std::string path) : out_(std::move(out)), path_(std::move(path)) {}
    // Separate from the constructor because the file is opened while options are read, but events
    // are wanted only from startAuthorTools on.
    void subscribe() {
        for (int32_t id : kRecordedIds) addEventHandler(id, this);
    }
    // Takes the recorder off the bus, which would otherwise be left with a pointer to a destroyed
    // handler.
    ~Recorder() {
        for (int32_t id : kRecordedIds) removeEventHandler(id, this);
    }
    bool onEvent(int32_t eventId, void* data) override;
    void write(const RecordedInput& input) {
        // After the first failure nothing more is written, so the error is logged once and the
        // file has no gap in its middle.
        if (failed_) return;
        *out_ << formatRecordedInput(input) << '\n';
        out_->flush();
        if (!*out_) {
            failed_ = true;
            logFormat("Error: --record=%s: the file cannot be written (is the disk full?); the recording ends here",
                      path_.c_str());
        }
    }
    // Frame number given to the next events, set by authorFrameStart.
    long frame = 0;

private:
    std::unique_ptr<std::ofstream> out_;
    std::string path_;
    bool failed_ = false;
};

struct Tools {
    bool developer = false;
    std::string recordPath;
    std::unique_ptr<Recorder> recorder;
    std::string replayPath;
    std::vector<RecordedInput> replay;
    // Index of the first event not yet sent; the replay is over when it reaches replay.size().
    size_t replayNext = 0;
    bool replayActive = false;
    long framesStarted = 0;
    bool escapeHeld = false;   // the Escape press that dismissed the overlay is still down
    int swallowedButtons = 0;  // mouse buttons whose press dismissed the overlay, until released
    std::unique_ptr<ErrorOverlay> overlay;
};
Tools& tools() {
    static Tools t;
    return t;
}

// Turns a bus event into a RecordedInput stamped with the current frame. Unused fields are zero
// and are not written, since kFieldCounts limits the output. An event of another kind returns
// before anything is written.
bool Recorder::onEvent(int32_t eventId, void* data) {
    RecordedInput input;
    switch (eventId) {
    case EVENT_TYPE_MOUSE_MOVE: {
        const MouseMoveData& move = eventData<EVENT_TYPE_MOUSE_MOVE>(data);
        input = {frame, RecordedInput::MouseMove, {move.x, move.y, 0, 0}};
        break;
    }
    case EVENT_TYPE_MOUSE_CLICK: {
        const MouseClickData& click = eventData<EVENT_TYPE_MOUSE_CLICK>(data);
        input = {frame, RecordedInput::MouseClick, {click.x, click.y, click.buttons, click.previousButtons}};
        break;
    }
    case EVENT_TYPE_KEY_PRESS:
    case EVENT_TYPE_KEY_RELEASE: {
        const KeyEventData& key = eventData<EVENT_TYPE_KEY_PRESS, EVENT_TYPE_KEY_RELEASE>(data);
        const auto kind = eventId == EVENT_TYPE_KEY_PRESS ? RecordedInput::KeyPress : RecordedInput::KeyRelease;
        input = {frame, kind, {key.character, key.virtualKey, 0, 0}};
        break;
    }
    default: return false;
    }
    write(input);
    return false;
}

// Sends the event through the same ScreenManager entry points for mouse and keys that raise bus
// events, so a replay can itself be recorded. Without a screen manager the event is dropped.
void sendReplayed(const RecordedInput& input) {
    ScreenManager* screens = ScreenManager::instance();
    if (!screens) return;
    const int* f = input.fields;
    switch (input.kind) {
    // A recorded move has no button state, so the current buttons are passed on unchanged;
    // otherwise a drag would end at its first move.
    case RecordedInput::MouseMove: screens->onMouseState(f[0], f[1], screens->getMousePos().buttons); break;
    // The fourth field, the previous buttons, is recorded but not needed here.
    case RecordedInput::MouseClick: screens->onMouseState(f[0], f[1], f[2]); break;
    case RecordedInput::KeyPress: screens->onKeyPress(f[0], f[1]); break;
    case RecordedInput::KeyRelease: screens->onKeyRelease(f[0], f[1]); break;
    case RecordedInput::Quit:
        logMessage("Replay: the recorded run ended in this frame");
        appState().quit = 1;
        break;
    }
}

void takeScreenshot() {
    const std::string folder = localUserFolder();
    if (folder.empty()) {
        logMessage("Error: No user folder for the screenshot");
        return;
    }
    writeWindowContents(screenshotPath(folder, static_cast<long long>(std::time(nullptr))));
}

void reloadLayers() {
    ScreenManager* screens = ScreenManager::instance();
    if (!screens) return;
    // The errors shown so far belong to the scripts being replaced.
    resetScriptErrors();
    // The reload runs as this call's argument, after the reset, so errors raised by the new
    // scripts are kept.
    logFormat("Reloading %d layers", screens->reloadAllLayers());
}

}  // namespace

// Gives the line parseRecording reads back: a click in frame 12 at (100, 200) with buttons going
// from 0 to 1 becomes "12 mouse_click 100 200 1 0", and a quit is just "12 quit".
std::string formatRecordedInput(const RecordedInput& input) {
    std::string line = std::to_string(input.frame) + " " + kNames[input.kind];
    for (int i = 0; i < kFieldCounts[input.kind]; ++i) line += " " + std::to_string(input.fields[i]);
    return line;
}

namespace {
// The next line without its line feed, at most kMaxLineChars of it (tooLong when there is more);
// false at the end of the input.
bool readLine(std::istream& in, std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    // Tells an empty line from the end of the input, and lets a last line without a line feed
    // still count.
    bool any = false;
    for (int c = in.get(); c != std::char_traits<char>::eof(); c = in.get()) {
        any = true;
        if (c == '\n') return true;
        // Tested before the character is added: a line of exactly 200 passes, and the 201st
        // character marks it too long. The rest stays unread, as the caller gives up there.
        if (line.size() == kMaxLineChars) {
            tooLong = true;
            return true;
        }
        line.push_back(static_cast<char>(c));
    }
    return any;
}
}  // namespace

// Reads a whole recording or nothing: on failure out is empty and error names the line. Blank
// lines and those starting with # are skipped but still counted, so the number matches a text
// editor's.
bool parseRecording(std::istream& in, std::vector<RecordedInput>& out, std::string& error) {
    out.clear();
    std::string line;
    bool tooLong = false;
    long previousFrame = 0;
    long eventsInFrame = 0;
    for (int number = 1; readLine(in, line, tooLong); ++number) {
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            out.clear();
            return false;
        };
        if (tooLong) return fail("longer than " + std::to_string(kMaxLineChars) + " characters");
        std::istringstream words(line);
        std::string first;
        if (!(words >> first) || first[0] == '#') continue;
        RecordedInput input;
        char* end = nullptr;
        // The word is never empty here, so one without leading digits leaves end on its first
        // character and is refused below.
        input.frame = std::strtol(first.c_str(), &end, 10);
        if (*end != '\0' || input.frame < 0) return fail("the frame number '" + first + "' is not a count");
        // Frames may repeat but not go back, because the replay walks the list forwards and stops
        // at the first event that is not yet due.
        if (input.frame < previousFrame)
            return fail("frame " + first + " comes after frame " + std::to_string(previousFrame));
        // The count restarts at 1 with each new frame number; the 256th event of a frame is
        // accepted and the 257th refused.
        eventsInFrame = input.frame == previousFrame ? eventsInFrame + 1 : 1;
        if (eventsInFrame > kMaxEventsPerFrame)
            return fail("more than " + std::to_string(kMaxEventsPerFrame) + " events in frame " + first);
        previousFrame = input.frame;
        std::string name;
        words >> name;
        int kind = 0;
        while (kind < kKinds && name != kNames[kind]) ++kind;
        // A line with only a frame number ends up here too, with an empty name.
        if (kind == kKinds) return fail("unknown event '" + name + "'");
        input.kind = static_cast<RecordedInput::Kind>(kind);
        for (int i = 0; i < kFieldCounts[kind]; ++i) {
            // Stops at the first character that is not part of a number, so "12x" reads as 12 and
            // the leftover x fails the next field or the check for extra words.
            if (!(words >> input.fields[i]))
                return fail(std::string(kNames[kind]) + " needs " + std::to_string(kFieldCounts[kind]) +
                            " whole numbers");
        }
        std::string extra;
        if (words >> extra) return fail("unexpected '" + extra + "' at the end");
        out.push_back(input);
    }
    return true;
}

// Reads the options in a fixed order and returns false with a message at the first bad one. Each
// setting is reset before its option is looked at, so a repeated call keeps nothing from the one
// before.
bool readAuthorOptions(std::string& error) {
    Tools& t = tools();
    const std::string dev = getCommandLineOption("dev");
    // Any value except an empty one or "0" turns developer mode on.
    t.developer = !dev.empty() && dev != "0";

    const std::string delta = getCommandLineOption("fixed-delta");
    setFixedFrameDelta(0);
    if (!delta.empty()) {
        char* end = nullptr;
        const double seconds = std::strtod(delta.c_str(), &end);
        // Written as a negated comparison so that NaN is refused as well; infinity fails the upper
        // limit. Trailing text such as "0.02s" is caught by the end pointer.
        if (*end != '\0' || !(seconds > 0) || seconds > 10) {
            error = "--fixed-delta=" + delta + ": expected seconds per frame above 0 and at most 10 (e.g. 0.0166667)";
            return false;
        }
        setFixedFrameDelta(seconds);
    }

    t.replayPath = getCommandLineOption("replay");
    t.replay.clear();
    t.replayNext = 0;
    t.replayActive = false;
    if (!t.replayPath.empty()) {
        // A pipe would hold the start until something writes to it, a device never end.
        if (Platform::isFile(t.replayPath) && !Platform::isRegularFile(t.replayPath)) {
            error = "--replay=" + t.replayPath + ": not a regular file";
            return false;
        }
        std::ifstream in(Platform::nativePath(t.replayPath));
        if (!in) {
            error = "--replay=" + t.replayPath + ": the file cannot be read";
            return false;
        }
        std::string why;
        if (!parseRecording(in, t.replay, why)) {
            error = "--replay=" + t.replayPath + ": " + why;
            return false;
        }
        t.replayActive = true;
    }

    // Handled after the replay is fully in memory, because opening the recording empties the file:
    // one path can serve both options, and a bad replay leaves an old recording untouched.
    t.recordPath = getCommandLineOption("record");
    t.recorder.reset();
    if (!t.recordPath.empty()) {
        if (Platform::isFile(t.recordPath) && !Platform::isRegularFile(t.recordPath)) {
            error = "--record=" + t.recordPath + ": not a regular file";
            return false;
        }
        auto out = std::make_unique<std::ofstream>(Platform::nativePath(t.recordPath), std::ios::trunc);
        if (*out) {
            *out << "# Input recording: frame (frames started before the event), event, fields\n";
            // Flushing the header now brings a write error out at start-up. The header starts with
            // #, so parseRecording skips it.
            out->flush();
        }
        if (!*out) {
            error = "--record=" + t.recordPath + ": the file cannot be written";
            return false;
        }
        // The recorder takes over the open stream but hears no events until subscribe.
        t.recorder = std::make_unique<Recorder>(std::move(out), t.recordPath);
    }
    return true;
}

bool developerMode() { return tools().developer; }
bool replaying() { return tools().replayActive; }

void startAuthorTools() {
    Tools& t = tools();
    t.framesStarted = 0;
    t.escapeHeld = false;
    t.swallowedButtons = 0;
    // Developer mode overrules the preference, which is then not even read.
    const bool friendly = !t.developer && readPrefBool("core._friendlyErrors", false);
    t.overlay = std::make_unique<ErrorOverlay>(friendly, t.developer);
    // Errors of the start-up script are already waiting.
    t.overlay->refresh();
    if (t.recorder) {
        t.recorder->subscribe();
        logFormat("Recording input to %s", t.recordPath.c_str());
    }
    if (t.replayActive) {
        logFormat("Replaying %zu input events from %s", t.replay.size(), t.replayPath.c_str());
    }
    if (hasFixedFrameDelta()) logFormat("Fixed frame delta %s s", getCommandLineOption("fixed-delta").c_str());
}

void stopAuthorTools() {
    Tools& t = tools();
    if (t.recorder) {
        // However the run ended (Escape, the window, a script, --frames): a replay ends there too.
        RecordedInput quit;
        // Uses the count with which the last frame began: after five started frames it is 4, the
        // value authorFrameStart compares with at the start of the fifth. With no frame started it
        // stays 0.
        quit.frame = t.framesStarted > 0 ? t.framesStarted - 1 : 0;
        quit.kind = RecordedInput::Quit;
        t.recorder->write(quit);
    }
    t.recorder.reset();
    t.overlay.reset();
}

// Replays what is due before the count goes up, so an event numbered 0 is sent at the start of the
// first frame. Events from later in that frame are recorded as 1 and are due at the start of the
// second.
void authorFrameStart() {
    Tools& t = tools();
    if (t.replayActive) {
        while (t.replayNext < t.replay.size() && t.replay[t.replayNext].frame <= t.framesStarted) {
            sendReplayed(t.replay[t.replayNext++]);
        }
        // Ends the replay in the frame that sent its last event, after which live input is let
        // through again; an empty recording ends in the first frame.
        if (t.replayNext == t.replay.size()) {
            t.replayActive = false;
            logFormat("Replay finished at frame %ld", t.framesStarted);
        }
    }
    ++t.framesStarted;
    // Updated after the replay loop, so events replayed while recording get the frame number they
    // had in the replayed file.
    if (t.recorder) t.recorder->frame = t.framesStarted;
    advanceFixedClock();
}

// Returns true for a key that belongs to the tools; with act false the key is claimed but nothing
// is done. Outside developer mode F5 is an ordinary key.
bool takeToolKey(int virtualKey, bool act) {
    if (virtualKey == kKeyF12) {
        if (act) takeScreenshot();
        return true;
    }
    if (virtualKey == kKeyF5 && developerMode()) {
        if (act) reloadLayers();
        return true;
    }
    return false;
}

// Returns whether the press should reach the screens. Live presses are held back during a replay,
// so they cannot mix with the recorded ones. An Escape that closes the overlay is used up here,
// and escapeHeld remembers that it is still down.
bool passKeyPress(int virtualKey) {
    Tools& t = tools();
    if (t.replayActive) return false;
    if (virtualKey != kKeyEscape) return true;
    if (t.overlay && t.overlay->showing()) {
        t.overlay->dismiss();
        t.escapeHeld = true;
        return false;
    }
    // The key repeats: it is being held, which asks to quit as it always did.
    t.escapeHeld = false;
    return true;
}

// Returns whether the mouse state should reach the screens, and may clear bits in buttons. If
// button 1 closes the overlay, that call returns false and the bit is stored; while the button
// stays down later calls report 0 for it, and the call that sees it released clears the stored
// bit.
bool passMouseState(int& buttons, int previousButtons) {
    Tools& t = tools();
    if (t.replayActive) return false;
    // A button that dismissed the overlay stays hidden from the screens until it is released.
    t.swallowedButtons &= buttons;
    buttons &= ~t.swallowedButtons;
    const int pressed = buttons & ~previousButtons;
    if (pressed && t.overlay && t.overlay->showing()) {
        t.overlay->dismiss();
        t.swallowedButtons |= pressed;
        return false;
    }
    return true;
}

// True while Escape must not quit: the overlay is showing, or the press that closed it is still
// down. Releasing the key clears the mark, and so does a repeated press in passKeyPress.
bool escapeTakenByTools(bool escapeDown) {
    Tools& t = tools();
    if (!escapeDown) t.escapeHeld = false;
    return t.escapeHeld || (t.overlay && t.overlay->showing());
}

std::string screenshotPath(const std::string& folder, long long secondsSinceEpoch) {
    const std::time_t when = static_cast<std::time_t>(secondsSinceEpoch);
    const std::tm local = Platform::localTime(when);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = folder + "/screenshot-" + stamp;
    std::string path = base + ".png";
    // The stamp is only exact to the second, so further pictures within one second get "-2", "-3"
    // and so on instead of replacing the first.
    for (int n = 2; Platform::isFile(path); ++n) path = base + "-" + std::to_string(n) + ".png";
    return path;
}

}  // namespace Zem
