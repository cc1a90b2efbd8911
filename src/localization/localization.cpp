/*
 * Finds the translation files in the media folder, picks a language and serves its texts by key.
 * findLanguages has to run first, since setLanguage accepts only codes from its list;
 * loadDictionary then settles the language and fills the dictionary. Lookups fall back to the key
 * itself when no translation exists. All texts are kept in two forms, a decoded one and a UTF-8
 * one, both made while reading.
 */
#include "localization/localization.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "base/app_state.h"
#include "base/log.h"
#include "base/paths.h"
#include "base/resources.h"
#include "localization/utf8.h"
#include "platform/file_system.h"
#include "platform/system.h"

namespace Zem {
namespace {
const char* const kEntryStart = "#####";
const char* const kSeparator = ".....";

// The carriage return counts as a blank because the files are opened in binary mode, where "\r\n"
// line ends keep it.
std::string trimmed(const std::string& line) {
    const char* blanks = " \t\r";
    const size_t first = line.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    return line.substr(first, line.find_last_not_of(blanks) - first + 1);
}

void replaceAll(std::string& text, const std::string& what, const std::string& with) {
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text cannot loop forever.
    for (size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + with.size())) {
        text.replace(pos, what.size(), with);
    }
}

// The next line without its blanks; false at the end of the input (the line is then empty).
bool readLine(std::istream& in, std::string& line) {
    if (!std::getline(in, line)) {
        line.clear();
        return false;
    }
    line = trimmed(line);
    return true;
}

// True when the whole text reads as a floating-point number (leading white space allowed).
bool readsAsNumber(const std::string& text) {
    std::istringstream in(text);
    double value;
    in >> value;
    // Something must be read and nothing may follow: "3.5" passes, while "3 pies" and the empty
    // string do not.
    return !in.fail() && in.peek() == std::char_traits<char>::eof();
}
}  // namespace

void Localization::findLanguages() {
    std::vector<std::string> files;
    listFolder(appState().mediaDir, &files, nullptr, "trans-*.txt");
    for (const std::string& name : files) {
        // The code lies between the first dash and the next dot: "trans-de.txt" gives "de".
        const size_t dash = name.find('-');
        if (dash == std::string::npos) continue;
        const size_t dot = name.find('.', dash + 1);
        if (dot == std::string::npos) continue;
        const std::string code = name.substr(dash + 1, dot - dash - 1);
        languages_.push_back(code);
        logFormat("Available language %s", code.c_str());
    }
}

void Localization::setLanguage(const std::string& code) {
    if (std::find(languages_.begin(), languages_.end(), code) == languages_.end()) {
        logFormat("Warning: Trying to set unknown language %s", code.c_str());
        return;
    }
    current_ = code.substr(0, kMaxCodeLength);
    setResourceLanguage(current_);  // media sub-folders follow the language
}

// The language is chosen on the first call. If the system language is not in the list, setLanguage
// refuses it and the result is empty; loadDictionary then fails to find a file and turns to
// English.
std::string Localization::currentLanguage() {
    if (current_.empty()) {
        const std::string system = systemLanguage();
        setLanguage(system.empty() ? "en" : system);
    }
    return current_;
}

std::unique_ptr<std::istream> Localization::probe(const std::string& code) const {
    const std::string path = joinPath(appState().mediaDir, "trans-" + code + ".txt");
    auto file = std::make_unique<std::ifstream>(Platform::nativePath(path), std::ios::in | std::ios::binary);
    const bool opened = file->is_open();
    logFormat("Probing %s for language file %s", opened ? "succeeded" : "failed", path.c_str());
    if (!opened) return nullptr;
    return file;
}

void Localization::loadDictionary() {
    std::unique_ptr<std::istream> file = probe(currentLanguage());
    if (!file) {
        file = probe("en");
        setLanguage("en");
        if (!file) {
            logMessage("Error: No language file found!");
            return;
        }
    }
    readDictionary(*file);
}

