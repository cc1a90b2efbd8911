/*
 * Builds and destroys the test's Game, and keeps the client library owner's pointer in step with
 * its lifetime.
 */
#include "partial_game_framework.h"

namespace ZemTest {

Zem::Game& PartialGameFramework::createGame(std::function<float()> timeSource) {
    game_ = std::make_unique<Zem::Game>(std::move(timeSource));
    owners_.client.game = game_.get();
    return *game_;
}

void PartialGameFramework::destroyGame() {
    game_.reset();
    owners_.client.game = nullptr;
}

}  // namespace ZemTest
