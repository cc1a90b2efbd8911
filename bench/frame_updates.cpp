// Per-frame updates without rendering: the level with 1000 customers, 200 tables and 20 queues,
// the sprite manager with 5000 moving, turning, animated sprites (placed and batched; the frame
// is never drawn), and a script moving and turning 5000 sprites, each one Lua table, through
// sprite.move and sprite.rotate (time per sprite: one move and one rotate).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "game/game.h"
#include "game/game_events.h"
#include "game/level.h"
#include "script/event_manager.h"
#include "script/lua_host.h"
#include "sprite_bench_engine.h"
#include "sprites/sprite_lib.h"
#include "sprites/sprite_manager.h"

namespace {

// Builds a fixed crowd outside the timed loop, then times only the clock step and the rules
// update.
void LevelUpdate(benchmark::State& state) {
    Zem::EventManager bus;
    float now = 0;
    {
        // The clock captures now by reference, so raising it in the loop is what moves the game's
        // time.
        Zem::Game game([&] { return now; });
        // Patience that never runs out and meals that never end keep the crowd the same size.
        game.addCustomerTemplate("guest", "", "", {1e6f, 1e6f, 1e6f, 1e6f, 1e6f, 100, 1e6f, 1e6f});
        Zem::Level* level = game.initGame("bench", "", 0, 0, 0, 1e9);
        Zem::GameStateRecord running{"", Zem::GAME_STATE_LEVEL};
        Zem::sendEvent(Zem::EVENT_TYPE_GAME_STATE, &running);
        for (int q = 1; q <= 20; ++q) level->createQueue(q);
        for (int t = 1; t <= 200; ++t) level->createDinerTable(t, 4, 0, "", 1.0f);
        // One id runs through all three loops: 1 to 400 are seated, 401 to 800 queue and 801 to
        // 1000 come later. Table t gets ids 2t - 1 and 2t.
        int id = 1;
        for (int t = 1; t <= 200; ++t)  // 400 seated, two to a table
            for (int k = 0; k < 2; ++k) level->createCustomer(id++, "guest", 1, 0, -1, t);
        for (int q = 1; q <= 20; ++q)  // 400 waiting, 20 in each queue
            for (int k = 0; k < 20; ++k) level->createCustomer(id++, "guest", 1, 0, q, -1);
        // The remainder spreads these over queues 1 to 20, ten to each: id 801 goes to queue 2 and
        // id 820 to queue 1.
        for (; id <= 1000; ++id) level->createCustomer(id, "guest", 1, 1000000, 1 + id % 20, -1);  // 200 still to come
        for (auto _ : state) {
            // The clock moves by the same step that update receives, so the two stay in agreement.
            now += 1.0f / 60;
            level->rules().update(1.0f / 60);
        }
        state.counters["customers"] = static_cast<double>(level->state().customers.size());
        state.counters["tables"] = static_cast<double>(level->state().tables.size());
    }
}
BENCHMARK(LevelUpdate)->Unit(benchmark::kMicrosecond);

// Moves and turns each sprite, then updates the manager once per iteration; the setters are part
// of the measured time.
void SpriteManagerUpdate(benchmark::State& state) {
    // Comes before the manager because the frames below name the engine's material.
    ZemBench::SpriteBenchEngine& engine = ZemBench::spriteBenchEngine();
    float now = 0;
    Zem::SpriteManager manager;
    manager.setTimeSource([&] { return now; });
    Zem::Sprite* templ = manager.createSprite();
    const int phase = templ->addPhase("spin", 10, Zem::Sprite::CYCLE, nullptr, 1, 1);
    // Walks the 256 x 256 sheet as a 4 x 4 grid of 64-pixel cells, row by row: frame 6 starts at
    // (128, 64).
    for (int f = 0; f < 16; ++f)
        templ->addFrame(phase, engine.material().c_str(), (f % 4) * 64.0f, (f / 4) * 64.0f, 64, 64, 32, 32, false,
                        false);
    const int count = static_cast<int>(state.range(0));
    std::vector<Zem::Sprite*> sprites;
    for (int i = 0; i < count; ++i) {
        Zem::Sprite* s = templ->clone();
        manager.registerSprite(s);
        // Scales cycle through 0.25, 0.5, 0.75 and 1 with the index.
        s->setScale(0.25f + (i % 4) * 0.25f);
        s->show(true);
        sprites.push_back(s);
    }
    // The template is needed only for cloning; deleted here, it adds nothing to the timed updates.
    manager.deleteSprite(templ);
    long frame = 0;
    for (auto _ : state) {
        now += 1.0f / 60;
        ++frame;
        for (int i = 0; i < count; ++i) {
            // Mixing index and frame gives sprites different places that change each frame, and
            // fmod wraps them into range. Sprite 100 in frame 50 has t = 150: x is 1050 - 1024 =
            // 26, y is 450, z is 0.15.
            const float t = static_cast<float>(i + frame);
            sprites[static_cast<size_t>(i)]->setPosition(std::fmod(t * 7.0f, 1024), std::fmod(t * 3.0f, 768),
                                                         std::fmod(t * 0.001f, 1.0f));
            sprites[static_cast<size_t>(i)]->setRotation(t * 0.01f);
        }
        manager.update();
    }
    state.counters["draw_calls"] = static_cast<double>(manager.batchCount());
}
BENCHMARK(SpriteManagerUpdate)->Arg(5000)->Unit(benchmark::kMicrosecond);

// Loading the script creates the sprites and defines the global step, which advances them by dt
// and reverses a speed once its coordinate leaves the range. At dt = 1/60 and vx = 30 a sprite
// moves half a unit per step. The two sprite calls in step must keep their exact text, because
// SpriteScriptLoop cuts them out by searching for it.
constexpr const char* kMoveScript = R"(
local W, H = 1024, 768
objects = {}
for i = 1, 5000 do
    local id = sprite.create()
    objects[i] = {id = id, x = i % W, y = i % H, z = 0.5, r = 0, vx = 30, vy = -20, vz = 0.01, vr = 1}
end
function step(dt)
    for i = 1, #objects do
        local s = objects[i]
        s.x, s.y, s.z, s.r = s.x + s.vx * dt, s.y + s.vy * dt, s.z + s.vz * dt, s.r + s.vr * dt
        if s.x < 0 or s.x > W then s.vx = -s.vx end
        if s.y < 0 or s.y > H then s.vy = -s.vy end
        if s.z < 0 or s.z > 1 then s.vz = -s.vz end
        sprite.move(s.id, s.x, s.y, s.z)
        sprite.rotate(s.id, s.r)
    end
end
)";

