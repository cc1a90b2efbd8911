#pragma once
// Process-wide items of the framework: names, command line, resolved folders and the flags the
// frame loop reads. One instance for the whole run.
#include <cstdint>
#include <string>
#include <vector>

namespace Zem {

struct AppState {
    char title[64] = {};
    char company[64] = {};
    char sanitisedTitle[64] = {};  // ASCII letters and digits only: used as folder names
    char sanitisedCompany[64] = {};
    char commandLine[1024] = {};
    std::string mediaDir;
    std::string scriptsDir;
    std::string scriptLibDir;
    uint8_t fullScreen = 0;
    float frameDuration = 1.0f / 60.0f;
    volatile uint8_t quit = 0;
    uint32_t buildNumber = 0;
    std::vector<std::string> requestedScreenshots;  // written by the frame loop at the frame's end
};

AppState& appState();

// Sets the quit flag: the frame loop ends after the current frame.
void exitFramework();
// A screenshot asked for by a script (core.requestScreenshot): the frame loop writes it at the end
// of the current frame, after it was drawn, so it shows what the script has just set up.
void requestScreenshot(const std::string& path);

// Copies title and company (63 characters at most) and builds their sanitised forms.
void setApplicationNames(const std::string& title, const std::string& company);

// Keeps only ASCII letters and digits.
std::string sanitiseName(const std::string& name);

}  // namespace Zem
