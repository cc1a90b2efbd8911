#pragma once
// The Lua states of the layers, for the parts that cannot see the screens: the game reads its
// tuning from the level script's layer. The screen manager is one; the composition root hands it
// to the game.
struct lua_State;

namespace Zem {

class LayerStates {
public:
    // The state of the layer in that slot; none for an empty or invalid one.
    virtual lua_State* layerLuaState(int screen, int layer) const = 0;

protected:
    ~LayerStates() = default;
};

}  // namespace Zem
