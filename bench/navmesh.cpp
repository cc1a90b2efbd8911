// Path search across square grid graphs (8-connected, unit spacing) from one corner to the
// opposite one, with the heap-ordered open set and with the plain scan of the open set.
#include <benchmark/benchmark.h>

#include "navigation/nav_mesh.h"

namespace {

Zem::NavMesh grid(int side) {
    Zem::NavMesh mesh;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) mesh.addNode(static_cast<float>(x), static_cast<float>(y), 0, 0);
    const int steps[4][2] = {{1, 0}, {0, 1}, {1, 1}, {-1, 1}};  // the other four directions are these reversed
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            for (const auto& s : steps) {
                const int nx = x + s[0], ny = y + s[1];
                if (nx >= 0 && nx < side && ny < side) mesh.addEdge(y * side + x, ny * side + nx);
            }
    return mesh;
}

template <bool Scan>
void findPathAcrossGrid(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    Zem::NavMesh mesh = grid(side);
    const int goal = side * side - 1;
    for (auto _ : state) {
        const bool found = Scan ? mesh.findPathByScan(0, goal) : mesh.findPath(0, goal);
        benchmark::DoNotOptimize(found);
        if (!found) state.SkipWithError("no path");
    }
    state.counters["waypoints"] = static_cast<double>(mesh.path().size());
}

}  // namespace

BENCHMARK_TEMPLATE(findPathAcrossGrid, false)->Name("FindPath/heap")->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(findPathAcrossGrid, true)->Name("FindPath/scan")->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);