// The same loop with or without the two library calls, to separate their cost from the script's.
template <bool Calls>
void SpriteScriptLoop(benchmark::State& state) {
    // Called only to make sure the engine exists before any sprite is created.
    ZemBench::spriteBenchEngine();
    Zem::SpriteManager manager;
    // The library reaches the manager through this slot, so both are declared before the Lua state
    // and outlive it; each way out closes the state first.
    Zem::OwnerSlot<Zem::SpriteManager> owner{&manager};
    lua_State* L = Zem::createLuaState({{&Zem::spriteLibrary, &owner}});
    std::string script = kMoveScript;
    if (!Calls) {
        // A text that is not found would make erase throw std::out_of_range, so a changed script
        // cannot quietly be timed with its calls still in.
        for (const char* call : {"sprite.move(s.id, s.x, s.y, s.z)", "sprite.rotate(s.id, s.r)"})
            script.erase(script.find(call), std::string(call).size());
    }
    if (luaL_dostring(L, script.c_str()) != 0) {
        // The message belongs to the Lua state, so it is handed over before the state is closed.
        state.SkipWithError(lua_tostring(L, -1));
        lua_close(L);
        return;
    }
    for (auto _ : state) {
        lua_getglobal(L, "step");
        lua_pushnumber(L, 1.0 / 60);
        if (lua_pcall(L, 1, 0, 0) != 0) {
            state.SkipWithError(lua_tostring(L, -1));
            break;
        }
    }
    // Must match the 5000 objects the script makes; it turns the time per step into a rate per
    // sprite.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 5000);
    lua_close(L);
}
BENCHMARK_TEMPLATE(SpriteScriptLoop, true)->Name("SpriteScript/move_rotate_5000")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(SpriteScriptLoop, false)->Name("SpriteScript/loop_only_5000")->Unit(benchmark::kMicrosecond);

}  // namespace
