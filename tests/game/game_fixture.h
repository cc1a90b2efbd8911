#pragma once
// A partial framework (the event bus and a Game on a clock the test drives) and a recorder of every
// game event the bus carries, each written as "id:field,field,..." in signature order.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/level.h"
#include "partial_game_framework.h"
#include "support/test_support.h"

namespace ZemTest {

class GameFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new level (the game paused), then game state 4 so that it runs from level time 0.
    Zem::Level* startLevel(double totalTime = 1000.0, int32_t targetScore = 0);
    void changeState(int32_t state, const std::string& name = "");
    // Advances the clock and sends one frame.
    void frame(float seconds = 0.1f);
    void frames(int count, float seconds = 0.1f);
    // Sends an event as a script would, with its fields.
    void sendInts(int32_t eventId, std::initializer_list<int32_t> fields);
    void sendText(int32_t eventId, const std::string& text);
    void addTemplate(const std::string& name, const Zem::TemplateTimes& times, const std::string& secondText = "");
    // Destroys the framework's game (game is null then).
    void destroyGame();
    // A script that answers this event at once, from inside its delivery.
    void answerAtOnce(int32_t eventId, std::function<void(void* data)> answer);

    // Recorded events since the last clearEvents(), optionally only those of one id.
    std::vector<std::string> events() const { return events_; }
    std::vector<std::string> events(int32_t id) const;
    size_t countOf(int32_t id) const { return events(id).size(); }
    void clearEvents() { events_.clear(); }
    // Index of the first recorded event equal to text, or -1.
    int indexOf(const std::string& text) const;

    float now = 0.0f;
    LogCapture log;
    std::unique_ptr<PartialGameFramework> framework;
    Zem::Game* game = nullptr;  // the framework's
    Zem::Level* level = nullptr;

private:
    static bool record(int32_t eventId, void* data, void* self);
    static bool answer(int32_t eventId, void* data, void* self);
    std::vector<std::string> events_;
    std::map<int32_t, std::function<void(void*)>> answers_;
};

// Formats a recorded event of this id and record (exposed for the record layout tests).
std::string formatEvent(int32_t eventId, const void* data);

}  // namespace ZemTest
