// The translation file format, lookups and marker replacement, on dictionaries read from text.
#include <gtest/gtest.h>

#include <sstream>

#include "localization/localization.h"
#include "localization/utf8.h"
#include "support/test_support.h"

using namespace Zem;

namespace {

// Parses the text through readDictionary, the same entry point the bundled files go through, so a
// case needs no file on disk.
Localization dictionaryOf(const std::string& file) {
    Localization l10n;
    std::istringstream in(file);
    l10n.readDictionary(in);
    return l10n;
}

struct LookupCase {
    const char* name;
    std::string file;
    std::string key;
    // Equals the key itself in the cases where found is false.
    std::string text;  // what translateUtf8 returns
    bool found;
};

// An entry is five lines: "#####", key, source, translation, closing line. Once it has begun, its
// lines are counted and not inspected: in "#####\n#####\n\nübersetzt\n#####" the second "#####" is
// the key, the blank line the source and the last "#####" the closing line.
TEST(TranslationFile, EntriesAreReadByTheFormat) {
    // Put before "#####", these bytes make the first line differ from the start mark, so the lines
    // up to the next "#####" are stray lines and the key "first" is never stored.
    const std::string bom = "\xEF\xBB\xBF";
    const LookupCase cases[] = {
        {"plain entry", "#####\ngreeting\nHello\nHallo\n-----\n", "greeting", "Hallo", true},
        {"missing key", "#####\ngreeting\nHello\nHallo\n-----\n", "farewell", "farewell", false},
        {"empty translation gives the key", "#####\nempty\nSomething\n\n-----\n", "empty", "empty", false},
        {"<br> becomes a line break", "#####\ntwo\nA B\nErste Zeile<br>Zweite Zeile\n-----\n", "two",
         "Erste Zeile\nZweite Zeile", true},
        {"blanks and CR around lines are removed", "  #####\r\n\t key \r\n src\r\n  Text mit Rand \t\r\n-----\r\n",
         "key", "Text mit Rand", true},
        {"the later of two keys wins", "#####\nk\na\nerste\n-----\n#####\nk\nb\nzweite\n-----\n", "k", "zweite", true},
        {"comments and stray lines outside entries are ignored",
         "# comment\nstray\n-----\n####\n#####\nk\ns\nt\n-----\nnoise\n", "k", "t", true},
        {"entry lines are taken unconditionally", "#####\n#####\n\nübersetzt\n#####\n", "#####", "übersetzt", true},
        {"the closing line may hold anything", "#####\na\ns\nA\n#####\n#####\nb\ns\nB\n-----\n", "b", "B", true},
        {"a byte-order mark hides the first entry", bom + "#####\nfirst\ns\nErster\n-----\n#####\nsecond\ns\nZweiter\n",
         "first", "first", false},
        {"entries after a hidden first one are read",
         bom + "#####\nfirst\ns\nErster\n-----\n#####\nsecond\ns\nZweiter\n", "second", "Zweiter", true},
        {"file ending before the closing line", "#####\nlast\nsource\nLetzter", "last", "Letzter", true},
        {"file ending before the translation", "#####\nlast\nsource", "last", "last", false},
        {"malformed UTF-8 becomes U+FFFD",
         "#####\nbad\ns\nA\xFF"
         "B\xE2\x82\n-----\n",
         "bad",
         "A\xEF\xBF\xBD"
         "B\xEF\xBF\xBD",
         true},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Localization l10n = dictionaryOf(c.file);
        const auto [text, found] = l10n.translateUtf8(c.key);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(found, c.found);
        // The display string holds the same text.
        const auto [display, displayFound] = l10n.translate(c.key);
        // translate gives an Ogre::UTFString; turning it back into UTF-8 lets both lookups be held
        // against the same expected text, malformed input included.
        EXPECT_EQ(display.asUTF8(), c.text);
        EXPECT_EQ(displayFound, c.found);
    }
}

// A file cut short says where: the entry it ends in. A whole file, or one whose last entry is
// whole, says nothing.
TEST(TranslationFile, AFileCutShortIsLogged) {
    const std::string whole = "#####\na\ns\nA\n-----\n#####\nb\ns\nB\n-----\n";
    const struct {
        std::string file;
        const char* logged;  // nullptr: nothing
    } cases[] = {
        {whole, nullptr},
        {whole.substr(0, whole.size() - 1), nullptr},  // the last line feed only
        {whole.substr(0, whole.size() - 3), "entry \"b\" (line 6, after 1 entries)"},
        {whole.substr(0, whole.find("\nB")), "entry \"b\" (line 6, after 1 entries)"},
        {"#####\nfirst", "entry \"first\" (line 1, after 0 entries)"},
    };
    for (const auto& c : cases) {
        // A new capture for each case, so that a message logged by an earlier file can't satisfy
        // or spoil the check of this one.
        ZemTest::LogCapture log;
        dictionaryOf(c.file);
        if (c.logged) {
            EXPECT_TRUE(log.containsText(std::string("Error: The language file ends inside its ") + c.logged))
                << c.file;
        } else {
            // Looks for the shorter common beginning of the message, so a report about any entry
            // fails the case.
            EXPECT_FALSE(log.containsText("Error: The language file ends")) << c.file;
        }
    }
}

// The blank is part of the marker: "One ***** two *****three" loses "***** " once and keeps
// "*****three", and four asterisks are plain text. The entry "cut" ends after its source line and
// is stored all the same.
TEST(TranslationFile, SourceTextLosesEveryMarkerOfFiveAsterisksAndABlank) {
    const Localization l10n = dictionaryOf(
        "#####\nlead\n***** Start of the line\nx\n-----\n"
        "#####\ninside\nOne ***** two *****three\nx\n-----\n"
        "#####\nshort\n**** four\nx\n-----\n"
        "#####\ncut\nsource only");
    const struct {
        const char* key;
        const char* source;
    } cases[] = {{"lead", "Start of the line"},
                 {"inside", "One two *****three"},
                 {"short", "**** four"},
                 {"cut", "source only"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // at() throws for a missing key, so the test ends here before the next line could do so.
        ASSERT_EQ(l10n.dictionary().count(c.key), 1u);
        EXPECT_EQ(l10n.dictionary().at(c.key).source, c.source);
    }
    // A file ending right after the entry start still yields an entry, with the empty key.
    EXPECT_EQ(dictionaryOf("#####").dictionary().count(""), 1u);
}

TEST(TranslationFile, TranslationIsDecodedIntoCodePoints) {
    const Localization l10n = dictionaryOf("#####\nclose\nClose\nSchließen \xF0\x9F\x8D\xB2\n-----\n");
    const Ogre::UTFString text = l10n.translate("close").first;
    // 11 characters; the bowl beyond the basic plane takes two UTF-16 units.
    ASSERT_EQ(text.length_Characters(), 11u);
    // "Schließen" has its ß at index 6, and the blank at 9 puts the bowl at 10. No character
    // before the bowl takes two units, so its index is the same counted in characters or in UTF-16
    // units.
    EXPECT_EQ(text.getChar(6), 0xDFu);
    EXPECT_EQ(text.getChar(10), 0x1F372u);
}

// One U+FFFD can stand for several bytes: E2 82 before "z" gives a single one and "z" survives. C0
// AF gives two, one for each byte, while E0 80 AF gives one for the whole sequence. ED A0 80 would
// be 0xD800 and F4 90 80 80 would be 0x110000, neither of which is a valid character.
TEST(Utf8, MalformedSequencesBecomeReplacementCharacters) {
    const std::string fffd = "\xEF\xBF\xBD";
    const struct {
        const char* name;
        std::string in, out;
    } cases[] = {
        {"valid text stays", "Grüße \xE2\x82\xAC", "Grüße \xE2\x82\xAC"},
        {"stray continuation byte", "a\x80z", "a" + fffd + "z"},
        {"truncated sequence before ASCII", "\xE2\x82z", fffd + "z"},
        {"truncated at the end", "z\xF0\x9F\x8D", "z" + fffd},
        {"overlong encoding", "\xC0\xAF", fffd + fffd},
        {"overlong three-byte encoding", "\xE0\x80\xAF", fffd},
        {"surrogate", "\xED\xA0\x80", fffd},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", fffd},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sanitiseUtf8(c.in), c.out);
        // Decoding has to repair the same way as sanitising, so both are compared with one
        // expected text.
        EXPECT_EQ(decodeUtf8(c.in).asUTF8(), c.out);
    }
}

// Each length's first and last code point; values with no UTF-8 form give U+FFFD.
TEST(Utf8, CodePointsEncodeAtEveryLengthBoundary) {
    // The zero code point needs the string constructor with a length, as a string made from the
    // literal "\0" would end at once and be empty. 0xD800 and 0xDFFF are the two ends of the
    // surrogate range, 0x110000 the first value past the last code point.
    const struct {
        uint32_t codePoint;
        std::string utf8;
    } cases[] = {
        {0x0, std::string(1, '\0')},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
        {0xD800, "\xEF\xBF\xBD"},
        {0xDFFF, "\xEF\xBF\xBD"},
        {0x110000, "\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codePoint);
        EXPECT_EQ(encodeUtf8(CodePoints(1, c.codePoint)), c.utf8);
    }
    // One character of each encoded length, from one to four bytes, goes to UTF-32 and back.
    const std::string text = "a\xC3\x9F\xE2\x82\xAC\xF0\x9F\x8D\xB2";
    EXPECT_EQ(encodeUtf8(decodeUtf8(text).asUTF32()), text);
}

// Each segment between runs of five full stops is handled alone: a number is cut to its integer,
// "<br>" gives a line feed, a known key its translation and the rest passes unchanged.
// "title..........title....." has ten stops in the middle, that is two separators around an empty
// segment, and empty segments add nothing: "TitelTitel".
TEST(ReplaceMarkers, NumbersBlanksAndSegments) {
    const Localization l10n = dictionaryOf(
        "#####\ntitle\nTitle\nTitel\n-----\n"
        "#####\nbody\nBody\nText<br>mehr\n-----\n"
        "#####\nblank\nx\n\n-----\n");
    // What counts as a number is decided on the whole segment, but its value is read from the
    // start: "1e3" is a number and gives 1, whereas "12abc" is none and is looked up as a key.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"", ""},
        {" ", ""},
        {"  ", "  "},  // two blanks are looked up and pass through
        {"007", "7"},
        {"3.9", "3"},
        {"-12", "-12"},
        {" 42", "42"},   // leading white space is allowed
        {"42 ", "42 "},  // trailing white space is not: looked up
        {"1e3", "1"},    // the integer is read from the start
        {".5", "0"},     // a number without an integer part at its start
        {"12abc", "12abc"},
        {"title", "Titel"},
        {"unknown", "unknown"},
        {"blank", "blank"},
        {"<br>", "\n"},
        {"title.....<br>.....body", "Titel\nText\nmehr"},
        {"title.....unknown", "Titelunknown"},
        {".....title", "Titel"},
        {"title..........title.....", "TitelTitel"},
        {"....title", "....title"},  // four full stops are no separator
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(l10n.replaceMarkers(c.in), c.out);
    }
}

// The code ends at the first "_", ".", "@" or "-" and is put in lower case, so "DE_de" gives "de"
// and "zh-Hant-TW" gives "zh". "C" and "POSIX" name no language and give an empty string, as do an
// empty first part and one with a digit, such as "d1".
TEST(Locale, LanguageIsThePartBeforeTerritoryScriptCodesetAndModifier) {
    const struct {
        const char* locale;
        const char* language;
    } cases[] = {
        {"de_DE.UTF-8", "de"},
        {"de", "de"},
        {"en_GB@euro", "en"},
        {"fr.UTF-8", "fr"},
        {"pt_BR", "pt"},
        {"DE_de", "de"},
        {"fil_PH", "fil"},
        {"C", ""},
        {"C.UTF-8", ""},
        {"POSIX", ""},
        {"", ""},
        {"_DE", ""},
        {"d1_DE", ""},
        // Windows locale names.
        {"de-DE", "de"},
        {"zh-Hant-TW", "zh"},
        {"es-419", "es"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(languageFromLocale(c.locale), c.language);
    }
}

}  // namespace
