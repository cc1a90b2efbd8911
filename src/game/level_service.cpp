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
// Holds because a lone item sits in the first hand: the methods that empty a hand move the second
// hand's item down, so the second is in use only while the first is.
bool handsFull(const Waiter& w) {
    return w.firstHand != WAITER_HAND_RENDER_EMPTY && w.secondHand != WAITER_HAND_RENDER_EMPTY;
}
}  // namespace

// A code that parses to no location is logged and dropped. A valid one waits in the click list
// until handleClicks, while the click event goes out at once, before anyone knows whether the
// click will be accepted.
void LevelService::addClick(const std::string& code) {
    const int32_t location = parseTaskLocation(code);
    if (location == TASK_LOCATION_NONE) {
        logFormat("ERROR: Invalid click target %s", code.c_str());
        return;
    }
    state_.clicks.push_back(location);
    events_.gameClick();
}

// Nothing is checked here. Whether the task makes sense is decided by taskRefusal at the moment
// the waiter would set off.
void LevelService::addWaiterTask(const std::string& code) { state_.waiterTasks.push_back(parseTaskLocation(code)); }

void LevelService::addSpellTask(const std::string& name) { state_.spellTasks.push_back(name); }

// Drains the list, so a task added while a spell is being activated is handled in the same call.
// Unknown names and spells that are already active are dropped without a report.
void LevelService::handleSpellTasks() {
    while (!state_.spellTasks.empty()) {
        // Copied, because pop_front destroys the stored string and the name is still needed for
        // the lookup.
        const std::string name = state_.spellTasks.front();
        state_.spellTasks.pop_front();
        Spell* spell = state_.findSpell(name);
        if (!spell || spell->isActive()) continue;
        // At most one spell is left waiting: the others still in that state are cancelled before
        // the new one starts, while spells in another state are left alone. The progress value is
        // required by the call and ignored.
        for (Spell* other : state_.spells) {
            float progress = 0.0f;
            if (other != spell && other->state(&progress) == SPELL_WAITING) other->cancel(true);
        }
        spell->activate();
    }
}

// Takes clicks in the order they came. Each is popped before it is handled, so a click added
// during handling is dealt with in this same loop and none is handled twice.
void LevelService::handleClicks() {
    while (!state_.clicks.empty()) {
        const int32_t location = state_.clicks.front();
        state_.clicks.pop_front();
        handleClick(location);
    }
}

