#include "localization/utf8.h"

#include <OGRE/Overlay/OgreUTFString.h>

namespace Zem {
namespace {
constexpr uint32_t kReplacement = 0xFFFD;

// A Unicode scalar value: at most U+10FFFF and no surrogate.
bool isCodePoint(uint32_t value) { return value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF); }

// Decodes the sequence at text[pos]; advances pos past it (one byte for a malformed lead byte,
// up to the first byte that does not continue a truncated sequence).
uint32_t nextCodePoint(const std::string& text, size_t& pos) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos++);
    if (lead < 0x80) return lead;
    size_t length;
    uint32_t value, minimum;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 1, value = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 2, value = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 3, value = lead & 0x07, minimum = 0x10000;
    } else {
        return kReplacement;
    }
    for (size_t i = 0; i < length; ++i) {
        if (pos >= text.size() || (byte(pos) & 0xC0) != 0x80) return kReplacement;
        value = (value << 6) | (byte(pos++) & 0x3F);
    }
    if (value < minimum || !isCodePoint(value)) return kReplacement;
    return value;
}

void appendUtf8(std::string& out, uint32_t cp) {
    if (!isCodePoint(cp)) cp = kReplacement;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}
}  // namespace

Ogre::UTFString decodeUtf8(const std::string& text) {
    Ogre::UTFString result;
    result.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        result.push_back(static_cast<Ogre::UTFString::unicode_char>(nextCodePoint(text, pos)));
    }
    return result;
}

std::string sanitiseUtf8(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) appendUtf8(result, nextCodePoint(text, pos));
    return result;
}

std::string encodeUtf8(const CodePoints& codePoints) {
    std::string result;
    result.reserve(codePoints.size());
    for (const uint32_t cp : codePoints) appendUtf8(result, cp);
    return result;
}

}  // namespace Zem
