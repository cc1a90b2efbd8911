/*
 * Joins the program's arguments into one text buffer in the shared state and finds option values
 * by searching that text.
 */
#include "base/command_line.h"

#include <cctype>
#include <cstring>

#include "base/app_state.h"

namespace Zem {

void setCommandLineText(const std::string& text) {
    char* buffer = appState().commandLine;
    std::memset(buffer, 0, sizeof appState().commandLine);
    // Stops one byte short of the buffer, so the zero set above always ends the text.
    std::strncpy(buffer, text.c_str(), sizeof appState().commandLine - 1);
}

void setCommandLine(int argc, const char* const* argv) {
    std::string text;
    for (int i = 0; i < argc; ++i) {
        std::string arg = argv[i] ? argv[i] : "";
        if (i > 0) text += ' ';
        if (arg.find(' ') != std::string::npos) {
            // "--name=two words" is written --name="two words" so that getCommandLineOption reads
            // the whole value back; a quote kind the value holds is not used.
            const size_t equals = arg.find('=');
            // For "--name=two words" the equals sign is at 6 and the first blank at 10, so it
            // counts as an option; a blank before the equals sign rules that out.
            const bool option = arg.rfind("--", 0) == 0 && equals != std::string::npos && equals < arg.find(' ');
            // Double quotes are preferred, single ones used when the value already holds a double
            // quote.
            const char quote = arg.find('"', equals + 1) == std::string::npos ? '"' : '\'';
            if (option && arg.find(quote, equals + 1) == std::string::npos) {
                text += arg.substr(0, equals + 1) + quote + arg.substr(equals + 1) + quote;
            } else {
                text += '"' + arg + '"';
            }
        } else {
            text += arg;
        }
    }
    setCommandLineText(text);
}

const char* commandLine() { return appState().commandLine; }

std::string getCommandLineOption(const std::string& name) {
    const std::string text = commandLine();
    const std::string search = "--" + name + "=";
    std::string value;
    size_t pos = text.find(search);
    while (pos != std::string::npos) {
        // Cleared at each match, so a later "--name=" with nothing after it overrides an earlier
        // value.
        value.clear();
        size_t i = pos + search.size();
        if (i < text.size()) {
            char first = text[i];
            if (first == '"' || first == '\'') {
                ++i;
                while (i < text.size() && text[i] != first) value += text[i++];
            } else if (!std::isspace(static_cast<unsigned char>(first))) {
                while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) value += text[i++];
            }
        }
        // Goes on from the end of the value just read, so the same option text inside a quoted
        // value is not taken for another occurrence.
        pos = text.find(search, i);
    }
    return value;
}

}  // namespace Zem
