#pragma once
// The `gui` script library: registered in every layer's Lua state with the layer as upvalue.

namespace Zem {

struct LibraryDescriptor;

extern const LibraryDescriptor guiLibrary;

}  // namespace Zem
