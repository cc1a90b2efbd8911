#pragma once
// Script errors as content authors see them: every failed script load and every failing call
// into a script is written to standard error at once and kept in a short list, newest first, for
// the error overlay. The same error again (a frame handler failing every frame) is counted, not
// listed twice. After the list is dismissed, repeats of what was dismissed are only counted.
#include <cstdint>
#include <deque>
#include <string>

namespace Zem {

enum class ScriptErrorKind { Load, Handler, Call };

struct ScriptError {
    ScriptErrorKind kind = ScriptErrorKind::Load;
    std::string script;  // the script whose load or handler failed (may be empty for host calls)
    std::string file;    // where the error points: from the message, else the script
    int line = 0;        // 0 when the message names no line
    std::string text;    // the error text with its traceback
    long count = 1;      // how often it happened
};

struct ErrorLocation {
    std::string file;
    int line = 0;
};
// The "file:line:" that Lua puts in front of a message (the first one on its first line).
ErrorLocation errorLocation(const std::string& message);

// One line for the terminal and the overlay: "while loading ./scripts/x.lua, line 3".
std::string describeScriptError(const ScriptError& error);

void reportScriptError(ScriptErrorKind kind, const std::string& script, const std::string& text);

// The kept errors, newest first (at most kMaxScriptErrors).
constexpr size_t kMaxScriptErrors = 16;
const std::deque<ScriptError>& scriptErrors();
// Changes whenever the list or a count changes.
uint64_t scriptErrorsVersion();
// Empties the list; the dismissed errors are remembered so their repeats stay off the list.
void dismissScriptErrors();
// Repeats of dismissed errors since the last dismissal.
long dismissedRepeats();
// Forgets everything (tests, and the start of a run).
void resetScriptErrors();

}  // namespace Zem