void LevelService::handleClick(int32_t location) {
    // Active spells get the click first, in list order. The first that returns true consumes it,
    // and the normal meaning below is skipped.
    for (Spell* spell : state_.spells)
        if (spell->isActive() && spell->click(location)) return;

    if (location == TASK_LOCATION_KITCHEN_ORDER || location == TASK_LOCATION_KITCHEN_FOOD) {
        // The selected group stays selected; sending the waiter to the kitchen doesn't touch it.
        state_.waiterTasks.push_back(location);
    } else if (location == TASK_LOCATION_FR) {
        // A click on the floor lets go of the selected group.
        if (state_.selectedQueue != -1) selectQueue(-1);
    } else if (isQueueFront(location)) {
        // A refused front click still reaches selectQueue, which finds the same missing or leaving
        // group and ends with no selection, so an older selection is dropped too.
        const int32_t queue = queueOfLocation(location);
        const Customer* c = state_.findCustomer(state_.queueCustomer(queue, 0));
        if (!c || c->state == CUSTOMER_LEAVING) refuse(location, "nothing");
        selectQueue(queue);
    } else if (isQueueBack(location)) {
        // The back of a queue is a destination: the front group of the selected queue moves there.
        // Without a selection the click is refused. Either way the selection is cleared at the
        // end.
        if (state_.selectedQueue == -1) refuse(location, "nothing");
        if (state_.selectedQueue != -1) {
            const int32_t first = state_.queueCustomer(state_.selectedQueue, 0);
            // The group may have started leaving since the queue was selected, so it is looked up
            // again at click time.
            const Customer* c = state_.findCustomer(first);
            if (c && c->state != CUSTOMER_LEAVING)
                rules_.moveCustomerAmongstQueues(first, state_.selectedQueue, queueOfLocation(location));
        }
        selectQueue(-1);
    } else if (const int32_t tableId = tableOfLocation(location); tableId > 0) {
        Table* table = state_.findTable(tableId);
        if (!table) return;
        const Customer* guest = state_.findCustomer(table->customer);
        // A fight at the table comes before seating and waiter tasks. Both the state and a
        // recorded partner are needed, since rolloLanded and rolloGrabbed reach the second fighter
        // through fightPartner.
        if (guest && guest->state == CUSTOMER_FIGHTING && guest->fightPartner != -1) {
            // He can be sent only from sleep. While he is in the air, at a table or returning, the
            // click is refused and the selected group stays selected.
            if (state_.rolloState != ROLLO_STATE_SLEEPING) {
                refuse(location, "rollo");
                return;
            }
            // State and target are set before the jump event, so that a rolloLanded answered at
            // once finds him in the air with a table to look at.
            state_.rolloState = ROLLO_STATE_IN_AIR;
            state_.rolloTargetTable = tableId;
            selectQueue(-1);
            events_.rolloJump(tableId, state_.lightningRod() ? 1 : 0);
        } else if (state_.selectedQueue != -1) {
            const int32_t queue = state_.selectedQueue;
            const int32_t first = state_.queueCustomer(queue, 0);
            const Customer* c = state_.findCustomer(first);
            // The front group left after it was selected, so there is nobody to seat: the
            // selection is cleared and the click does nothing else.
            if (!c || c->state == CUSTOMER_LEAVING) {
                selectQueue(-1);
            } else if (table->customer != -1 || table->seatedCount != 0 || table->render != TABLE_RENDER_EMPTY) {
                // A table without guests is busy too while its render isn't empty, for example
                // when it is dirty or being cleaned.
                refuse(location, "busy");  // the group stays selected for another table
            } else if (table->capacity < c->groupSize) {
                // A group of 4 is refused at a table for 2. A table of exactly the group's size is
                // accepted.
                refuse(location, "small");
            } else {
                // The group leaves the queue before it sits down, so it is never listed in both
                // places. From here on the id is used, not the customer pointer found earlier.
                rules_.removeQueueCustomer(queue, first);
                rules_.seatCustomer(first, tableId);
                selectQueue(-1);
            }
        } else {
            // Not judged here: the waiter may have other tasks first, and those can change what
            // this table needs or what he holds.
            state_.waiterTasks.push_back(location);
        }
    }
}

// Pass -1 to clear. A queue whose front group is missing or leaving also ends as -1, so a
// selection starts out with a group that can be seated. The stored group size means something only
// while a queue is selected. Highlights are refreshed in all cases.
void LevelService::selectQueue(int32_t queue) {
    state_.selectedQueue = queue;
    if (queue != -1) {
        const Customer* c = state_.findCustomer(state_.queueCustomer(queue, 0));
        if (c && c->state != CUSTOMER_LEAVING)
            state_.selectedGroupSize = c->groupSize;
        else
            state_.selectedQueue = -1;
    }
    refreshHighlights();
}

// Call after a change to the selection or to who owns the highlights. An active highlighter
// replaces the level's own choice entirely; otherwise a selected group takes precedence over food
// in the waiter's hands. The final update event is sent whichever branch ran.
void LevelService::refreshHighlights() {
    if (state_.activeHighlighter) {
        state_.activeHighlighter->refresh();
    } else if (state_.highlightsEnabled) {
        if (state_.selectedQueue == -1) {
            if (state_.waiter.firstHand == WAITER_HAND_RENDER_CLOCHE ||
                state_.waiter.secondHand == WAITER_HAND_RENDER_CLOCHE)
                sendFoodHighlight();
            else
                events_.tableOptionHighlight(TABLE_OPTION_HIGHLIGHT_CLEAR, 0, 0);
        } else {
            // Asks for tables by minimum capacity, matching the test in handleClick that refuses a
            // table smaller than the group.
            events_.tableOptionHighlight(TABLE_OPTION_HIGHLIGHT_MIN_CAPACITY, state_.selectedGroupSize, 0);
        }
    }
    events_.updateHighlights();
}

