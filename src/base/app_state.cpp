/*
 * Keeps the process-wide state in one static object, built at the first call of appState(), and
 * offers the few functions that change it.
 */
#include "base/app_state.h"

#include <cstring>

#include "base/log.h"

namespace Zem {

AppState& appState() {
    static AppState state;
    return state;
}

void exitFramework() { appState().quit = 1; }

void requestScreenshot(const std::string& path) {
    if (path.empty()) {
        logMessage("Error: A screenshot needs a file name");
        return;
    }
    appState().requestedScreenshots.push_back(path);
}

std::string sanitiseName(const std::string& name) {
    std::string out;
    for (char c : name) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) out += c;
    }
    return out;
}

namespace {
void copyName(char (&target)[64], const std::string& text) {
    std::memset(target, 0, sizeof target);
    // strncpy adds no terminator when it cuts the text; the zeroed last byte provides it.
    std::strncpy(target, text.c_str(), sizeof target - 1);
}
}  // namespace

void setApplicationNames(const std::string& title, const std::string& company) {
    AppState& s = appState();
    copyName(s.title, title);
    copyName(s.company, company);
    // Built from the stored title, so characters cut off there do not reach the sanitised form
    // either.
    copyName(s.sanitisedTitle, sanitiseName(s.title));
    copyName(s.sanitisedCompany, sanitiseName(s.company));
}

}  // namespace Zem
