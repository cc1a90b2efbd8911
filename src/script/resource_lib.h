#pragma once
// The `resource` script library: media folders as resource groups, loading and unloading groups.

namespace Zem {

struct LibraryDescriptor;

extern const LibraryDescriptor resourceLibrary;

}  // namespace Zem
