#pragma once
// The player's clicks, the waiter and its hands, the kitchen, the table highlights and Rollo.
#include <cstdint>
#include <string>

#include "game/level_records.h"

namespace Zem {

class Game;
class Highlighter;
class LevelEvents;
class LevelRules;
struct LevelState;

class LevelService {
public:
    LevelService(LevelState& state, Game& game, LevelEvents& events, LevelRules& rules)
        : state_(state), game_(game), events_(events), rules_(rules) {}

    void addClick(const std::string& code);
    void addWaiterTask(const std::string& code);
    void addSpellTask(const std::string& name);
    void selectQueue(int32_t queue);
    void refreshHighlights();
    void sendFoodHighlight();
    // A spell's highlighter takes the highlights over (the standard ones off), and gives them back.
    void handHighlightsTo(Highlighter* highlighter);
    void takeHighlightsBack();
    void dropOrders(int32_t customer);
    // Takes what a hand holds (a WAITER_HAND_RENDER value) out of the first hand holding it; the
    // second hand moves up into an empty first hand.
    bool takeFromHands(int32_t held);

    // Steps of the per-frame update.
    void handleSpellTasks();
    void handleClicks();
    void kitchen();
    void dispatchWaiterTask();

    // The scripts' answers.
    void waiterArrived(int32_t location);
    void customerKicked();
    void rolloLanded();
    void rolloGrabbed();

private:
    float now() const;
    void handleClick(int32_t location);
    void refuse(int32_t location, const char* reason);
    // Why the waiter would achieve nothing at a place as things stand, or nullptr when he would.
    const char* taskRefusal(int32_t location) const;
    const char* tableTaskRefusal(int32_t tableId) const;
    void arriveAt(int32_t location);
    void arriveAtKitchenOrder();
    void arriveAtKitchenFood();
    void arriveAtTable(int32_t tableId);
    // What the waiter does at a table, by what the table shows.
    void takeOrder(int32_t tableId, int32_t customerId);
    void serveFood(int32_t tableId, int32_t customerId);
    void collectBill(int32_t tableId, int32_t customerId);
    void startCleaning(int32_t tableId);
    void actionStreak(WaiterAction action, int32_t table);
    void rolloReturn();

    LevelState& state_;
    Game& game_;
    LevelEvents& events_;
    LevelRules& rules_;
};

}  // namespace Zem