bool Localization::switchLanguage(const std::string& code) {
    if (std::find(languages_.begin(), languages_.end(), code) == languages_.end()) {
        setLanguage(code);  // logs the warning
        return false;
    }
    // A listed code whose file cannot be opened (a name such as "trans-x.y.txt" lists "x") keeps
    // the language and texts in use rather than falling back to English behind the caller's back.
    std::unique_ptr<std::istream> file = probe(code.substr(0, kMaxCodeLength));
    // The file is opened before anything changes, so a failure leaves language and texts as they
    // were.
    if (!file) {
        logFormat("Warning: No language file for %s; keeping %s", code.c_str(), current_.c_str());
        return false;
    }
    setLanguage(code);
    // Emptied first, so that keys found only in the old language do not survive the switch.
    dictionary_.clear();
    readDictionary(*file);
    return true;
}

// An entry is a line "#####" followed by key, source, translation and "-----". Lines outside
// entries are skipped, and a key that appears twice keeps its last texts.
void Localization::readDictionary(std::istream& in) {
    std::string line;
    int number = 0;
    size_t entries = 0;
    while (readLine(in, line)) {
        ++number;
        if (line != kEntryStart) continue;
        std::string key, source, translation, closing;
        // The four lines of an entry are taken whatever they hold; missing ones stay empty.
        const int start = number;
        int read = 0;
        // Stops at the end of the input; the count of lines read keeps the line number right and
        // reveals an incomplete entry.
        for (std::string* part : {&key, &source, &translation, &closing}) {
            if (!readLine(in, *part)) break;
            ++read;
        }
        number += read;
        // A file that ends inside an entry was cut short: every text after it shows its key.
        if (read < 4 || (closing != "-----" && in.eof()))
            logFormat(
                "Error: The language file ends inside its entry \"%s\" (line %d, after %zu entries): it is cut "
                "short, the texts after it are missing",
                key.c_str(), start, entries);
        ++entries;
        replaceAll(source, "***** ", "");
        replaceAll(translation, "<br>", "\n");
        // An incomplete entry is stored too; with an empty translation its lookups give the key.
        DictionaryEntry& entry = dictionary_[key];
        entry.source = std::move(source);
        entry.translated = decodeUtf8(translation);
        entry.translatedUtf8 = sanitiseUtf8(translation);
    }
}

// The flag tells whether a translation was found; an entry with an empty one counts as missing.
std::pair<Ogre::UTFString, bool> Localization::translate(const std::string& key) const {
    const auto it = dictionary_.find(key);
    if (it != dictionary_.end() && !it->second.translatedUtf8.empty()) return {it->second.translated, true};
    return {decodeUtf8(key), false};
}

std::pair<std::string, bool> Localization::translateUtf8(const std::string& key) const {
    const auto it = dictionary_.find(key);
    if (it != dictionary_.end() && !it->second.translatedUtf8.empty()) return {it->second.translatedUtf8, true};
    return {sanitiseUtf8(key), false};
}

// Translates each part between separators and joins the results: "a.....<br>.....b" gives the text
// of a, a line break and the text of b.
std::string Localization::replaceMarkers(const std::string& text) const {
    if (text.empty() || text == " ") return {};
    // Numbers are never looked up but cut to a whole number: "12.5" becomes "12". One that does
    // not fit an int, or starts with a dot, becomes "0".
    if (readsAsNumber(text)) {
        std::istringstream in(text);
        int value = 0;
        if (!(in >> value)) value = 0;
        return std::to_string(value);
    }
    std::string result;
    const std::string separator = kSeparator;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        // For the last part end is npos, and substr then takes all that remains.
        const std::string segment = translateUtf8(text.substr(start, end - start)).first;
        result += segment == "<br>" ? "\n" : segment;
        if (end == std::string::npos) break;
        start = end + separator.size();
    }
    return result;
}

Localization& localization() {
    static Localization instance;
    return instance;
}

// Cuts the locale at its first separator: "de_DE.UTF-8" and "de-AT" both give "de". An empty
// result means no usable language, for which currentLanguage() takes "en".
std::string languageFromLocale(const std::string& locale) {
    const std::string language = locale.substr(0, locale.find_first_of("_.@-"));
    if (language.size() < 2 || language.size() > 3) return {};  // also "C" and "POSIX"
    std::string code;
    for (char c : language) {
        // The cast is needed because isalpha and tolower are undefined for negative char values.
        if (!std::isalpha(static_cast<unsigned char>(c))) return {};
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return code;
}

std::string systemLanguage() { return languageFromLocale(Platform::userLocaleName()); }

}  // namespace Zem
