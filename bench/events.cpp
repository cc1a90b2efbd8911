// Event delivery on the bus to 1, 10 and 100 handlers, and a Lua handler reached through a
// layer's dispatch against a bare lua_pcall of the same function in the same state.
#define ZEM_COUNT_ALLOCATIONS
#include "alloc_counter.h"

#include <benchmark/benchmark.h>

#include <OGRE/OgreDefaultHardwareBufferManager.h>
#include <OGRE/OgreRoot.h>
#include <OGRE/Overlay/OgreOverlaySystem.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "base/log.h"
#include "screens/layer.h"
#include "screens/screen_events.h"
#include "script/event_manager.h"
#include "script/lua_host.h"

namespace {

// Tallies deliveries in a plain field, so the handler costs next to nothing and the timing is
// mostly the bus's own work.
struct Counter : Zem::IEventHandler {
    long seen = 0;
    bool onEvent(int32_t, void*) override {
        ++seen;
        return false;
    }
};

// Times one send to N handlers, N coming from the Arg values. Registration happens before the
// loop, so neither its time nor its allocations are counted.
void EventDelivery(benchmark::State& state) {
    Zem::EventManager bus;
    // Sized once and never resized: the bus is given the address of each element, and growth would
    // move them.
    std::vector<Counter> handlers(static_cast<size_t>(state.range(0)));
    for (Counter& h : handlers) Zem::addEventHandler(-8, &h);
    int payload = 0;
    const size_t before = ZemBench::allocations();
    for (auto _ : state) benchmark::DoNotOptimize(Zem::sendEvent(-8, &payload));
    state.counters["allocs_per_send"] =
        benchmark::Counter(static_cast<double>(ZemBench::allocations() - before), benchmark::Counter::kAvgIterations);
    // One send per iteration means the first handler must have seen exactly that many events.
    if (handlers.front().seen != static_cast<long>(state.iterations())) state.SkipWithError("handler missed events");
    // The handlers are destroyed before the bus, which was declared earlier, so they are taken off
    // it first.
    for (Counter& h : handlers) Zem::removeEventHandler(-8, &h);
}
BENCHMARK(EventDelivery)->Arg(1)->Arg(10)->Arg(100);

// A layer needs the overlay system (its GUI elements); no window or render system is made, the
// overlays' buffers live in memory.
struct LayerBench {
    LayerBench() {
        Zem::startLogging((dir / "bench.log").string());
        root = std::make_unique<Ogre::Root>("", "", "");
        buffers = std::make_unique<Ogre::DefaultHardwareBufferManager>();
        overlays = std::make_unique<Ogre::OverlaySystem>();
        bus = std::make_unique<Zem::EventManager>();
        // The temporary stream is closed at the end of this statement, so the whole script is on
        // disk before load opens it.
        std::ofstream(dir / "bench.lua") << "count = 0\n"
                                            "function onFrame(id, time, delta) count = count + 1 end\n"
                                            "gui.attachHandler(-1, gui.EVENT_TYPE_FRAME_ENTER, onFrame)\n";
        loaded = layer.load(0, 0, (dir / "bench.lua").string());
    }
    // Members are destroyed in reverse order, which would take the layer down before the bus;
    // resetting here makes the bus go first.
    ~LayerBench() { bus.reset(); }
    // The process id in the name keeps benchmark processes running at the same time out of each
    // other's script and log.
    static std::filesystem::path makeDir() {
        auto d = std::filesystem::temp_directory_path() / ("zem-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }
    std::filesystem::path dir = makeDir();
    std::unique_ptr<Ogre::Root> root;
    std::unique_ptr<Ogre::DefaultHardwareBufferManager> buffers;
    std::unique_ptr<Ogre::OverlaySystem> overlays;
    std::unique_ptr<Zem::EventManager> bus;
    Zem::Layer layer;
    bool loaded = false;
};

// Built on first use and shared by both Lua benchmarks, so they call the same function in the same
// Lua state.
LayerBench& layerBench() {
    static LayerBench bench;
    return bench;
}

void LuaHandler_LayerDispatch(benchmark::State& state) {
    LayerBench& b = layerBench();
    if (!b.loaded) return state.SkipWithError("the layer did not load");
    Zem::FrameEventData frame{1.0f, 1.0f / 60};
    const size_t before = ZemBench::allocations();
    for (auto _ : state) b.layer.onEvent(Zem::EVENT_TYPE_FRAME_ENTER, &frame);
    state.counters["allocs_per_call"] =
        benchmark::Counter(static_cast<double>(ZemBench::allocations() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(LuaHandler_LayerDispatch);

void LuaHandler_BarePcall(benchmark::State& state) {
    LayerBench& b = layerBench();
    if (!b.loaded) return state.SkipWithError("the layer did not load");
    lua_State* L = b.layer.luaState();
    lua_getglobal(L, "onFrame");
    // luaL_ref pops the function and keeps it in the registry, so the loop fetches it by integer
    // instead of looking up a global name.
    const int function = luaL_ref(L, LUA_REGISTRYINDEX);
    for (auto _ : state) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, function);
        lua_pushinteger(L, -1);
        lua_pushnumber(L, 1.0);
        lua_pushnumber(L, 1.0 / 60);
        // The call pops the function and its three arguments and leaves no results, so the stack
        // is level after each iteration; a failure leaves one message, popped after it is read.
        if (lua_pcall(L, 3, 0, 0) != 0) {
            state.SkipWithError(lua_tostring(L, -1));
            lua_pop(L, 1);
            break;
        }
    }
    // The state outlives this benchmark, which may run several times, so the registry slot is
    // given back.
    luaL_unref(L, LUA_REGISTRYINDEX, function);
}
BENCHMARK(LuaHandler_BarePcall);

}  // namespace
