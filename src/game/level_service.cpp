// The player's clicks, the waiter and its hands, the kitchen, the table highlights and Rollo.
#include <algorithm>
#include <vector>

#include "app/log.h"
#include "game/game.h"
#include "game/game_events.h"
#include "game/level.h"
#include "game/spell.h"
#include "game/tuning.h"

namespace Zem {

namespace {
bool handsFull(const Waiter& w) { return w.firstHand != WAITER_HAND_RENDER_EMPTY && w.secondHand != WAITER_HAND_RENDER_EMPTY; }
}  // namespace

void Level::addClick(const std::string& code) {
    const int32_t location = parseTaskLocation(code);
    if (location == TASK_LOCATION_NONE) {
        logFormat("ERROR: Invalid click target %s", code.c_str());
        return;
    }
    clicks_.push_back(location);
    events().gameClick();
}

void Level::addWaiterTask(const std::string& code) { waiterTasks_.push_back(parseTaskLocation(code)); }

void Level::addSpellTask(const std::string& name) { spellTasks_.push_back(name); }

void Level::handleSpellTasks() {
    while (!spellTasks_.empty()) {
        const std::string name = spellTasks_.front();
        spellTasks_.pop_front();
        Spell* spell = findSpell(name);
        if (!spell || spell->isActive()) continue;
        for (Spell* other : spells_) {
            float progress = 0.0f;
            if (other != spell && other->state(&progress) == SPELL_WAITING) other->cancel(true);
        }
        spell->activate();
    }
}

void Level::handleClicks() {
    while (!clicks_.empty()) {
        const int32_t location = clicks_.front();
        clicks_.pop_front();
        handleClick(location);
    }
}

void Level::handleClick(int32_t location) {
    for (Spell* spell : spells_)
        if (spell->isActive() && spell->click(location)) return;

    if (location == TASK_LOCATION_KITCHEN_ORDER || location == TASK_LOCATION_KITCHEN_FOOD) {
        waiterTasks_.push_back(location);
    } else if (isQueueFront(location)) {
        selectQueue(queueOfLocation(location));
    } else if (isQueueBack(location)) {
        if (selectedQueue_ != -1) {
            const int32_t first = queueCustomer(selectedQueue_, 0);
            const Customer* c = findCustomer(first);
            if (c && c->state != CUSTOMER_LEAVING) moveCustomerAmongstQueues(first, selectedQueue_, queueOfLocation(location));
        }
        selectQueue(-1);
    } else if (const int32_t tableId = tableOfLocation(location); tableId > 0) {
        Table* table = findTable(tableId);
        if (!table) return;
        const Customer* guest = findCustomer(table->customer);
        if (guest && guest->state == CUSTOMER_FIGHTING && guest->fightPartner != -1) {
            if (rolloState_ != ROLLO_STATE_SLEEPING) return;
            rolloState_ = ROLLO_STATE_IN_AIR;
            rolloTarget_ = tableId;
            selectQueue(-1);
            events().rolloJump(tableId, lightningRodFlag() ? 1 : 0);
        } else if (selectedQueue_ != -1) {
            const int32_t queue = selectedQueue_;
            const int32_t first = queueCustomer(queue, 0);
            const Customer* c = findCustomer(first);
            if (c && table->customer == -1 && table->seatedCount == 0 && table->capacity >= c->groupSize &&
                table->render == TABLE_RENDER_EMPTY && c->state != CUSTOMER_LEAVING) {
                removeQueueCustomer(queue, first);
                seatCustomer(first, tableId);
            }
            selectQueue(-1);
        } else {
            waiterTasks_.push_back(location);
        }
    }
}

void Level::selectQueue(int32_t queue) {
    selectedQueue_ = queue;
    if (queue != -1) {
        const Customer* c = findCustomer(queueCustomer(queue, 0));
        if (c && c->state != CUSTOMER_LEAVING)
            selectedGroupSize_ = c->groupSize;
        else
            selectedQueue_ = -1;
    }
    refreshHighlights();
}

void Level::refreshHighlights() {
    if (activeHighlighter_) {
        activeHighlighter_->refresh();
    } else if (highlightsEnabled_) {
        if (selectedQueue_ == -1) {
            if (waiter_.firstHand == WAITER_HAND_RENDER_CLOCHE || waiter_.secondHand == WAITER_HAND_RENDER_CLOCHE)
                sendFoodHighlight();
            else
                events().tableOptionHighlight(TABLE_OPTION_HIGHLIGHT_CLEAR, 0, 0);
        } else {
            events().tableOptionHighlight(TABLE_OPTION_HIGHLIGHT_MIN_CAPACITY, selectedGroupSize_, 0);
        }
    }
    events().updateHighlights();
}

void Level::handHighlightsTo(Highlighter* highlighter) {
    highlightsEnabled_ = 0;
    activeHighlighter_ = highlighter;
    refreshHighlights();
}

void Level::takeHighlightsBack() {
    activeHighlighter_ = nullptr;
    highlightsEnabled_ = 1;
    refreshHighlights();
}

void Level::sendFoodHighlight() {
    int32_t last = -1;
    int32_t beforeLast = -1;
    for (const Order& order : orders_) {
        if (order.state != ORDER_CARRIED) continue;
        beforeLast = last;
        last = order.size;
    }
    events().tableOptionHighlight(TABLE_OPTION_HIGHLIGHT_DELIVER_FOOD, last, beforeLast);
}

bool Level::takeFromHands(int32_t value) {
    if (waiter_.firstHand == value)
        waiter_.firstHand = WAITER_HAND_RENDER_EMPTY;
    else if (waiter_.secondHand == value)
        waiter_.secondHand = WAITER_HAND_RENDER_EMPTY;
    else
        return false;
    if (waiter_.firstHand == WAITER_HAND_RENDER_EMPTY) {
        waiter_.firstHand = waiter_.secondHand;
        waiter_.secondHand = WAITER_HAND_RENDER_EMPTY;
    }
    return true;
}

void Level::dropOrders(int32_t customerId) {
    Customer* c = findCustomer(customerId);
    if (!c || !c->hasOrder) return;
    c->hasOrder = 0;
    const int32_t size = c->groupSize;
    const int32_t tableId = c->table;
    auto chosen = orders_.end();
    for (auto it = orders_.begin(); it != orders_.end(); ++it)
        if (it->size == size && (chosen == orders_.end() || it->state < chosen->state)) chosen = it;
    if (chosen == orders_.end()) return;
    const int32_t state = chosen->state;
    orders_.erase(chosen);

    bool handChange = false;
    bool kitchenChange = false;
    bool tableReset = false;
    switch (state) {
        case ORDER_TAKEN:
            if (!takeFromHands(WAITER_HAND_RENDER_ORDER)) return;
            handChange = tableReset = true;
            break;
        case ORDER_COOKING:
            tableReset = true;
            break;
        case ORDER_READY:
            kitchenChange = tableReset = true;
            break;
        case ORDER_CARRIED:
            handChange = takeFromHands(WAITER_HAND_RENDER_CLOCHE);
            kitchenChange = tableReset = true;
            break;
        default:
            return;
    }
    if (handChange) {
        events().waiterTaskStateChange("");
        events().updateHighlights();
    }
    if (kitchenChange) {
        events().kitchenStateChange();
        events().updateHighlights();
    }
    if (tableReset) {
        const Table* table = findTable(tableId);
        if (table && table->render != TABLE_RENDER_EMPTY_PLATES) {
            setTableRender(tableId, TABLE_RENDER_EMPTY);
            events().tableStateChange(tableId);
        }
    }
}

// --- The waiter --------------------------------------------------------------------------------------

void Level::dispatchWaiterTask() {
    if (waiter_.busy || waiterTasks_.empty()) return;
    const int32_t task = waiterTasks_.front();
    waiterTasks_.pop_front();
    if (task == waiter_.location) {
        arriveAt(task);
        return;
    }
    // Busy before the scripts hear of the walk: an answer they send at once must find it so.
    waiter_.location = task;
    waiter_.busy = 1;
    events().waiterTaskStateChange(taskLocationCode(task));
}

void Level::arriveAt(int32_t location) {
    if (location == TASK_LOCATION_KITCHEN_ORDER)
        arriveAtKitchenOrder();
    else if (location == TASK_LOCATION_KITCHEN_FOOD)
        arriveAtKitchenFood();
    else if (const int32_t table = tableOfLocation(location); table > 0)
        arriveAtTable(table);
}

void Level::arriveAtKitchenOrder() {
    if (waiter_.firstHand == WAITER_HAND_RENDER_EMPTY && waiter_.secondHand == WAITER_HAND_RENDER_EMPTY) return;
    bool handedIn = false;
    if (waiter_.firstHand == WAITER_HAND_RENDER_ORDER) {
        waiter_.firstHand = WAITER_HAND_RENDER_EMPTY;
        handedIn = true;
    }
    if (waiter_.secondHand == WAITER_HAND_RENDER_ORDER) {
        waiter_.secondHand = WAITER_HAND_RENDER_EMPTY;
        handedIn = true;
    }
    if (handedIn) {
        waiter_.busy = 0;
        if (waiter_.firstHand == WAITER_HAND_RENDER_EMPTY) {
            waiter_.firstHand = waiter_.secondHand;
            waiter_.secondHand = WAITER_HAND_RENDER_EMPTY;
        }
        events().updateHighlights();
        events().waiterTaskStateChange("ko");
    }
    const float t = now();
    for (Order& order : orders_) {
        if (order.state != ORDER_TAKEN) continue;
        order.state = ORDER_COOKING;
        order.readyTime = t + cookTime_;
    }
}

void Level::arriveAtKitchenFood() {
    std::vector<uint32_t> ready;
    for (const Order& order : orders_)
        if (order.state == ORDER_READY) ready.push_back(order.serial);
    bool pickedUp = false;
    for (uint32_t serial : ready) {
        const auto order = std::find_if(orders_.begin(), orders_.end(), [&](const Order& o) { return o.serial == serial; });
        if (order == orders_.end() || order->state != ORDER_READY) continue;
        if (waiter_.firstHand == WAITER_HAND_RENDER_EMPTY)
            waiter_.firstHand = WAITER_HAND_RENDER_CLOCHE;
        else if (waiter_.secondHand == WAITER_HAND_RENDER_EMPTY)
            waiter_.secondHand = WAITER_HAND_RENDER_CLOCHE;
        else
            break;
        order->state = ORDER_CARRIED;
        pickedUp = true;
        events().kitchenStateChange();
        events().updateHighlights();
        events().waiterTaskStateChange("kf");
    }
    if (pickedUp) sendFoodHighlight();
}

void Level::arriveAtTable(int32_t tableId) {
    Table* table = findTable(tableId);
    if (!table) return;
    const float t = now();
    Customer* c = findCustomer(table->customer);
    switch (table->render) {
        case TABLE_RENDER_MENUS: {
            if (!c || handsFull(waiter_) || c->state == CUSTOMER_FIGHTING) return;
            const int32_t customerId = c->id;
            c->render = RENDER_IDLE;
            c->state = CUSTOMER_WAITING_FOR_FOOD;
            c->foodDeadline = t + c->foodPatienceInterval;
            events().customerStateChange(customerId);
            waiter_.busy = 0;
            if (waiter_.firstHand == WAITER_HAND_RENDER_EMPTY)
                waiter_.firstHand = WAITER_HAND_RENDER_ORDER;
            else
                waiter_.secondHand = WAITER_HAND_RENDER_ORDER;
            events().updateHighlights();
            events().waiterTaskStateChange(taskLocationCode(locationOfTable(tableId)));
            setTableRender(tableId, TABLE_RENDER_TABLE_NUMBER);
            table = findTable(tableId);
            orders_.push_back(Order{table->seatedCount, ORDER_TAKEN, 0.0f, nextOrderSerial_++});
            if ((c = findCustomer(customerId))) c->hasOrder = 1;
            events().pointsChange(POINTS_TYPE_SERVICE, tableId, -1, POINTS_ORDER_TAKEN);
            actionStreak(1, tableId);
            break;
        }
        case TABLE_RENDER_EMPTY_PLATES:
            if (c) {
                if (c->state == CUSTOMER_FIGHTING) return;
                const int32_t customerId = c->id;
                const bool tip = c->satisfaction >= 100.0f;
                events().pointsChange(POINTS_TYPE_SERVICE, tableId, -1, POINTS_BILL_COLLECTED);
                actionStreak(4, tableId);
                if (tip) events().pointsChange(POINTS_TYPE_TIP, tableId, -1, POINTS_TIP_BONUS);
                walkOut(customerId);
                setTableRender(tableId, TABLE_RENDER_DIRTY);
                break;
            }
            [[fallthrough]];
        case TABLE_RENDER_DIRTY:
            events().cleanTable(tableId);
            events().pointsChange(POINTS_TYPE_SERVICE, tableId, -1, POINTS_CLEANING_STARTED);
            actionStreak(5, tableId);
            setTableRender(tableId, TABLE_RENDER_BEING_CLEANED);
            break;
        case TABLE_RENDER_TABLE_NUMBER: {
            // Food is served to the group at the table; without one the plate stays in the hand.
            if (!c) return;
            const auto order = std::find_if(orders_.begin(), orders_.end(), [&](const Order& o) {
                return o.state == ORDER_CARRIED && o.size == table->seatedCount;
            });
            if (order == orders_.end()) return;
            order->state = ORDER_SERVED;
            const int32_t customerId = c->id;
            setTableRender(tableId, TABLE_RENDER_FULL_PLATES);
            if ((c = findCustomer(customerId))) {
                c->hasOrder = 0;
                c->state = CUSTOMER_EATING;
                c->render = RENDER_EATING;
                c->eatingEnd = t + c->eatingTime;
                c->nextPlateStep = t + c->eatingTime * 0.25f;
                events().customerStateChange(customerId);
            }
            changeCustomerSatisfaction(customerId, tuning().standardPatienceBonus);
            if (waiter_.firstHand == WAITER_HAND_RENDER_CLOCHE) {
                waiter_.firstHand = waiter_.secondHand;
                waiter_.secondHand = WAITER_HAND_RENDER_EMPTY;
            } else {
                waiter_.secondHand = WAITER_HAND_RENDER_EMPTY;
            }
            events().waiterTaskStateChange("");
            events().pointsChange(POINTS_TYPE_SERVICE, tableId, -1, POINTS_FOOD_SERVED);
            actionStreak(3, tableId);
            events().gameEvent(GAME_EVENT_CUSTOMER_EATING, customerId);
            sendFoodHighlight();
            break;
        }
        default:
            break;
    }
}

void Level::actionStreak(int32_t code, int32_t tableId) {
    if (code != waiter_.lastAction) {
        waiter_.lastAction = code;
        waiter_.repeatCount = 1;
        return;
    }
    waiter_.repeatCount = std::min(waiter_.repeatCount + 1, 9);
    events().pointsChange(POINTS_TYPE_STREAK, tableId, -1, static_cast<float>(waiter_.repeatCount) * POINTS_STREAK_BONUS);
}

// --- The kitchen ---------------------------------------------------------------------------------------

void Level::kitchen() {
    const float t = now();
    std::vector<uint32_t> done;
    for (const Order& order : orders_)
        if (order.state == ORDER_COOKING && t > order.readyTime) done.push_back(order.serial);
    for (uint32_t serial : done) {
        const auto order = std::find_if(orders_.begin(), orders_.end(), [&](const Order& o) { return o.serial == serial; });
        if (order == orders_.end() || order->state != ORDER_COOKING) continue;
        order->state = ORDER_READY;
        const int32_t size = order->size;
        events().kitchenStateChange();
        events().updateHighlights();
        events().gameEvent(GAME_EVENT_ORDER_READY, size);
    }
    const bool busy = std::any_of(orders_.begin(), orders_.end(), [](const Order& o) { return o.state == ORDER_COOKING; });
    if (busy == (cookBusy_ != 0)) return;
    cookBusy_ = busy ? 1 : 0;
    events().cookStateChange(cookBusy_);
    events().orderWheelChange(cookBusy_);
}

// --- Rollo ------------------------------------------------------------------------------------------------

void Level::rolloReturn() {
    rolloState_ = ROLLO_STATE_RETURN;
    events().rolloJump(-1, 0);
}

void Level::rolloLanded() {
    if (rolloState_ == ROLLO_STATE_RETURN) {
        rolloState_ = ROLLO_STATE_SLEEPING;
        events().updateHighlights();
        return;
    }
    if (rolloState_ != ROLLO_STATE_IN_AIR) return;
    rolloState_ = ROLLO_STATE_AT_TABLE;
    const Table* table = findTable(rolloTarget_);
    if (!table) return;
    const Customer* victim = findCustomer(table->customer);
    const Customer* attacker = victim ? findCustomer(victim->fightPartner) : nullptr;
    if (victim && victim->state == CUSTOMER_FIGHTING && attacker) {
        const CustomerTemplate* victimTemplate = game_.findTemplate(victim->templateIndex);
        const CustomerTemplate* attackerTemplate = game_.findTemplate(attacker->templateIndex);
        rolloGrabTexts_[0] = victimTemplate ? victimTemplate->secondText : std::string();
        rolloGrabTexts_[1] = attackerTemplate ? attackerTemplate->secondText : std::string();
        events().rolloGrab(rolloGrabTexts_[0], rolloGrabTexts_[1]);
    } else {
        rolloReturn();
    }
}

void Level::rolloGrabbed() {
    const Table* table = findTable(rolloTarget_);
    Customer* victim = table ? findCustomer(table->customer) : nullptr;
    if (victim) victim->grabbed = 1;
    Customer* attacker = victim ? findCustomer(victim->fightPartner) : nullptr;
    if (!victim || !attacker) {
        rolloReturn();
        return;
    }
    attacker->grabbed = 1;
    const int32_t victimId = victim->id;
    const int32_t victimTable = victim->table;
    const int32_t attackerId = attacker->id;
    const int32_t attackerTable = attacker->table;
    events().kickCustomer(attackerTable, attackerId, 0);
    events().kickCustomer(victimTable, victimId, 1);
    events().fightStop(victimId);
    events().updateHighlights();
}

}  // namespace Zem
