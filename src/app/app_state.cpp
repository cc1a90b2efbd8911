/*
 * Keeps the program's one AppState, built on first use, and fills its name fields. Names are cut
 * to fit before their letters-and-digits forms are derived from them.
 */
#include "app/app_state.h"

#include <cstring>

namespace Zem {

AppState& appState() {
    static AppState state;
    return state;
}

// Keeps ASCII letters and digits only: "Moth & Lamp 2" becomes "MothLamp2", and a name without any
// becomes empty.
std::string sanitiseName(const std::string& name) {
    std::string out;
    for (char c : name) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) out += c;
    }
    return out;
}

namespace {
void copyName(char (&target)[64], const std::string& text) {
    // Zero filling and copying at most 63 bytes leaves a terminator even when the text is cut.
    std::memset(target, 0, sizeof target);
    std::strncpy(target, text.c_str(), sizeof target - 1);
}
}  // namespace

void setApplicationNames(const std::string& title, const std::string& company) {
    AppState& s = appState();
    copyName(s.title, title);
    copyName(s.company, company);
    copyName(s.sanitisedTitle, sanitiseName(s.title));
    copyName(s.sanitisedCompany, sanitiseName(s.company));
}

}  // namespace Zem
