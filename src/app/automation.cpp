/*
 * Holds the run settings read from the command line and writes the window's picture to files.
 * readAutomationOptions fills one record that the getters and writeScreenshot read later; until it
 * has run they see the defaults, which mean no frame limit, paced frames and no screenshot. The
 * command-line screenshot and those queued in the application state both end in
 * writeWindowContents, which needs an existing render window.
 */
#include "app/automation.h"
#include "base/app_state.h"

#include <OGRE/OgreException.h>
#include <OGRE/OgreRenderWindow.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/display.h"
#include "base/command_line.h"
#include "base/log.h"
#include "platform/message_box.h"

namespace Zem {
namespace {
struct Options {
    long frames = -1;
    std::string screenshot;
    bool screenshotWritten = false;
    bool unpaced = false;
};
Options& options() {
    static Options o;
    return o;
}
}  // namespace

void readAutomationOptions() {
    Options& o = options();
    // Starting from the defaults makes a repeated call forget the earlier values, including that
    // the screenshot was written.
    o = Options();
    const std::string frames = getCommandLineOption("frames");
    if (!frames.empty()) {
        char* end = nullptr;
        const long n = std::strtol(frames.c_str(), &end, 10);
        // The whole text must be a number: "120" sets 120, but "120x" stops at the x and "-5" is
        // negative, so both leave the limit at -1.
        if (end && *end == '\0' && n >= 0) {
            o.frames = n;
        } else {
            logFormat("Warning: Ignoring --frames=%s (expected a count of frames)", frames.c_str());
        }
    }
    o.screenshot = getCommandLineOption("screenshot");
    const std::string unattended = getCommandLineOption("unattended");
    if (!unattended.empty() && unattended != "0") Platform::setUnattended(true);
    const std::string unpaced = getCommandLineOption("unpaced");
    o.unpaced = !unpaced.empty() && unpaced != "0";
}

long frameLimit() { return options().frames; }
bool framesUnpaced() { return options().unpaced; }

void writeScreenshot() {
    Options& o = options();
    if (o.screenshot.empty() || o.screenshotWritten) return;
    // Set before the attempt, so a failed write is not tried again.
    o.screenshotWritten = true;
    writeWindowContents(o.screenshot);
}

bool writeWindowContents(const std::string& path) {
    Ogre::RenderWindow* window = display().renderWindow;
    if (!window) {
        logFormat("Error: No window for the screenshot %s", path.c_str());
        return false;
    }
    try {
        // Drawn again into the back buffer and read from there, so what is written is exactly
        // this frame whatever the swap left behind.
        window->update(false);
        window->writeContentsToFile(path);
        window->swapBuffers();
        logFormat("Screenshot written to %s", path.c_str());
        return true;
    } catch (const Ogre::Exception& e) {
        logFormat("Error: Failed to write the screenshot %s: %s", path.c_str(), e.getDescription().c_str());
        return false;
    }
}

void writeRequestedScreenshots() {
    // Taken out first: writing may not add requests, but a request must never be written twice.
    std::vector<std::string> paths;
    paths.swap(appState().requestedScreenshots);
    for (const std::string& path : paths) writeWindowContents(path);
}

}  // namespace Zem
