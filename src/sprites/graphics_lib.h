#pragma once
// The `graphics` script library: material and texture sizes, materials made from a texture,
// text measurement in a font, and loading materials ahead of use.

namespace Zem {

struct LibraryDescriptor;

extern const LibraryDescriptor graphicsLibrary;

}  // namespace Zem
