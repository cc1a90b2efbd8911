/*
 * Collects script failures in one process-wide list and echoes them to standard error. A report
 * either bumps a counter for a dismissed error, moves a known error to the front with a higher
 * count, or adds a new entry with the location parsed from its text. Each of these raises the
 * version, so a reader can compare versions to see whether to refresh.
 */
#include "script/script_errors.h"

#include <cctype>
#include <cstdio>
#include <set>
#include <utility>

namespace Zem {
namespace {

struct ErrorList {
    std::deque<ScriptError> errors;
    std::set<std::pair<std::string, std::string>> dismissed;  // (script, text)
    long dismissedRepeats = 0;
    uint64_t version = 0;
};
ErrorList& list() {
    static ErrorList l;
    return l;
}

const char* kindWords(ScriptErrorKind kind) {
    switch (kind) {
    case ScriptErrorKind::Load: return "while loading";
    case ScriptErrorKind::Handler: return "in a handler of";
    case ScriptErrorKind::Call: return "in a call into";
    }
    return "in";
}

std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// 10, 100, 1000, ...: how often a repeating error is mentioned on the terminal again.
bool isPowerOfTen(long n) {
    // Leaves out the first occurrences, and keeps 0 out of the loop below, which would never end
    // for it.
    if (n < 10) return false;
    while (n % 10 == 0) n /= 10;
    return n == 1;
}

}  // namespace

ErrorLocation errorLocation(const std::string& message) {
    const std::string line = firstLine(message);
    // "file:12: text": the first ":digits:" wins, so numbers in the message itself do not count.
    for (size_t colon = line.find(':'); colon != std::string::npos; colon = line.find(':', colon + 1)) {
        size_t end = colon + 1;
        while (end < line.size() && std::isdigit(static_cast<unsigned char>(line[end]))) ++end;
        if (end > colon + 1 && end < line.size() && line[end] == ':' && colon > 0) {
            return {line.substr(0, colon), std::stoi(line.substr(colon + 1, end - colon - 1))};
        }
    }
    return {};
}

std::string describeScriptError(const ScriptError& error) {
    std::string text = kindWords(error.kind);
    text += ' ';
    text += error.script.empty() ? std::string("a script") : error.script;
    if (!error.file.empty() && error.file != error.script) text += " (" + error.file + ")";
    if (error.line > 0) text += ", line " + std::to_string(error.line);
    return text;
}

void reportScriptError(ScriptErrorKind kind, const std::string& script, const std::string& text) {
    ErrorList& l = list();
    // Script and text together identify an error; the kind is not compared, so a repeat keeps the
    // kind first reported.
    const auto key = std::make_pair(script, text);
    if (l.dismissed.count(key)) {
        ++l.dismissedRepeats;
        ++l.version;
        return;
    }
    for (auto it = l.errors.begin(); it != l.errors.end(); ++it) {
        if (it->script != script || it->text != text) continue;
        // Copied before the erase, which destroys the element.
        ScriptError again = *it;
        ++again.count;
        l.errors.erase(it);
        l.errors.push_front(again);
        ++l.version;
        if (isPowerOfTen(again.count)) {
            std::fprintf(stderr, "Script error %s repeated %ld times: %s\n", describeScriptError(again).c_str(),
                         again.count, firstLine(text).c_str());
            std::fflush(stderr);
        }
        return;
    }
    ScriptError error;
    error.kind = kind;
    error.script = script;
    const ErrorLocation at = errorLocation(text);
    error.file = at.file.empty() ? script : at.file;
    error.line = at.line;
    error.text = text;
    std::fprintf(stderr, "Script error %s:\n%s\n", describeScriptError(error).c_str(), text.c_str());
    std::fflush(stderr);
    l.errors.push_front(std::move(error));
    // The entry dropped is the one whose last occurrence is oldest. Its count goes with it, so if
    // it fails again it is listed as new.
    if (l.errors.size() > kMaxScriptErrors) l.errors.pop_back();
    ++l.version;
}

const std::deque<ScriptError>& scriptErrors() { return list().errors; }
uint64_t scriptErrorsVersion() { return list().version; }

void dismissScriptErrors() {
    ErrorList& l = list();
    // The set grows over several dismissals; only the repeat counter starts again.
    for (const ScriptError& e : l.errors) l.dismissed.insert({e.script, e.text});
    l.errors.clear();
    l.dismissedRepeats = 0;
    ++l.version;
}

long dismissedRepeats() { return list().dismissedRepeats; }

void resetScriptErrors() {
    // The version is carried over and raised, since starting again at 0 could match a number a
    // reader already holds.
    const uint64_t version = list().version;
    list() = ErrorList();
    list().version = version + 1;
}

}  // namespace Zem
