// The player's clicks, the waiter and its hands, the kitchen, the table highlights and Rollo.
#include <algorithm>
#include <list>
#include <vector>

#include "base/log.h"
#include "game/game.h"
#include "game/game_events.h"
#include "game/level.h"
#include "game/spell.h"
#include "game/tuning.h"

namespace Zem {

namespace {
bool handsFull(const Waiter& w) {
    return w.firstHand != WAITER_HAND_RENDER_EMPTY && w.secondHand != WAITER_HAND_RENDER_EMPTY;
}
}  // namespace

void LevelService::addClick(const std::string& code) {
    const int32_t location = parseTaskLocation(code);
    if (location == TASK_LOCATION_NONE) {
        logFormat("ERROR: Invalid click target %s", code.c_str());
        return;
    }
    level_.clicks_.push_back(location);
    level_.events().gameClick();
}

void LevelService::addWaiterTask(const std::string& code) { level_.waiterTasks_.push_back(parseTaskLocation(code)); }

void LevelService::addSpellTask(const std::string& name) { level_.spellTasks_.push_back(name); }

void LevelService::handleSpellTasks() {
    while (!level_.spellTasks_.empty()) {
        const std::string name = level_.spellTasks_.front();
        level_.spellTasks_.pop_front();
        Spell* spell = level_.findSpell(name);
        if (!spell || spell->isActive()) continue;
        for (Spell* other : level_.spells_) {
            float progress = 0.0f;
            if (other != spell && other->state(&progress) == SPELL_WAITING) other->cancel(true);
        }
        spell->activate();
    }
}

void LevelService::handleClicks() {
    while (!level_.clicks_.empty()) {
        const int32_t location = level_.clicks_.front();
        level_.clicks_.pop_front();
        handleClick(location);
    }
}

void LevelService::handleClick(int32_t location) {
    for (Spell* spell : level_.spells_)
        if (spell->isActive() && spell->click(location)) return;

    if (location == TASK_LOCATION_KITCHEN_ORDER || location == TASK_LOCATION_KITCHEN_FOOD) {
        level_.waiterTasks_.push_back(location);
    } else if (location == TASK_LOCATION_FR) {
        // A click on the floor lets go of the selected group.
        if (level_.selectedQueue_ != -1) selectQueue(-1);
    } else if (isQueueFront(location)) {
        const int32_t queue = queueOfLocation(location);
        const Customer* c = level_.findCustomer(level_.queueCustomer(queue, 0));
        if (!c || c->state == CUSTOMER_LEAVING) refuse(location, "nothing");
        selectQueue(queue);
    } else if (isQueueBack(location)) {
        if (level_.selectedQueue_ == -1) refuse(location, "nothing");
        if (level_.selectedQueue_ != -1) {
            const int32_t first = level_.queueCustomer(level_.selectedQueue_, 0);
            const Customer* c = level_.findCustomer(first);
            if (c && c->state != CUSTOMER_LEAVING)
                level_.moveCustomerAmongstQueues(first, level_.selectedQueue_, queueOfLocation(location));
        }
        selectQueue(-1);
    } else if (const int32_t tableId = tableOfLocation(location); tableId > 0) {
        Table* table = level_.findTable(tableId);
        if (!table) return;
        const Customer* guest = level_.findCustomer(table->customer);
        if (guest && guest->state == CUSTOMER_FIGHTING && guest->fightPartner != -1) {
            if (level_.rolloState_ != ROLLO_STATE_SLEEPING) {
                refuse(location, "rollo");
                return;
            }
            level_.rolloState_ = ROLLO_STATE_IN_AIR;
            level_.rolloTarget_ = tableId;
            selectQueue(-1);
            level_.events().rolloJump(tableId, level_.lightningRodFlag() ? 1 : 0);
        } else if (level_.selectedQueue_ != -1) {
            const int32_t queue = level_.selectedQueue_;
            const int32_t first = level_.queueCustomer(queue, 0);
            const Customer* c = level_.findCustomer(first);
            if (!c || c->state == CUSTOMER_LEAVING) {
                selectQueue(-1);
            } else if (table->customer != -1 || table->seatedCount != 0 || table->render != TABLE_RENDER_EMPTY) {
                refuse(location, "busy");  // the group stays selected for another table
            } else if (table->capacity < c->groupSize) {
                refuse(location, "small");
            } else {
                level_.removeQueueCustomer(queue, first);
                level_.seatCustomer(first, tableId);
                selectQueue(-1);
            }
        } else {
            level_.waiterTasks_.push_back(location);
        }
    }
}

void LevelService::selectQueue(int32_t queue) {
    level_.selectedQueue_ = queue;
    if (queue != -1) {
        const Customer* c = level_.findCustomer(level_.queueCustomer(queue, 0));
        if (c && c->state != CUSTOMER_LEAVING)
            level_.selectedGroupSize_ = c->groupSize;
        else
            level_.selectedQueue_ = -1;
    }
    refreshHighlights();
}

void LevelService::refreshHighlights() {
    if (level_.activeHighlighter_) {
        level_.activeHighlighter_->refresh();
    } else if (level_.highlightsEnabled_) {
        if (level_.selectedQueue_ == -1) {
            if (level_.waiter_.firstHand == WAITER_HAND_RENDER_CLOCHE ||
                level_.waiter_.secondHand == WAITER_HAND_RENDER_CLOCHE)
                sendFoodHighlight();
            else
                level_.events().tableOptionHighlight(TABLE_OPTION_HIGHLIGHT_CLEAR, 0, 0);
        } else {
            level_.events().tableOptionHighlight(TABLE_OPTION_HIGHLIGHT_MIN_CAPACITY, level_.selectedGroupSize_, 0);
        }
    }
    level_.events().updateHighlights();
}

void LevelService::handHighlightsTo(Highlighter* highlighter) {
    level_.highlightsEnabled_ = 0;
    level_.activeHighlighter_ = highlighter;
    refreshHighlights();
}

void LevelService::takeHighlightsBack() {
    level_.activeHighlighter_ = nullptr;
    level_.highlightsEnabled_ = 1;
    refreshHighlights();
}

void LevelService::sendFoodHighlight() {
    int32_t last = -1;
    int32_t beforeLast = -1;
    for (const Order& order : level_.orders_) {
        if (order.state != ORDER_CARRIED) continue;
        beforeLast = last;
        last = order.size;
    }
    level_.events().tableOptionHighlight(TABLE_OPTION_HIGHLIGHT_DELIVER_FOOD, last, beforeLast);
}

bool LevelService::takeFromHands(int32_t value) {
    Waiter& waiter = level_.waiter_;
    if (waiter.firstHand == value)
        waiter.firstHand = WAITER_HAND_RENDER_EMPTY;
    else if (waiter.secondHand == value)
        waiter.secondHand = WAITER_HAND_RENDER_EMPTY;
    else
        return false;
    if (waiter.firstHand == WAITER_HAND_RENDER_EMPTY) {
        waiter.firstHand = waiter.secondHand;
        waiter.secondHand = WAITER_HAND_RENDER_EMPTY;
    }
    return true;
}

void LevelService::dropOrders(int32_t customerId) {
    Customer* c = level_.findCustomer(customerId);
    if (!c || !c->hasOrder) return;
    c->hasOrder = 0;
    const int32_t size = c->groupSize;
    const int32_t tableId = c->table;
    auto chosen = level_.orders_.end();
    for (auto it = level_.orders_.begin(); it != level_.orders_.end(); ++it)
        if (it->size == size && (chosen == level_.orders_.end() || it->state < chosen->state)) chosen = it;
    if (chosen == level_.orders_.end()) return;
    const int32_t state = chosen->state;
    level_.orders_.erase(chosen);

    bool handChange = false;
    bool kitchenChange = false;
    bool tableReset = false;
    switch (state) {
    case ORDER_TAKEN:
        if (!takeFromHands(WAITER_HAND_RENDER_ORDER)) return;
        handChange = tableReset = true;
        break;
    case ORDER_COOKING: tableReset = true; break;
    case ORDER_READY: kitchenChange = tableReset = true; break;
    case ORDER_CARRIED:
        handChange = takeFromHands(WAITER_HAND_RENDER_CLOCHE);
        kitchenChange = tableReset = true;
        break;
    default: return;
    }
    if (handChange) {
        level_.events().waiterTaskStateChange("");
        level_.events().updateHighlights();
    }
    if (kitchenChange) {
        level_.events().kitchenStateChange();
        level_.events().updateHighlights();
    }
    if (tableReset) {
        const Table* table = level_.findTable(tableId);
        if (table && table->render != TABLE_RENDER_EMPTY_PLATES) {
            level_.setTableRender(tableId, TABLE_RENDER_EMPTY);
            level_.events().tableStateChange(tableId);
        }
    }
}

// --- The waiter --------------------------------------------------------------------------------------

void LevelService::dispatchWaiterTask() {
    Waiter& waiter = level_.waiter_;
    int32_t task = TASK_LOCATION_NONE;
    // Tasks are judged when the waiter would set off, after the ones before them have changed his hands.
    while (!waiter.busy && !level_.waiterTasks_.empty()) {
        task = level_.waiterTasks_.front();
        level_.waiterTasks_.pop_front();
        const char* reason = taskRefusal(task);
        if (!reason) break;
        refuse(task, reason);
        task = TASK_LOCATION_NONE;
    }
    if (task == TASK_LOCATION_NONE) return;
    if (task == waiter.location) {
        arriveAt(task);
        return;
    }
    // Busy before the scripts hear of the walk: an answer they send at once must find it so.
    waiter.location = task;
    waiter.busy = 1;
    level_.events().waiterTaskStateChange(taskLocationCode(task));
}

void LevelService::refuse(int32_t location, const char* reason) {
    level_.events().clickRefused(taskLocationCode(location), reason);
}

const char* LevelService::taskRefusal(int32_t location) const {
    const Waiter& waiter = level_.waiter_;
    const auto holds = [&](int32_t value) { return waiter.firstHand == value || waiter.secondHand == value; };
    const auto anyOrder = [&](int32_t state) {
        return std::any_of(level_.orders_.begin(), level_.orders_.end(),
                           [&](const Order& o) { return o.state == state; });
    };
    if (location == TASK_LOCATION_KITCHEN_ORDER) return holds(WAITER_HAND_RENDER_ORDER) ? nullptr : "nothing";
    if (location == TASK_LOCATION_KITCHEN_FOOD) {
        if (handsFull(waiter)) return "hands";
        // Food still cooking may be ready when he gets there.
        return anyOrder(ORDER_READY) || anyOrder(ORDER_COOKING) ? nullptr : "nothing";
    }
    if (const int32_t table = tableOfLocation(location); table > 0) return tableTaskRefusal(table);
    return "nothing";
}

// Mirrors arriveAtTable.
const char* LevelService::tableTaskRefusal(int32_t tableId) const {
    const Table* table = level_.findTable(tableId);
    if (!table) return "nothing";
    const Customer* c = level_.findCustomer(table->customer);
    const bool calm = c && c->state != CUSTOMER_FIGHTING;
    switch (table->render) {
    case TABLE_RENDER_MENUS:
        if (!calm) return "nothing";
        return handsFull(level_.waiter_) ? "hands" : nullptr;
    case TABLE_RENDER_EMPTY_PLATES: return !c || calm ? nullptr : "nothing";
    case TABLE_RENDER_DIRTY: return nullptr;
    case TABLE_RENDER_TABLE_NUMBER: {
        if (!c) return "nothing";
        const bool carried = std::any_of(level_.orders_.begin(), level_.orders_.end(), [&](const Order& o) {
            return o.state == ORDER_CARRIED && o.size == table->seatedCount;
        });
        return carried ? nullptr : "nothing";
    }
    default: return "nothing";
    }
}

void LevelService::arriveAt(int32_t location) {
    if (location == TASK_LOCATION_KITCHEN_ORDER)
        arriveAtKitchenOrder();
    else if (location == TASK_LOCATION_KITCHEN_FOOD)
        arriveAtKitchenFood();
    else if (const int32_t table = tableOfLocation(location); table > 0)
        arriveAtTable(table);
}

void LevelService::arriveAtKitchenOrder() {
    Waiter& waiter = level_.waiter_;
    if (waiter.firstHand == WAITER_HAND_RENDER_EMPTY && waiter.secondHand == WAITER_HAND_RENDER_EMPTY) return;
    bool handedIn = false;
    if (waiter.firstHand == WAITER_HAND_RENDER_ORDER) {
        waiter.firstHand = WAITER_HAND_RENDER_EMPTY;
        handedIn = true;
    }
    if (waiter.secondHand == WAITER_HAND_RENDER_ORDER) {
        waiter.secondHand = WAITER_HAND_RENDER_EMPTY;
        handedIn = true;
    }
    if (handedIn) {
        waiter.busy = 0;
        if (waiter.firstHand == WAITER_HAND_RENDER_EMPTY) {
            waiter.firstHand = waiter.secondHand;
            waiter.secondHand = WAITER_HAND_RENDER_EMPTY;
        }
        level_.events().updateHighlights();
        level_.events().waiterTaskStateChange("ko");
    }
    const float t = now();
    for (Order& order : level_.orders_) {
        if (order.state != ORDER_TAKEN) continue;
        order.state = ORDER_COOKING;
        order.readyTime = t + level_.cookTime_;
    }
}

void LevelService::arriveAtKitchenFood() {
    Waiter& waiter = level_.waiter_;
    std::list<Order>& orders = level_.orders_;
    std::vector<uint32_t> ready;
    for (const Order& order : orders)
        if (order.state == ORDER_READY) ready.push_back(order.serial);
    bool pickedUp = false;
    for (uint32_t serial : ready) {
        const auto order =
            std::find_if(orders.begin(), orders.end(), [&](const Order& o) { return o.serial == serial; });
        if (order == orders.end() || order->state != ORDER_READY) continue;
        if (waiter.firstHand == WAITER_HAND_RENDER_EMPTY)
            waiter.firstHand = WAITER_HAND_RENDER_CLOCHE;
        else if (waiter.secondHand == WAITER_HAND_RENDER_EMPTY)
            waiter.secondHand = WAITER_HAND_RENDER_CLOCHE;
        else
            break;
        order->state = ORDER_CARRIED;
        pickedUp = true;
        level_.events().kitchenStateChange();
        level_.events().updateHighlights();
        level_.events().waiterTaskStateChange("kf");
    }
    if (pickedUp) sendFoodHighlight();
}

void LevelService::arriveAtTable(int32_t tableId) {
    const Table* table = level_.findTable(tableId);
    if (!table) return;
    const Customer* c = level_.findCustomer(table->customer);
    switch (table->render) {
    case TABLE_RENDER_MENUS:
        if (c && !handsFull(level_.waiter_) && c->state != CUSTOMER_FIGHTING) takeOrder(tableId, c->id);
        break;
    case TABLE_RENDER_EMPTY_PLATES:
        // Plates nobody is sitting at any more are only taken away.
        if (!c)
            startCleaning(tableId);
        else if (c->state != CUSTOMER_FIGHTING)
            collectBill(tableId, c->id);
        break;
    case TABLE_RENDER_DIRTY: startCleaning(tableId); break;
    case TABLE_RENDER_TABLE_NUMBER:
        // Food is served to the group at the table; without one the plate stays in the hand.
        if (c) serveFood(tableId, c->id);
        break;
    default: break;
    }
}

void LevelService::takeOrder(int32_t tableId, int32_t customerId) {
    Customer* c = level_.findCustomer(customerId);
    Waiter& waiter = level_.waiter_;
    c->render = RENDER_IDLE;
    c->state = CUSTOMER_WAITING_FOR_FOOD;
    c->foodDeadline = now() + c->foodPatienceInterval;
    level_.events().customerStateChange(customerId);
    waiter.busy = 0;
    if (waiter.firstHand == WAITER_HAND_RENDER_EMPTY)
        waiter.firstHand = WAITER_HAND_RENDER_ORDER;
    else
        waiter.secondHand = WAITER_HAND_RENDER_ORDER;
    level_.events().updateHighlights();
    level_.events().waiterTaskStateChange(taskLocationCode(locationOfTable(tableId)));
    level_.setTableRender(tableId, TABLE_RENDER_TABLE_NUMBER);
    const Table* table = level_.findTable(tableId);
    level_.orders_.push_back(Order{table->seatedCount, ORDER_TAKEN, 0.0f, level_.nextOrderSerial_++});
    if ((c = level_.findCustomer(customerId))) c->hasOrder = 1;
    level_.events().pointsChange(POINTS_TYPE_SERVICE, tableId, -1, POINTS_ORDER_TAKEN);
    actionStreak(WAITER_ACTION_ORDER_TAKEN, tableId);
}

void LevelService::serveFood(int32_t tableId, int32_t customerId) {
    const float t = now();
    const Table* table = level_.findTable(tableId);
    std::list<Order>& orders = level_.orders_;
    const auto order = std::find_if(orders.begin(), orders.end(), [&](const Order& o) {
        return o.state == ORDER_CARRIED && o.size == table->seatedCount;
    });
    if (order == orders.end()) return;
    order->state = ORDER_SERVED;
    level_.setTableRender(tableId, TABLE_RENDER_FULL_PLATES);
    if (Customer* c = level_.findCustomer(customerId)) {
        c->hasOrder = 0;
        c->state = CUSTOMER_EATING;
        c->render = RENDER_EATING;
        c->eatingEnd = t + c->eatingTime;
        c->nextPlateStep = t + c->eatingTime * 0.25f;
        level_.events().customerStateChange(customerId);
    }
    level_.changeCustomerSatisfaction(customerId, tuning().standardPatienceBonus);
    Waiter& waiter = level_.waiter_;
    if (waiter.firstHand == WAITER_HAND_RENDER_CLOCHE) {
        waiter.firstHand = waiter.secondHand;
        waiter.secondHand = WAITER_HAND_RENDER_EMPTY;
    } else {
        waiter.secondHand = WAITER_HAND_RENDER_EMPTY;
    }
    level_.events().waiterTaskStateChange("");
    level_.events().pointsChange(POINTS_TYPE_SERVICE, tableId, -1, POINTS_FOOD_SERVED);
    actionStreak(WAITER_ACTION_FOOD_SERVED, tableId);
    level_.events().gameEvent(GAME_EVENT_CUSTOMER_EATING, customerId);
    sendFoodHighlight();
}

void LevelService::collectBill(int32_t tableId, int32_t customerId) {
    const bool tip = level_.findCustomer(customerId)->satisfaction >= 100.0f;
    level_.events().pointsChange(POINTS_TYPE_SERVICE, tableId, -1, POINTS_BILL_COLLECTED);
    actionStreak(WAITER_ACTION_BILL_COLLECTED, tableId);
    if (tip) level_.events().pointsChange(POINTS_TYPE_TIP, tableId, -1, POINTS_TIP_BONUS);
    level_.walkOut(customerId);
    level_.setTableRender(tableId, TABLE_RENDER_DIRTY);
}

void LevelService::startCleaning(int32_t tableId) {
    level_.events().cleanTable(tableId);
    level_.events().pointsChange(POINTS_TYPE_SERVICE, tableId, -1, POINTS_CLEANING_STARTED);
    actionStreak(WAITER_ACTION_CLEANING_STARTED, tableId);
    level_.setTableRender(tableId, TABLE_RENDER_BEING_CLEANED);
}

void LevelService::actionStreak(WaiterAction action, int32_t tableId) {
    Waiter& waiter = level_.waiter_;
    if (action != waiter.lastAction) {
        waiter.lastAction = action;
        waiter.repeatCount = 1;
        return;
    }
    waiter.repeatCount = std::min(waiter.repeatCount + 1, 9);
    level_.events().pointsChange(POINTS_TYPE_STREAK, tableId, -1,
                                 static_cast<float>(waiter.repeatCount) * POINTS_STREAK_BONUS);
}

void LevelService::waiterArrived(int32_t location) {
    // During a Murga attack the waiter walks for the Murga spell, which handles arrivals.
    if (level_.murgaInProgress()) return;
    level_.waiter_.busy = 0;
    arriveAt(location);
}

void LevelService::customerKicked() {
    if (level_.rolloState_ == ROLLO_STATE_AT_TABLE) rolloReturn();
}

// --- The kitchen ---------------------------------------------------------------------------------------

void LevelService::kitchen() {
    const float t = now();
    std::list<Order>& orders = level_.orders_;
    std::vector<uint32_t> done;
    for (const Order& order : orders)
        if (order.state == ORDER_COOKING && t > order.readyTime) done.push_back(order.serial);
    for (uint32_t serial : done) {
        const auto order =
            std::find_if(orders.begin(), orders.end(), [&](const Order& o) { return o.serial == serial; });
        if (order == orders.end() || order->state != ORDER_COOKING) continue;
        order->state = ORDER_READY;
        const int32_t size = order->size;
        level_.events().kitchenStateChange();
        level_.events().updateHighlights();
        level_.events().gameEvent(GAME_EVENT_ORDER_READY, size);
    }
    const bool busy =
        std::any_of(orders.begin(), orders.end(), [](const Order& o) { return o.state == ORDER_COOKING; });
    if (busy == (level_.cookBusy_ != 0)) return;
    level_.cookBusy_ = busy ? 1 : 0;
    level_.events().cookStateChange(level_.cookBusy_);
    level_.events().orderWheelChange(level_.cookBusy_);
}

// --- Rollo ------------------------------------------------------------------------------------------------

void LevelService::rolloReturn() {
    level_.rolloState_ = ROLLO_STATE_RETURN;
    level_.events().rolloJump(-1, 0);
}

void LevelService::rolloLanded() {
    if (level_.rolloState_ == ROLLO_STATE_RETURN) {
        level_.rolloState_ = ROLLO_STATE_SLEEPING;
        level_.events().updateHighlights();
        return;
    }
    if (level_.rolloState_ != ROLLO_STATE_IN_AIR) return;
    level_.rolloState_ = ROLLO_STATE_AT_TABLE;
    const Table* table = level_.findTable(level_.rolloTarget_);
    if (!table) return;
    const Customer* victim = level_.findCustomer(table->customer);
    const Customer* attacker = victim ? level_.findCustomer(victim->fightPartner) : nullptr;
    if (victim && victim->state == CUSTOMER_FIGHTING && attacker) {
        const CustomerTemplate* victimTemplate = level_.game_.findTemplate(victim->templateIndex);
        const CustomerTemplate* attackerTemplate = level_.game_.findTemplate(attacker->templateIndex);
        level_.rolloGrabTexts_[0] = victimTemplate ? victimTemplate->secondText : std::string();
        level_.rolloGrabTexts_[1] = attackerTemplate ? attackerTemplate->secondText : std::string();
        level_.events().rolloGrab(level_.rolloGrabTexts_[0], level_.rolloGrabTexts_[1]);
    } else {
        rolloReturn();
    }
}

void LevelService::rolloGrabbed() {
    const Table* table = level_.findTable(level_.rolloTarget_);
    Customer* victim = table ? level_.findCustomer(table->customer) : nullptr;
    if (victim) victim->grabbed = 1;
    Customer* attacker = victim ? level_.findCustomer(victim->fightPartner) : nullptr;
    if (!victim || !attacker) {
        rolloReturn();
        return;
    }
    attacker->grabbed = 1;
    const int32_t victimId = victim->id;
    const int32_t victimTable = victim->table;
    const int32_t attackerId = attacker->id;
    const int32_t attackerTable = attacker->table;
    level_.events().kickCustomer(attackerTable, attackerId, 0);
    level_.events().kickCustomer(victimTable, victimId, 1);
    level_.events().fightStop(victimId);
    level_.events().updateHighlights();
}

float LevelService::now() const { return level_.now(); }

}  // namespace Zem
