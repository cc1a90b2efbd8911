#pragma once
// The `navmesh` script library: one navigation graph per process, shared by every Lua state.

namespace Zem {

struct LibraryDescriptor;

class NavMesh;

extern const LibraryDescriptor navmeshLibrary;

// The graph the scripts work on; none until navmesh.create.
NavMesh* currentNavMesh();
// Deletes the graph (as navmesh.delete does).
void deleteNavMesh();

}  // namespace Zem
