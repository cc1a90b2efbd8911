#include "base/command_line.h"
#include "base/resources.h"
#include "base/user_files.h"
#include "localization/localization.h"

namespace Zem {
namespace {
// A code kept in "language.dat": its text up to the first NUL, without surrounding blanks and
// line ends (a file written by hand usually ends in a line feed).
std::string codeFromLanguageFile(const std::string& content) {
    std::string code = content.substr(0, content.find('\0'));
    const char* blanks = " \t\r\n";
    const size_t first = code.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    return code.substr(first, code.find_last_not_of(blanks) - first + 1);
}
}  // namespace

void startLocalization() {
    Localization& l10n = localization();
    l10n.findLanguages();
    std::string code = getCommandLineOption("lang");
    if (code.empty()) {
        std::string content;
        if (loadUserFile("language.dat", content, true)) code = codeFromLanguageFile(content);
    }
    if (!code.empty()) l10n.setLanguage(code);
    l10n.loadDictionary();
    setResourceLanguage(l10n.currentLanguage());
}

}  // namespace Zem
