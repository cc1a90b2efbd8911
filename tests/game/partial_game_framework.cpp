#include "partial_game_framework.h"

namespace ZemTest {

Zem::Game& PartialGameFramework::createGame(std::function<float()> timeSource) {
    game_ = std::make_unique<Zem::Game>(std::move(timeSource));
    return *game_;
}

}  // namespace ZemTest
