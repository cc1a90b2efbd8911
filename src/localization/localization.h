#pragma once
// The translation dictionary and the language of this run. The language is chosen at start-up
// (startLocalization) from the translation files "trans-<code>.txt" in the media folder; scripts
// may switch it later (switchLanguage). Main thread only.
#include <OGRE/Overlay/OgreUTFString.h>

#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Zem {

struct DictionaryEntry {
    std::string source;          // untranslated text, UTF-8, without "***** "
    Ogre::UTFString translated;  // the engine's display string; "<br>" already turned into line breaks
    std::string translatedUtf8;  // the same text as UTF-8 (malformed bytes replaced), for scripts
};

class Localization {
public:
    static constexpr size_t kMaxCodeLength = 20;

    // Lists "trans-*.txt" in the media folder (appState().mediaDir) and keeps the codes;
    // logs "Available language %s" for each.
    void findLanguages();
    // Only a code from the available list is taken (cut to 20 characters); any other is logged
    // as a warning and leaves the current language as it was.
    void setLanguage(const std::string& code);
    // When no language is set yet, first tries the user's system language ("en" without one).
    // Can still be empty when that code has no translation file.
    std::string currentLanguage();
    const std::vector<std::string>& languages() const { return languages_; }

    // Opens the translation file of a code; nullptr when it cannot be opened. Logs the attempt.
    std::unique_ptr<std::istream> probe(const std::string& code) const;
    // Reads the current language's file, else the English one (which then becomes current).
    void loadDictionary();
    // While the game runs: makes an available code the language and reads its dictionary afresh
    // (no text of the old language stays). An unknown code is logged and changes nothing.
    bool switchLanguage(const std::string& code);
    // Adds the entries of one translation file; a later key replaces an earlier one.
    void readDictionary(std::istream& in);

    // {translation, true}, or {key, false} for a missing key or an empty translation.
    std::pair<Ogre::UTFString, bool> translate(const std::string& key) const;
    std::pair<std::string, bool> translateUtf8(const std::string& key) const;
    // "" and " " give ""; a number gives its integer part ("007" gives "7"); any other text is
    // split at "....." and each piece translated ("<br>" standing alone gives a line break).
    std::string replaceMarkers(const std::string& text) const;

    const std::map<std::string, DictionaryEntry>& dictionary() const { return dictionary_; }

private:
    std::vector<std::string> languages_;
    std::string current_;
    std::map<std::string, DictionaryEntry> dictionary_;
};

// The process-wide dictionary.
Localization& localization();

// The language part of a locale name ("de_DE.UTF-8" and "de-DE" give "de"); "" for "C", "POSIX"
// and names that do not start with a language.
std::string languageFromLocale(const std::string& locale);
// The language of the user's locale (LC_ALL, LC_MESSAGES, LANG; on Windows the user default
// locale); "" without one.
std::string systemLanguage();

// Start-up: the available languages, the language asked for (option "lang", else the cloud user
// file "language.dat"), the dictionary; then media folders follow the current language.
void startLocalization();

}  // namespace Zem
