// Building a layer's GUI: a layer overlay filled with N panels in one go (as a screen script
// builds its buttons and tiles), numbered into drawing order as the next frame does, and
// destroyed with its layer. Time per panel should not grow with N.
#include <benchmark/benchmark.h>

#include "screens/gui_elements.h"
#include "sprite_bench_engine.h"

namespace {

void BuildPanels(benchmark::State& state) {
    ZemBench::SpriteBenchEngine& engine = ZemBench::spriteBenchEngine();
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const int n = Zem::createLayerOverlay();
        for (int i = 0; i < count; ++i) Zem::createPanel(n, engine.material(), -1);
        Zem::numberNewElements();
        Zem::destroyLayerOverlay(n);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BuildPanels)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace
