// Choosing the language at start-up: translation files in a media folder, the "lang" option, the
// cloud file "language.dat" and the user's locale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "base/app_state.h"
#include "base/command_line.h"
#include "base/resources.h"
#include "localization/localization.h"
#include "platform/store_client.h"
#include "support/test_support.h"

using namespace Zem;

namespace {

// In order of precedence. saved_, the arguments of setLocale and StartCase::locale match this
// array by index, so a change of order must be made in all of them.
const char* const kLocaleVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};

// Used both to write the files and to state the expected text. Each code gets its own greeting, so
// the text found tells which file was loaded.
std::string greetingIn(const std::string& code) {
    if (code == "de") return "Hallo";
    if (code == "en") return "Hello";
    return "Hello in " + code;
}

// A media folder with translation files, a cloud folder, the locale variables and the command line
// for one start; everything is put back afterwards.
class LanguageChoice : public ::testing::Test {
protected:
    // Saves the process-wide state before changing it. cloud_ is built from a path in dir_, which
    // works because dir_ is declared first and members are initialised in order of declaration.
    LanguageChoice() : cloud_(dir_.file("cloud")) {
        for (const char* name : kLocaleVariables) {
            const char* value = std::getenv(name);
            // Copied into a string, since the pointer from getenv may become invalid once
            // setLocale changes the variable. nullopt keeps "unset" apart from "set but empty".
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
        savedMedia_ = appState().mediaDir;
        appState().mediaDir = dir_.file("media");
        localization() = Localization();
    }
    // Runs after a failed ASSERT too, so the environment, command line and languages of one test
    // don't reach the next test in the same process.
    ~LanguageChoice() override {
        for (size_t i = 0; i < saved_.size(); ++i) {
            if (saved_[i]) {
                setenv(kLocaleVariables[i], saved_[i]->c_str(), 1);
            } else {
                unsetenv(kLocaleVariables[i]);
            }
        }
        appState().mediaDir = savedMedia_;
        setCommandLineText("");
        setResourceLanguage("");
        localization() = Localization();
    }

    // Writes a file with the single key "greeting". It has to be there before startLocalization or
    // findLanguages looks for languages.
    void addLanguage(const std::string& code) {
        ZemTest::writeFile(dir_.file("media/trans-" + code + ".txt"),
                           "#####\ngreeting\nHello\n" + greetingIn(code) + "\n-----\n");
    }
    // nullptr removes the variable, so that the locale of the machine running the tests has no say
    // in the result.
    void setLocale(const char* lcAll, const char* lcMessages, const char* lang) {
        const char* values[] = {lcAll, lcMessages, lang};
        for (size_t i = 0; i < 3; ++i) {
            if (values[i]) {
                setenv(kLocaleVariables[i], values[i], 1);
            } else {
                unsetenv(kLocaleVariables[i]);
            }
        }
    }
    // Built on the same folder the constructor gives to mediaDir, so the result can be compared
    // with the paths in the log.
    std::string mediaFile(const std::string& name) const { return dir_.file("media") + "/" + name; }

    ZemTest::TempDir dir_;
    Platform::StoreClient cloud_;
    ZemTest::LogCapture log_;

private:
    std::vector<std::optional<std::string>> saved_;
    std::string savedMedia_;
};

// Takes a copy and sorts it, so the checks don't depend on the order in which the languages were
// found.
std::vector<std::string> sorted(std::vector<std::string> codes) {
    std::sort(codes.begin(), codes.end());
    return codes;
}

struct StartCase {
    const char* name;
    const char* option;     // the command line after the program name
    const char* cloudFile;  // content of "language.dat"; nullptr: no such file
    const char* locale[3];  // LC_ALL, LC_MESSAGES, LANG; nullptr: unset
    std::string language;
    // Codes that must each be warned about; further warnings would not fail the case.
    std::vector<std::string> warnedCodes;
};

// A choice without a translation file is warned about and the next source is asked, with English
// last: "--lang=fr" under ja_JP warns about fr, then ja, and ends with "en". LC_ALL=C counts as an
// answer without a language, so LANG=de_DE.UTF-8 is not asked and English is used.
TEST_F(LanguageChoice, OptionCloudFileAndLocaleDecideInThatOrder) {
    addLanguage("en");
    addLanguage("de");
    const StartCase cases[] = {
        {"German locale, nothing asked", "", nullptr, {nullptr, nullptr, "de_DE.UTF-8"}, "de", {}},
        {"option without file: the locale", "--lang=fr", nullptr, {nullptr, nullptr, "de_DE.UTF-8"}, "de", {"fr"}},
        {"option and locale without file: English",
         "--lang=fr",
         nullptr,
         {nullptr, nullptr, "ja_JP.UTF-8"},
         "en",
         {"fr", "ja"}},
        {"option before cloud file and locale", "--lang=en", "de", {nullptr, nullptr, "de_DE.UTF-8"}, "en", {}},
        {"cloud file without option", "", "de", {nullptr, nullptr, "en_US.UTF-8"}, "de", {}},
        {"cloud file ending in a line feed", "", "de\n", {nullptr, nullptr, "en_US.UTF-8"}, "de", {}},
        {"empty option: the cloud file", "--lang=", "de", {nullptr, nullptr, "en_US.UTF-8"}, "de", {}},
        {"cloud file without translation file", "", "fr", {nullptr, nullptr, "de_AT.UTF-8"}, "de", {"fr"}},
        {"empty cloud file: the locale", "", "", {nullptr, nullptr, "de_DE.UTF-8"}, "de", {}},
        {"LC_ALL=C means no language", "", nullptr, {"C", nullptr, "de_DE.UTF-8"}, "en", {}},
        {"LC_MESSAGES before LANG", "", nullptr, {nullptr, "de_CH.UTF-8", "en_US.UTF-8"}, "de", {}},
        {"no locale at all", "", nullptr, {nullptr, nullptr, nullptr}, "en", {}},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        // One fixture serves all cases, so the languages and log of the previous case must go
        // first; the count of one probe below depends on it.
        localization() = Localization();
        log_.clear();
        setCommandLineText(std::string("gravelight ") + c.option);
        if (c.cloudFile) {
            // Stores the characters without the terminating zero. An empty text still makes a
            // file, a different case from the missing file of the other branch.
            cloud_.remoteStorage()->fileWrite("language.dat", c.cloudFile, static_cast<int32_t>(strlen(c.cloudFile)));
        } else {
            // Removes what an earlier case may have stored.
            cloud_.remoteStorage()->fileDelete("language.dat");
        }
        setLocale(c.locale[0], c.locale[1], c.locale[2]);

        // Option, cloud file and locale must all be in place by now, as this call makes the choice
        // from them.
        startLocalization();

        EXPECT_EQ(localization().currentLanguage(), c.language);
        EXPECT_EQ(sorted(localization().languages()), (std::vector<std::string>{"de", "en"}));
        EXPECT_TRUE(log_.contains("Available language de"));
        EXPECT_TRUE(log_.contains("Available language en"));
        for (const std::string& code : c.warnedCodes) {
            EXPECT_TRUE(log_.contains("Warning: Trying to set unknown language " + code)) << code;
        }
        // Exactly once: the chosen file must not be probed successfully a second time in one
        // start.
        EXPECT_EQ(log_.count("Probing succeeded for language file " + mediaFile("trans-" + c.language + ".txt")), 1u);
        EXPECT_EQ(localization().translateUtf8("greeting"), std::make_pair(greetingIn(c.language), true));
        EXPECT_EQ(resourceLanguage(), c.language);  // media sub-folders follow the language
    }
}

// Only English is the last resort: the German file exists but isn't taken in its place. Lookups
// then give back the key with false.
TEST_F(LanguageChoice, WithoutAnEnglishFileTheDictionaryStaysEmpty) {
    addLanguage("de");
    setLocale(nullptr, nullptr, "ja_JP.UTF-8");
    startLocalization();
    EXPECT_TRUE(log_.contains("Warning: Trying to set unknown language ja"));
    EXPECT_TRUE(log_.contains("Probing failed for language file " + mediaFile("trans-en.txt")));
    EXPECT_TRUE(log_.contains("Error: No language file found!"));
    EXPECT_TRUE(localization().dictionary().empty());
    EXPECT_EQ(localization().translateUtf8("greeting"), std::make_pair(std::string("greeting"), false));
    EXPECT_EQ(localization().currentLanguage(), "");
}

// Of the 26 letters the first 20, "a" to "t", remain. A file for the full code exists, so without
// the cut the option would succeed and the language would not be "en".
TEST_F(LanguageChoice, LongCodeIsCutToTwentyCharacters) {
    const std::string longCode = "abcdefghijklmnopqrstuvwxyz";
    addLanguage("en");
    addLanguage(longCode);
    setCommandLineText("gravelight --lang=" + longCode);
    startLocalization();
    // The cut code names no file, so English is used.
    EXPECT_TRUE(log_.contains("Probing failed for language file " + mediaFile("trans-abcdefghijklmnopqrst.txt")));
    EXPECT_EQ(localization().currentLanguage(), "en");
}

TEST_F(LanguageChoice, CodesComeFromTranslationFileNames) {
    // Empty files will do, as only names count here. The code may itself contain a hyphen
    // ("pt-br"), but the name must begin with "trans-" and end in ".txt", which rules out
    // "trans-de.txt.bak" and "trans-fr".
    for (const char* name : {"trans-en.txt", "trans-pt-br.txt", "readme.txt", "trans-de.txt.bak", "trans-fr"}) {
        ZemTest::writeFile(mediaFile(name), "");
    }
    ZemTest::writeFile(mediaFile("trans-it.txt/inside"), "");  // a folder, not a file
    localization().findLanguages();
    EXPECT_EQ(sorted(localization().languages()), (std::vector<std::string>{"en", "pt-br"}));
    EXPECT_TRUE(log_.contains("Available language pt-br"));
}

// Switching while running: a code listed by a file name that is not "trans-<code>.txt" cannot be
// loaded, so the switch fails and the language and texts in use stay.
TEST_F(LanguageChoice, SwitchToAListedCodeWithoutItsFileFailsAndKeepsTheLanguage) {
    addLanguage("en");
    addLanguage("de");
    // Listed as "x", the part before the first full stop, while loading "x" looks for trans-x.txt,
    // which doesn't exist.
    ZemTest::writeFile(mediaFile("trans-x.y.txt"), "#####\ngreeting\nHello\nHi from x.y\n-----\n");
    setCommandLineText("gravelight --lang=de");
    startLocalization();
    ASSERT_EQ(localization().currentLanguage(), "de");
    // Makes sure the switch below fails for want of the file and not because the code is unknown.
    ASSERT_TRUE(log_.contains("Available language x"));

    EXPECT_FALSE(localization().switchLanguage("x"));
    EXPECT_TRUE(log_.contains("Probing failed for language file " + mediaFile("trans-x.txt")));
    EXPECT_EQ(localization().currentLanguage(), "de");
    EXPECT_EQ(localization().translateUtf8("greeting"), std::make_pair(std::string("Hallo"), true));

    // The media sub-folders must stay with the texts in use when a switch fails.
    EXPECT_EQ(resourceLanguage(), "de");

    // The failed attempt must leave a later switch to a complete language possible.
    EXPECT_TRUE(localization().switchLanguage("en"));
    EXPECT_EQ(localization().currentLanguage(), "en");
    EXPECT_EQ(resourceLanguage(), "en");  // media sub-folders follow the switch
    EXPECT_EQ(localization().translateUtf8("greeting"), std::make_pair(std::string("Hello"), true));
}

}  // namespace
