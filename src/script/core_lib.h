#pragma once
// The `core` script library, received by every Lua state: log and trace channels, time, 32-bit bit
// operations, tokens, include, sendEvent, user files, translations, openURL, the build number.
#include <cstdint>

namespace Zem {

struct LibraryDescriptor;

extern const LibraryDescriptor coreLibrary;

// The process-wide token counter behind core.getToken: never yields 0.
uint32_t nextToken();
void setTokenCounter(uint32_t value);

}  // namespace Zem