// The pointer is kept and called on later refreshes, so the highlighter must stay alive until
// takeHighlightsBack or until another one replaces it.
void LevelService::handHighlightsTo(Highlighter* highlighter) {
    state_.highlightsEnabled = 0;
    state_.activeHighlighter = highlighter;
    refreshHighlights();
}

// The pointer is cleared before the refresh; otherwise the refresh would still go to the old
// highlighter.
void LevelService::takeHighlightsBack() {
    state_.activeHighlighter = nullptr;
    state_.highlightsEnabled = 1;
    refreshHighlights();
}

// Reports the sizes of the last two carried orders in list order, which is enough for two hands.
// Carried sizes 2 and then 4 give 4 and 2; a single order of 3 gives 3 and -1; none gives -1
// twice.
void LevelService::sendFoodHighlight() {
    int32_t last = -1;
    int32_t beforeLast = -1;
    for (const Order& order : state_.orders) {
        if (order.state != ORDER_CARRIED) continue;
        beforeLast = last;
        last = order.size;
    }
    events_.tableOptionHighlight(TABLE_OPTION_HIGHLIGHT_DELIVER_FOOD, last, beforeLast);
}

// Empties one hand holding the given item, trying the first hand first, and returns false with
// nothing changed if neither holds it. With two equal items, one remains.
bool LevelService::takeFromHands(int32_t held) {
    Waiter& waiter = state_.waiter;
    if (waiter.firstHand == held)
        waiter.firstHand = WAITER_HAND_RENDER_EMPTY;
    else if (waiter.secondHand == held)
        waiter.secondHand = WAITER_HAND_RENDER_EMPTY;
    else
        return false;
    // Restores the rule that a lone item is in the first hand: taking the order from order and
    // cloche leaves the cloche first and the second hand empty.
    if (waiter.firstHand == WAITER_HAND_RENDER_EMPTY) {
        waiter.firstHand = waiter.secondHand;
        waiter.secondHand = WAITER_HAND_RENDER_EMPTY;
    }
    return true;
}

// Withdraws the group's pending order and undoes its traces in the hands, kitchen and table. The
// flag is cleared first, so a repeated call does nothing.
void LevelService::dropOrders(int32_t customerId) {
    Customer* c = state_.findCustomer(customerId);
    if (!c || !c->hasOrder) return;
    c->hasOrder = 0;
    const int32_t size = c->groupSize;
    const int32_t tableId = c->table;
    auto chosen = state_.orders.end();
    // Orders carry a size but no customer, so any order of the group's size can stand for its own.
    // The one with the lowest state value is taken, and the strict comparison keeps the earliest
    // in the list among equals.
    for (auto it = state_.orders.begin(); it != state_.orders.end(); ++it)
        if (it->size == size && (chosen == state_.orders.end() || it->state < chosen->state)) chosen = it;
    if (chosen == state_.orders.end()) return;
    // Read before the erase, which invalidates the iterator.
    const int32_t state = chosen->state;
    state_.orders.erase(chosen);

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
    // An order in any other state, such as served, causes no hand, kitchen or table reset.
    default: return;
    }
    if (handChange) {
        events_.waiterTaskStateChange("");
        events_.updateHighlights();
    }
    if (kitchenChange) {
        events_.kitchenStateChange();
        events_.updateHighlights();
    }
    if (tableReset) {
        const Table* table = state_.findTable(tableId);
        // Empty plates are left standing. With the group gone, arriveAtTable turns them into a
        // cleaning job, whereas resetting the table would skip that.
        if (table && table->render != TABLE_RENDER_EMPTY_PLATES) {
            rules_.setTableRender(tableId, TABLE_RENDER_EMPTY);
            events_.tableStateChange(tableId);
        }
    }
}

// --- The waiter --------------------------------------------------------------------------------------

