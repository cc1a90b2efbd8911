// Fuzz target for the translation file reader: any bytes must read without a fault, and every
// text the dictionary hands out must be valid UTF-8 that agrees with its display string.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "localization/localization.h"
#include "localization/utf8.h"

namespace {
void check(bool condition) {
    if (!condition) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Zem::Localization l10n;
    std::istringstream in(bytes);
    l10n.readDictionary(in);

    for (const auto& [key, entry] : l10n.dictionary()) {
        check(entry.translatedUtf8 == Zem::sanitiseUtf8(entry.translatedUtf8));
        check(entry.translated.asUTF8() == entry.translatedUtf8);
        check(entry.translatedUtf8.find("<br>") == std::string::npos);
        const auto [text, found] = l10n.translateUtf8(key);
        check(found == !entry.translatedUtf8.empty());
        if (found) check(text == entry.translatedUtf8);
    }
    // The input itself as a text to translate and to replace markers in.
    const std::string replaced = l10n.replaceMarkers(bytes);
    check(replaced == Zem::sanitiseUtf8(replaced));
    check(l10n.translate(bytes).first.asUTF8() == l10n.translateUtf8(bytes).first);
    return 0;
}
