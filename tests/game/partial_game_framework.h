#pragma once
// The framework's parts a game test builds: those of script and a Game, made as the framework makes
// it. Without screens there is no level script, so the game's tuning comes from the main state.
#include <functional>
#include <memory>

#include "game/client_lib.h"
#include "game/game.h"
#include "support/partial_framework.h"

namespace ZemTest {

class PartialGameFramework : public PartialFramework {
public:
    Zem::Game& createGame(std::function<float()> timeSource = {});
    void destroyGame();
    Zem::Game* game() const { return game_.get(); }
    // The client library's owner, kept pointing at the game while it lives (no audio or sprites
    // here: pausing stops neither).
    struct Owners {
        Zem::ClientLibraryOwner client;
    };
    Owners& libraryOwners() { return owners_; }

private:
    Owners owners_;
    std::unique_ptr<Zem::Game> game_;
};

}  // namespace ZemTest
