/*
 * Decides whether a person is there to answer, then shows a native box or writes the text to
 * standard error. A native box that cannot be shown ends on standard error too, so the text is not
 * lost.
 */
#include "platform/message_box.h"

#include <cstdlib>
#include <cstring>

#include "platform/message_box_native.h"
#include "platform/system.h"

namespace Zem::Platform {
namespace {
bool& forcedUnattended() {
    static bool forced = false;
    return forced;
}

// Unbuffered: this also runs on the crash path.
void writeError(const std::string& caption, const std::string& text) {
    const std::string message = caption + ": " + text + "\n";
    writeStandardError(message.data(), message.size());
}
}  // namespace

bool isUnattended() {
    // ZEM_UNATTENDED=0 does not force boxes on: without a display the result is still true, and
    // setUnattended(false) likewise only lifts its own override.
    if (forcedUnattended()) return true;
    const char* value = std::getenv("ZEM_UNATTENDED");
    if (value && *value && std::strcmp(value, "0") != 0) return true;
    return !hasDisplay();
}

void setUnattended(bool on) { forcedUnattended() = on; }

void showErrorBox(const std::string& caption, const std::string& text) {
    if (isUnattended() || !showNativeErrorBox(caption, text)) writeError(caption, text);
}

bool askYesNo(const std::string& caption, const std::string& text, bool defaultYes) {
    if (isUnattended()) {
        writeError(caption, text + (defaultYes ? " [Yes]" : " [No]"));
        return defaultYes;
    }
    const int answer = askNativeYesNo(caption, text, defaultYes);
    // Tested before the comparison with 1, which would turn "no box was shown" into a No.
    if (answer < 0) {
        writeError(caption, text);
        return defaultYes;
    }
    return answer == 1;
}

}  // namespace Zem::Platform
