// The bundled translation files: every key exists in every language and has a text.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "localization/localization.h"

using namespace Zem;

namespace {

// Opens the file of the source tree in binary mode, so the parser gets its bytes unchanged. A file
// that can't be opened fails the test by its code, yet a Localization is still returned; the
// ASSERT macros can't be used here because they return void.
Localization readContentFile(const std::string& code) {
    std::ifstream in(std::string(ZEM_SOURCE_DIR) + "/content/media/trans-" + code + ".txt", std::ios::binary);
    EXPECT_TRUE(in.is_open()) << code;
    Localization l10n;
    l10n.readDictionary(in);
    return l10n;
}

std::set<std::string> keysOf(const Localization& l10n) {
    std::set<std::string> keys;
    for (const auto& entry : l10n.dictionary()) keys.insert(entry.first);
    return keys;
}

TEST(ContentTranslations, EnglishAndGermanHaveTheSameKeysAllTranslated) {
    const Localization en = readContentFile("en");
    const Localization de = readContentFile("de");
    // Two empty dictionaries have equal key sets and give the loop below nothing to check, so the
    // test must stop here.
    ASSERT_FALSE(en.dictionary().empty());
    EXPECT_EQ(keysOf(en), keysOf(de));
    for (const Localization* l10n : {&en, &de}) {
        for (const auto& [key, entry] : l10n->dictionary()) {
            EXPECT_TRUE(l10n->translateUtf8(key).second) << key;
            EXPECT_FALSE(entry.source.empty()) << key;
        }
    }
    EXPECT_EQ(de.translateUtf8("start.play").first, "Spielen");
    // Single full stops belong to the keys; only the runs of five split the string, into title,
    // line break and text.
    EXPECT_EQ(
        de.replaceMarkers("dialog.quit.title.....<br>.....dialog.quit.text"),
        "Spiel beenden?\nMöchtest du das Restaurant für heute wirklich schließen?\nDein Fortschritt bleibt erhalten.");
}

}  // namespace
