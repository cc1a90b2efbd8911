#pragma once
// UTF-8 text to the engine's display strings. The engine's own conversion throws on malformed
// input; these never do: every malformed sequence becomes U+FFFD.
#include <OGRE/Overlay/OgreOverlayElement.h>

#include <string>

namespace Zem {

// Decodes UTF-8; an invalid, overlong, truncated or surrogate sequence decodes to U+FFFD.
Ogre::DisplayString decodeUtf8(const std::string& text);
// The same text with every malformed sequence replaced by U+FFFD (valid text is returned as is).
std::string sanitiseUtf8(const std::string& text);

}  // namespace Zem
