#pragma once
// UTF-8 text to and from code points and the engine's display strings. The engine's own
// conversion throws on malformed input; these never do: every malformed sequence becomes U+FFFD.
#include <cstdint>
#include <string>

namespace Ogre {
class UTFString;  // the engine's display string
}

namespace Zem {

// Code points, held as the engine's display strings hold them.
using CodePoints = std::basic_string<uint32_t>;

// Decodes UTF-8; an invalid, overlong, truncated or surrogate sequence decodes to U+FFFD.
Ogre::UTFString decodeUtf8(const std::string& text);
// The same text with every malformed sequence replaced by U+FFFD (valid text is returned as is).
std::string sanitiseUtf8(const std::string& text);
// The code points as UTF-8; one that has no UTF-8 form (a surrogate, or beyond U+10FFFF) gives U+FFFD.
std::string encodeUtf8(const CodePoints& codePoints);

}  // namespace Zem