void LevelService::dispatchWaiterTask() {
    // Starts at most one task per call. Refused tasks are reported and discarded until one passes
    // or the list runs out; a busy waiter leaves the list untouched.
    Waiter& waiter = state_.waiter;
    int32_t task = TASK_LOCATION_NONE;
    // Tasks are judged when the waiter would set off, after the ones before them have changed his hands.
    while (!waiter.busy && !state_.waiterTasks.empty()) {
        task = state_.waiterTasks.front();
        state_.waiterTasks.pop_front();
        const char* reason = taskRefusal(task);
        if (!reason) break;
        refuse(task, reason);
        task = TASK_LOCATION_NONE;
    }
    if (task == TASK_LOCATION_NONE) return;
    // Already there, so the task is carried out at once, with no walk and no busy period.
    if (task == waiter.location) {
        arriveAt(task);
        return;
    }
    // Busy before the scripts hear of the walk: an answer they send at once must find it so.
    waiter.location = task;
    // From here location names the destination, not where he set out from. Busy holds back further
    // tasks until it is cleared, as waiterArrived does.
    waiter.busy = 1;
    events_.waiterTaskStateChange(taskLocationCode(task));
}

void LevelService::refuse(int32_t location, const char* reason) {
    events_.clickRefused(taskLocationCode(location), reason);
}

