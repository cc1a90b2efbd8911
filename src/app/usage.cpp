/*
 * Builds the help and version texts and answers the arguments that only ask for them. The help is
 * laid out from one table of options, so a new row there is enough to have it printed and aligned.
 * The result of answerInfoOptions tells the caller whether to go on, so it belongs ahead of the
 * rest of start-up.
 */
#include "app/usage.h"

#include <cstdio>
#include <cstring>

#include "platform/system.h"

namespace Zem {
namespace {

// Both pointers refer to string literals, so the table owns nothing and can be constexpr.
struct OptionHelp {
    const char* option;
    const char* meaning;
};

// Keep in step with the README's table of command-line options.
constexpr OptionHelp kOptions[] = {
    {"--lang=CODE", "language of this run (a code with a media/trans-CODE.txt, e.g. de, en)"},
    {"--trace=a,b", "switch on the trace channels a and b (e.g. input, overlay)"},
    {"--cloud=off", "run without the store's remote storage (cloud user files)"},
    {"--frames=N", "end after N frames through the normal shutdown (0: right after start-up)"},
    {"--screenshot=PATH", "with --frames: write the window to PATH (PNG) at that moment"},
    {"--unattended=1", "never wait for a person: message boxes go to standard error"},
    {"--unpaced=1", "draw frames back to back, above the frame cap (benchmarks)"},
    {"--dev=1", "developer mode: script errors shown in full, F5 reloads every layer"},
    {"--record=FILE", "write every mouse and key event the screens get, with its frame, to FILE"},
    {"--replay=FILE", "feed the events of a recording back at the same frames (real input is ignored)"},
    {"--fixed-delta=SECONDS", "every frame advances all clocks by exactly SECONDS (reproducible replays)"},
    {"--content=DIR", "run the game in DIR (its scripts/, scriptLib/, media/) instead of searching for one"},
    {"--title=NAME", "the game's name for its user folders and message boxes (default Gravelight Supper)"},
    {"--company=NAME", "the maker's name for the user folders (default Ferngrove Studio)"},
    {"--help", "print this help and exit"},
    {"--version", "print the version and exit"},
};

}  // namespace

std::string usageText(const std::string& program) {
    std::string text =
        "Usage: " + program +
        " [--option=value ...]\n"
        "Runs the game in the content folder found from the working directory (or its parents), else in the\n"
        "installed one (../share/gravelight beside the executable's folder).\n\nOptions:\n";
    size_t width = 0;
    // The column is as wide as the longest option, here --fixed-delta=SECONDS with 21 characters.
    for (const OptionHelp& o : kOptions) width = std::max(width, std::strlen(o.option));
    for (const OptionHelp& o : kOptions) {
        // Padding runs to two spaces past the column: --help has 6 characters and gets 21 + 2 - 6
        // = 17 spaces, so its meaning starts after 25 characters, as in the other rows.
        text += "  " + std::string(o.option) + std::string(width + 2 - std::strlen(o.option), ' ') + o.meaning + "\n";
    }
    text +=
        "\nKeys: Escape quits (or closes the script-error overlay), F12 saves a screenshot in the user "
        "folder, F5 reloads the layers (with --dev=1).\n";
    return text;
}

std::string versionText() {
#ifdef ZEM_VERSION
    return std::string("Gravelight Supper ") + ZEM_VERSION + "\n";
#else
    return "Gravelight Supper (unknown version)\n";
#endif
}

// Arguments are read left to right after the program name and the first match decides, so
// "--version --help" prints the version. The comparison is exact: --help=1 does not match and
// leaves the answer at -1.
int answerInfoOptions(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        if (!argv[i]) continue;
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            Platform::useParentConsole();
            // A std::string must not be built from a null pointer, hence the fallback name.
            std::fputs(usageText(argv[0] ? argv[0] : "gravelight").c_str(), stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            Platform::useParentConsole();
            std::fputs(versionText().c_str(), stdout);
            return 0;
        }
    }
    return -1;
}

}  // namespace Zem