// Returns nullptr when the task may go ahead, otherwise the reason code for refuse. It changes
// nothing, and passing it is no guarantee: the arrive methods check again, because guests, food
// and hands can change during the walk.
const char* LevelService::taskRefusal(int32_t location) const {
    const Waiter& waiter = state_.waiter;
    const auto holds = [&](int32_t value) { return waiter.firstHand == value || waiter.secondHand == value; };
    const auto anyOrder = [&](int32_t state) {
        return std::any_of(state_.orders.begin(), state_.orders.end(),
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
    const Table* table = state_.findTable(tableId);
    if (!table) return "nothing";
    const Customer* c = state_.findCustomer(table->customer);
    // False for a missing guest as well as a fighting one, which is why the plates case below has
    // to test for no guest separately.
    const bool calm = c && c->state != CUSTOMER_FIGHTING;
    switch (table->render) {
    case TABLE_RENDER_MENUS:
        if (!calm) return "nothing";
        return handsFull(state_.waiter) ? "hands" : nullptr;
    // Passes for a calm group that will pay and for abandoned plates that will be cleared; only a
    // fighting group blocks it.
    case TABLE_RENDER_EMPTY_PLATES: return !c || calm ? nullptr : "nothing";
    case TABLE_RENDER_DIRTY: return nullptr;
    case TABLE_RENDER_TABLE_NUMBER: {
        if (!c) return "nothing";
        // The same match as in serveFood: a table seating 3 needs a carried order of size 3, and a
        // plate for 2 doesn't count.
        const bool carried = std::any_of(state_.orders.begin(), state_.orders.end(), [&](const Order& o) {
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

// Hands in every order he holds in one visit and starts them cooking. A cloche he carries stays
// with him.
void LevelService::arriveAtKitchenOrder() {
    Waiter& waiter = state_.waiter;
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
        // After handing in from order and cloche, the cloche moves to the first hand, where a lone
        // item belongs.
        if (waiter.firstHand == WAITER_HAND_RENDER_EMPTY) {
            waiter.firstHand = waiter.secondHand;
            waiter.secondHand = WAITER_HAND_RENDER_EMPTY;
        }
        events_.updateHighlights();
        events_.waiterTaskStateChange("ko");
    }
    // One time is read for the whole batch, so orders handed in together finish together. Handed
    // in at 30 with a cook time of 5, each gets a ready time of 35.
    const float t = now();
    for (Order& order : state_.orders) {
        if (order.state != ORDER_TAKEN) continue;
        order.state = ORDER_COOKING;
        order.readyTime = t + state_.cookTime;
    }
}

void LevelService::arriveAtKitchenFood() {
    Waiter& waiter = state_.waiter;
    std::list<Order>& orders = state_.orders;
    // Serials are collected first and each order is looked up again below. The events sent in the
    // loop may lead to orders being dropped, which would invalidate a running list iterator.
    std::vector<uint32_t> ready;
    for (const Order& order : orders)
        if (order.state == ORDER_READY) ready.push_back(order.serial);
    bool pickedUp = false;
    for (uint32_t serial : ready) {
        const auto order =
            std::find_if(orders.begin(), orders.end(), [&](const Order& o) { return o.serial == serial; });
        if (order == orders.end() || order->state != ORDER_READY) continue;
        // Fills the first free hand and stops when both are taken. With three orders ready and
        // empty hands, two are picked up and the third stays ready for another visit.
        if (waiter.firstHand == WAITER_HAND_RENDER_EMPTY)
            waiter.firstHand = WAITER_HAND_RENDER_CLOCHE;
        else if (waiter.secondHand == WAITER_HAND_RENDER_EMPTY)
            waiter.secondHand = WAITER_HAND_RENDER_CLOCHE;
        else
            break;
        order->state = ORDER_CARRIED;
        pickedUp = true;
        events_.kitchenStateChange();
        events_.updateHighlights();
        events_.waiterTaskStateChange("kf");
    }
    // Sent once after the loop, so that it covers both plates when two were picked up.
    if (pickedUp) sendFoodHighlight();
}

// The table's render decides what the visit means. Conditions are tested again here since the walk
// took time, and a visit that no longer fits does nothing. Ids are passed on instead of pointers,
// as the called methods send events.
void LevelService::arriveAtTable(int32_t tableId) {
    const Table* table = state_.findTable(tableId);
    if (!table) return;
    const Customer* c = state_.findCustomer(table->customer);
    switch (table->render) {
    case TABLE_RENDER_MENUS:
        if (c && !handsFull(state_.waiter) && c->state != CUSTOMER_FIGHTING) takeOrder(tableId, c->id);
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

// The caller must have checked that the customer exists and that a hand is free; neither is tested
// here.
void LevelService::takeOrder(int32_t tableId, int32_t customerId) {
    Customer* c = state_.findCustomer(customerId);
    Waiter& waiter = state_.waiter;
    c->render = RENDER_IDLE;
    c->state = CUSTOMER_WAITING_FOR_FOOD;
    c->foodDeadline = now() + c->foodPatienceInterval;
    events_.customerStateChange(customerId);
    waiter.busy = 0;
    // With the first hand taken, the second must be free, because arriveAtTable has ruled out full
    // hands.
    if (waiter.firstHand == WAITER_HAND_RENDER_EMPTY)
        waiter.firstHand = WAITER_HAND_RENDER_ORDER;
    else
        waiter.secondHand = WAITER_HAND_RENDER_ORDER;
    events_.updateHighlights();
    events_.waiterTaskStateChange(taskLocationCode(locationOfTable(tableId)));
    rules_.setTableRender(tableId, TABLE_RENDER_TABLE_NUMBER);
    const Table* table = state_.findTable(tableId);
    // The size is the table's seated count, which serveFood later compares with. Ready time stays
    // 0 until the order is handed in, and the serial lets the kitchen methods find the order again
    // after sending events.
    state_.orders.push_back(Order{table->seatedCount, ORDER_TAKEN, 0.0f, state_.nextOrderSerial++});
    // Looked up again, since the events and the render change above may have removed the customer.
    if ((c = state_.findCustomer(customerId))) c->hasOrder = 1;
    events_.pointsChange(POINTS_TYPE_SERVICE, tableId, -1, POINTS_ORDER_TAKEN);
    actionStreak(WAITER_ACTION_ORDER_TAKEN, tableId);
}

void LevelService::serveFood(int32_t tableId, int32_t customerId) {
    const float t = now();
    const Table* table = state_.findTable(tableId);
    std::list<Order>& orders = state_.orders;
    // Takes the first carried order of the right size, whichever group it was written for. Without
    // a match nothing changes and the plate stays in hand.
    const auto order = std::find_if(orders.begin(), orders.end(), [&](const Order& o) {
        return o.state == ORDER_CARRIED && o.size == table->seatedCount;
    });
    if (order == orders.end()) return;
    order->state = ORDER_SERVED;
    rules_.setTableRender(tableId, TABLE_RENDER_FULL_PLATES);
    if (Customer* c = state_.findCustomer(customerId)) {
        c->hasOrder = 0;
        c->state = CUSTOMER_EATING;
        c->render = RENDER_EATING;
        // With an eating time of 8 starting at 20, eating ends at 28 and the first plate step
        // falls at 22, a quarter of the way through.
        c->eatingEnd = t + c->eatingTime;
        c->nextPlateStep = t + c->eatingTime * 0.25f;
        events_.customerStateChange(customerId);
    }
    rules_.changeCustomerSatisfaction(customerId, tuning().standardPatienceBonus);
    Waiter& waiter = state_.waiter;
    // If the first hand holds no cloche, the served one must have been in the second. Otherwise
    // the second hand's item moves down to fill the gap.
    if (waiter.firstHand == WAITER_HAND_RENDER_CLOCHE) {
        waiter.firstHand = waiter.secondHand;
        waiter.secondHand = WAITER_HAND_RENDER_EMPTY;
    } else {
        waiter.secondHand = WAITER_HAND_RENDER_EMPTY;
    }
    events_.waiterTaskStateChange("");
    events_.pointsChange(POINTS_TYPE_SERVICE, tableId, -1, POINTS_FOOD_SERVED);
    actionStreak(WAITER_ACTION_FOOD_SERVED, tableId);
    events_.gameEvent(GAME_EVENT_CUSTOMER_EATING, customerId);
    // The served order has already left the carried state, so this names just the food still in
    // his hands.
    sendFoodHighlight();
}

void LevelService::collectBill(int32_t tableId, int32_t customerId) {
    // Read before the events and the walk-out, after which the customer may no longer be there.
    // The caller must pass an existing customer. A satisfaction of exactly 100 earns the tip.
    const bool tip = state_.findCustomer(customerId)->satisfaction >= 100.0f;
    events_.pointsChange(POINTS_TYPE_SERVICE, tableId, -1, POINTS_BILL_COLLECTED);
    actionStreak(WAITER_ACTION_BILL_COLLECTED, tableId);
    if (tip) events_.pointsChange(POINTS_TYPE_TIP, tableId, -1, POINTS_TIP_BONUS);
    rules_.walkOut(customerId);
    rules_.setTableRender(tableId, TABLE_RENDER_DIRTY);
}

void LevelService::startCleaning(int32_t tableId) {
    events_.cleanTable(tableId);
    events_.pointsChange(POINTS_TYPE_SERVICE, tableId, -1, POINTS_CLEANING_STARTED);
    actionStreak(WAITER_ACTION_CLEANING_STARTED, tableId);
    // While this render stands, tableTaskRefusal turns down further visits, so the table isn't
    // cleaned twice.
    rules_.setTableRender(tableId, TABLE_RENDER_BEING_CLEANED);
}

// Rewards doing the same kind of action in a row, at whatever tables. A different action restarts
// the count at 1 and pays nothing.
void LevelService::actionStreak(WaiterAction action, int32_t tableId) {
    Waiter& waiter = state_.waiter;
    if (action != waiter.lastAction) {
        waiter.lastAction = action;
        waiter.repeatCount = 1;
        return;
    }
    // The second action in a row pays 2 times the bonus, the third 3 times, and from the ninth on
    // it stays at 9 times.
    waiter.repeatCount = std::min(waiter.repeatCount + 1, 9);
    events_.pointsChange(POINTS_TYPE_STREAK, tableId, -1, static_cast<float>(waiter.repeatCount) * POINTS_STREAK_BONUS);
}

void LevelService::waiterArrived(int32_t location) {
    // During a Murga attack the waiter walks for the Murga spell, which handles arrivals.
    if (state_.murgaInProgress()) return;
    // Cleared before the task is carried out, so he counts as free even if the visit achieves
    // nothing.
    state_.waiter.busy = 0;
    arriveAt(location);
}

void LevelService::customerKicked() {
    // If both fighters are reported kicked, the first report sends him home and the second finds
    // him returning and is ignored.
    if (state_.rolloState == ROLLO_STATE_AT_TABLE) rolloReturn();
}

// --- The kitchen ---------------------------------------------------------------------------------------

void LevelService::kitchen() {
    // Moves finished orders from cooking to ready and then reports whether the cook is working.
    // Finished serials are gathered first because the events below may change the order list.
    const float t = now();
    std::list<Order>& orders = state_.orders;
    std::vector<uint32_t> done;
    for (const Order& order : orders)
        if (order.state == ORDER_COOKING && t > order.readyTime) done.push_back(order.serial);
    for (uint32_t serial : done) {
        const auto order =
            std::find_if(orders.begin(), orders.end(), [&](const Order& o) { return o.serial == serial; });
        if (order == orders.end() || order->state != ORDER_COOKING) continue;
        order->state = ORDER_READY;
        // Copied before the events, since the order may be erased while they are handled.
        const int32_t size = order->size;
        events_.kitchenStateChange();
        events_.updateHighlights();
        events_.gameEvent(GAME_EVENT_ORDER_READY, size);
    }
    // Counted after the orders above are finished, so the cook goes idle in the same call that
    // readies the last one. The two events go out only when busy changes, not on every call.
    const bool busy =
        std::any_of(orders.begin(), orders.end(), [](const Order& o) { return o.state == ORDER_COOKING; });
    if (busy == (state_.cookBusy != 0)) return;
    state_.cookBusy = busy ? 1 : 0;
    events_.cookStateChange(state_.cookBusy);
    events_.orderWheelChange(state_.cookBusy);
}

// --- Rollo ------------------------------------------------------------------------------------------------

void LevelService::rolloReturn() {
    // Set before the jump event, so a landing reported at once is taken as the end of the way
    // home.
    state_.rolloState = ROLLO_STATE_RETURN;
    events_.rolloJump(-1, 0);
}

// Serves both landings: at home he goes to sleep and can be sent again, at a table he goes for the
// fighters. A landing reported in any other state is ignored.
void LevelService::rolloLanded() {
    if (state_.rolloState == ROLLO_STATE_RETURN) {
        state_.rolloState = ROLLO_STATE_SLEEPING;
        events_.updateHighlights();
        return;
    }
    if (state_.rolloState != ROLLO_STATE_IN_AIR) return;
    state_.rolloState = ROLLO_STATE_AT_TABLE;
    const Table* table = state_.findTable(state_.rolloTargetTable);
    if (!table) return;
    const Customer* victim = state_.findCustomer(table->customer);
    const Customer* attacker = victim ? state_.findCustomer(victim->fightPartner) : nullptr;
    // The fight may have ended or a fighter may have gone while he was in the air; then he turns
    // back without grabbing anyone.
    if (victim && victim->state == CUSTOMER_FIGHTING && attacker) {
        const CustomerTemplate* victimTemplate = game_.findTemplate(victim->templateIndex);
        const CustomerTemplate* attackerTemplate = game_.findTemplate(attacker->templateIndex);
        state_.rolloGrabTexts[0] = victimTemplate ? victimTemplate->secondText : std::string();
        state_.rolloGrabTexts[1] = attackerTemplate ? attackerTemplate->secondText : std::string();
        events_.rolloGrab(state_.rolloGrabTexts[0], state_.rolloGrabTexts[1]);
    } else {
        rolloReturn();
    }
}

void LevelService::rolloGrabbed() {
    const Table* table = state_.findTable(state_.rolloTargetTable);
    Customer* victim = table ? state_.findCustomer(table->customer) : nullptr;
    if (victim) victim->grabbed = 1;
    Customer* attacker = victim ? state_.findCustomer(victim->fightPartner) : nullptr;
    // Either fighter may have disappeared between landing and grabbing, and without both there is
    // no pair to kick out.
    if (!victim || !attacker) {
        rolloReturn();
        return;
    }
    attacker->grabbed = 1;
    // Copied before the first event, because kicking one customer may remove either of them and
    // leave these pointers dangling.
    const int32_t victimId = victim->id;
    const int32_t victimTable = victim->table;
    const int32_t attackerId = attacker->id;
    const int32_t attackerTable = attacker->table;
    // The last argument tells the two apart: 0 for the attacker, 1 for the victim. The fight
    // itself is stopped afterwards, by the victim's id.
    events_.kickCustomer(attackerTable, attackerId, 0);
    events_.kickCustomer(victimTable, victimId, 1);
    events_.fightStop(victimId);
    events_.updateHighlights();
}

float LevelService::now() const { return state_.now(); }

}  // namespace Zem
