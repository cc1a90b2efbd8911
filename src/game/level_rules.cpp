// The rules of a running level: the per-frame update, customers in queues and at tables, seating
// and table matches, neighbours and fights, points and the level end.
//
// Rules send events while they walk the level's containers, and a script may answer at once
// (nested delivery) by changing the very queue or list being walked. Walks over queues and
// orders therefore go over a snapshot of ids and look every record up again.
#include <algorithm>
#include <cstdlib>
#include <list>

#include "base/log.h"
#include "game/game.h"
#include "game/game_events.h"
#include "game/level.h"
#include "game/spell.h"
#include "game/tuning.h"
#include "script/event_manager.h"

namespace Zem {

namespace {
// Rules use this after looking a guest up again, since a handler may have moved the guest out of
// the queue being walked.
bool inQueue(const Queue& queue, int32_t customer) {
    return std::find(queue.customers.begin(), queue.customers.end(), customer) != queue.customers.end();
}

bool leavingOrFighting(const Customer& c) { return c.state == CUSTOMER_LEAVING || c.state == CUSTOMER_FIGHTING; }

// A guest on its way out (thrown out by Rollo too) or already in a fight can neither start one nor
// be drawn into one: nobody could stop that fight, and it would cost its lives twice.
bool canFight(const Customer& c) { return !leavingOrFighting(c) && c.state != CUSTOMER_GONE; }

// The type without the word "angry", when the type ends with it.
std::string baseType(const std::string& type) {
    static const std::string angry = "angry";
    // The length is tested first, because the subtraction below would wrap around for a type
    // shorter than five letters.
    if (type.size() < angry.size() || type.compare(type.size() - angry.size(), angry.size(), angry) != 0) return type;
    std::string result = type;
    // Once the ending has matched, each occurrence is erased, not just the last: "angrybobangry"
    // becomes "bob". The search goes on at the same position because the erase has pulled the
    // following text there.
    for (size_t at = result.find(angry); at != std::string::npos; at = result.find(angry, at))
        result.erase(at, angry.size());
    return result;
}
}  // namespace

// sendsBeforeCreation_ records how many sends the bus had started when this level was made.
// timerFinished() compares against it to tell events sent for an earlier level from its own.
LevelRules::LevelRules(LevelState& state, Game& game, LevelEvents& events, LevelService& service, const Level& owner)
    : state_(state),
      game_(game),
      events_(events),
      service_(service),
      owner_(owner),
      sendsBeforeCreation_(eventManager() ? eventManager()->sendsStarted() : 0) {}

// --- The per-frame update ------------------------------------------------------------------------

void LevelRules::update(float delta) {
    // Sampled before the early return and before the steps, so that with sampling on the steps of
    // this frame compare their deadlines with one and the same time.
    state_.clock.sample();
    const int32_t state = game_.gameState();
    if (state == GAME_STATE_PAUSED || state_.stopped || state != GAME_STATE_LEVEL) return;

    // A handler of any event a step sends may replace this level: the rest of the update is dropped.
    const auto live = [this] { return !replaced(); };
    service_.handleSpellTasks();
    if (live()) service_.handleClicks();
    // The stopped flag is tested again because a click or spell handled just above may have ended
    // the level. Lives lost in the steps below are noticed here in the next update, not in this
    // one.
    if (live() && livesMode() && !state_.stopped && game_.lives() <= 0) {
        events_.levelEnded(LEVEL_END_CODE_TOO_MANY_CUSTOMERS_LEFT_PISSED);
        stopLevel();
    }
    // While the Murga is in progress, arrivals, patience, the kitchen, disturbance and fight
    // timeouts stand still, while clicks, the waiter and spells go on. The test is repeated for
    // each step since an earlier step may have changed the answer. Level time itself is not held
    // back by it.
    if (live() && !state_.murgaInProgress()) arrivals();
    if (live()) murgaArrivals();
    if (live() && !state_.murgaInProgress()) queuePatience();
    if (live() && !state_.murgaInProgress()) tableCustomers();
    if (live() && !state_.murgaInProgress()) service_.kitchen();
    if (live() && !state_.murgaInProgress()) neighbourDisturbance();
    if (live() && !state_.murgaInProgress()) fightTimeouts();
    if (live()) service_.dispatchWaiterTask();
    if (live()) tableDisturbedFlags();
    if (live()) advanceSpells(delta);
    if (live()) removeFinishedOrders();
    // A level without a total time would have 0 or less left from its first frame, so totalTime >
    // 0 keeps it from ending at once. After the level has stopped, the return at the top keeps
    // this event from being sent again.
    if (live() && gameTimeLeft() <= 0.0f && !livesMode() && state_.totalTime > 0.0) {
        events_.timerFinished();
    }
}

// Lets in guests whose time has come. Where they go depends on their links: no queue and no table
// means gone, a table alone means seated directly, and a queue takes precedence over a table.
void LevelRules::arrivals() {
    const float t = now();
    for (auto& [id, c] : state_.customers) {
        // The comparison is strict, so a guest due at 10 enters in the first update whose time is
        // greater than 10.
        if (c.arrived || c.state != CUSTOMER_CREATED || !(t > c.arrivalTime)) continue;
        if (c.queue == -1 && c.table == -1) {
            // A guest with nowhere to go is marked as gone without an event; left as created it
            // would keep customersFinishedTest() false for good.
            c.state = CUSTOMER_GONE;
            c.render = RENDER_NONE;
            c.emotion = EMOTION_NONE;
        } else if (c.queue == -1) {
            // Marked before seatCustomer() sends its events, so the guest already counts as
            // arrived when handlers run.
            c.arrived = 1;
            c.menuDeadline = t + c.menuReadingTime;
            seatCustomer(id, c.table);
        } else if (Queue* queue = state_.findQueue(c.queue)) {
            // At a full queue nothing is marked, so the same guest is tried again in the next
            // update.
            if (static_cast<int32_t>(queue->customers.size()) < tuning().maxQueueLength) {
                c.state = CUSTOMER_QUEUED;
                c.render = RENDER_IDLE;
                c.emotion = EMOTION_NONE;
                c.arrived = 1;
                // Patience runs from entering the queue, not from arrivalTime: a guest due at 10,
                // let in at 14 with an interval of 8, loses satisfaction after 22.
                c.queueDeadline = t + c.queuePatienceInterval;
                appendQueueCustomer(c.queue, id);
                events_.gameEvent(GAME_EVENT_CUSTOMER_SPAWNED, id);
            } else if (livesMode() && state_.queues.size() > 1) {
                // Shares the C library generator with the scripts' math.random, so their seed counts.
                const size_t r = static_cast<size_t>(std::rand()) % (state_.queues.size() - 1);
                // The size test above keeps the divisor at 1 or more. Just the choice of queue
                // changes here; the guest is still not arrived, and the next update tries the
                // chosen queue under the same length limit.
                c.queue = std::next(state_.queues.begin(), static_cast<long>(r))->first;
            }
        }
        // A queue that does not exist (yet): the customer waits, as at a full queue.
    }
}

void LevelRules::murgaArrivals() {
    // An attack waits until no fight is running. Its entry stays pending meanwhile, so it is
    // delayed and not lost.
    if (!state_.fights.empty()) return;
    const float t = now();
    for (Murga& murga : state_.murgas) {
        if (!murga.pending || !(t > murga.attackTime)) continue;
        const bool seated = std::any_of(state_.tables.begin(), state_.tables.end(), [&](const auto& entry) {
            const Table& table = entry.second;
            const auto it = state_.customers.find(table.customer);
            return table.capacity > 0 && it != state_.customers.end() && it->second.type == murga.customerType;
        });
        // Without a seated guest of the wanted type the entry also stays pending, and it is tried
        // again each update until one sits down.
        if (!seated) continue;
        murga.pending = 0;
        state_.murgaTargetType = murga.customerType;
        service_.addSpellTask("murga");
    }
}

// Takes satisfaction from queued guests each time their interval runs out, and sends them away
// when none is left.
void LevelRules::queuePatience() {
    const float t = now();
    for (auto& [queueId, queue] : state_.queues) {
        // queueWalk_ is a member so that its memory is reused from frame to frame. It holds a copy
        // of the ids, which keeps the walk valid when a handler changes the queue.
        queueWalk_.assign(queue.customers.begin(), queue.customers.end());
        for (size_t i = 0; i < queueWalk_.size(); ++i) {
            const int32_t id = queueWalk_[i];
            Customer* c = state_.findCustomer(id);
            Queue* current = state_.findQueue(queueId);
            // A handler run for an earlier guest in this walk may have removed this one or moved
            // it elsewhere, in which case it is no longer this queue's concern.
            if (!c || !current || !inQueue(*current, id)) continue;
            if (!(t > c->queueDeadline)) continue;
            changeCustomerSatisfaction(id, tuning().standardPatiencePenalty);
            // Counted from now and not from the old deadline, so a late frame never brings two
            // penalties in a row: with an interval of 5, a deadline of 20 noticed at 20.3 moves to
            // 25.3.
            c->queueDeadline = t + c->queuePatienceInterval;
            if (c->satisfaction <= 0.0f) {
                // The -1 stands in the table's place: these points belong to a queue.
                events_.pointsChange(POINTS_TYPE_PENALTY, -1, c->queue, POINTS_PENALTY_CUSTOMER_LEFT);
                walkOut(id);
                loseLife();
            }
        }
    }
}

void LevelRules::tableCustomers() {
    for (auto& [id, c] : state_.customers)
        if (c.table != -1) tableCustomer(c);
}

// Time alone moves a guest from reading to ordering and from eating to paying here. In the three
// waiting states it just costs satisfaction, until patienceRanOut() decides between a fight and
// leaving.
void LevelRules::tableCustomer(Customer& c) {
    const float t = now();
    const int32_t id = c.id;
    // A customer who has already gone (state 11) but is still listed at its table is not sent
    // out a second time.
    if (c.satisfaction <= 0.0f && !leavingOrFighting(c) && c.state != CUSTOMER_GONE && !c.disturbed) {
        service_.dropOrders(id);
        setTableRender(c.table, TABLE_RENDER_EMPTY);
        events_.pointsChange(POINTS_TYPE_PENALTY, c.table, -1, POINTS_PENALTY_CUSTOMER_LEFT);
        walkOut(id);
        loseLife();
        return;
    }
    switch (c.state) {
    case CUSTOMER_READING:
        if (t > c.menuDeadline) {
            c.state = CUSTOMER_ORDERING;
            c.render = RENDER_ORDERING;
            events_.customerStateChange(id);
            setTableRender(c.table, TABLE_RENDER_MENUS);
            c.orderingDeadline = t + c.orderingPatienceInterval;
            if (c.disturbed) {
                c.disturbed = 0;
                c.disturbanceDeadline = t + c.neighbourGraceTime;
            }
            events_.gameEvent(GAME_EVENT_CUSTOMER_ORDERS, id);
        }
        break;
    case CUSTOMER_ORDERING:
    case CUSTOMER_WAITING_FOR_FOOD:
    case CUSTOMER_PAYING: {
        // A reference, so that the renewal below writes to the field belonging to the state. It is
        // bound before any event is sent; a handler that changes c.state does not change which
        // deadline is renewed.
        float& deadline = c.state == CUSTOMER_ORDERING           ? c.orderingDeadline
                          : c.state == CUSTOMER_WAITING_FOR_FOOD ? c.foodDeadline
                                                                 : c.payingDeadline;
        const float interval = c.state == CUSTOMER_ORDERING           ? c.orderingPatienceInterval
                               : c.state == CUSTOMER_WAITING_FOR_FOOD ? c.foodPatienceInterval
                                                                      : c.payingPatienceInterval;
        // The second condition catches satisfaction lost elsewhere, such as through a disliked
        // neighbour, without waiting for the deadline.
        if (t > deadline || c.satisfaction <= 0.0f) {
            changeCustomerSatisfaction(id, tuning().standardPatiencePenalty);
            deadline = t + interval;
            if (c.satisfaction <= 0.0f) patienceRanOut(c);
        }
        break;
    }
    case CUSTOMER_EATING:
        if (t > c.eatingEnd) {
            c.state = CUSTOMER_PAYING;
            c.render = RENDER_PAYING;
            events_.customerStateChange(id);
            setTableRender(c.table, TABLE_RENDER_EMPTY_PLATES);
            c.payingDeadline = t + c.payingPatienceInterval;
            events_.gameEvent(GAME_EVENT_CUSTOMER_PAYING, id);
        } else if (t > c.nextPlateStep) {
            Table* table = state_.findTable(c.table);
            // The range ends at HALF_FULL_PLATES because 1 is added below: 3, 4 and 5 become 4, 5
            // and 6. Empty plates (7) come only with the end of eating, above.
            if (table && table->render >= TABLE_RENDER_FULL_PLATES && table->render <= TABLE_RENDER_HALF_FULL_PLATES) {
                // The next step is a quarter of the eating time away: with eatingTime 8 the plates
                // change at most every 2 seconds.
                c.nextPlateStep = t + c.eatingTime * 0.25f;
                setTableRender(c.table, table->render + 1);
            }
        }
        break;
    default: break;
    }
}

// Orders are dropped first, as the guest will not eat whether it fights or leaves. If a fight is
// found, no penalty is charged here; stopFight() does that when the fight ends.
void LevelRules::patienceRanOut(Customer& c) {
    const int32_t id = c.id;
    service_.dropOrders(id);
    if (findSomeoneToFight(c)) return;
    events_.pointsChange(POINTS_TYPE_PENALTY, c.table, -1, POINTS_PENALTY_CUSTOMER_LEFT);
    walkOut(id);
    loseLife();
}

// Charges waiting guests for neighbours they dislike. The disturbed flag marks that the penalty
// has been taken: it is cleared after the grace time, and the next update with a negative sum
// charges again and starts a new grace time.
void LevelRules::neighbourDisturbance() {
    const float t = now();
    for (auto& [id, c] : state_.customers) {
        if (c.table == -1) {
            c.disturbed = 0;
        } else if (c.state == CUSTOMER_FIGHTING) {
            continue;
        } else if (c.state == CUSTOMER_ORDERING || c.state == CUSTOMER_WAITING_FOR_FOOD || c.state == CUSTOMER_PAYING) {
            const float sum = neighbourDislikeSum(c);
            if (sum < 0.0f && !c.disturbed) {
                // The sum is negative here, so this lowers satisfaction: attractions of -2 and 0.5
                // give -1.5 and cost 15 points of satisfaction.
                changeCustomerSatisfaction(id, sum * 10.0f);
                c.disturbed = 1;
                c.disturbanceDeadline = t + c.neighbourGraceTime;
            } else if (sum >= 0.0f) {
                c.disturbed = 0;
            } else if (t > c.disturbanceDeadline) {
                c.disturbed = 0;  // the penalty comes again once per grace time
            }
        } else {
            c.disturbed = 0;
        }
    }
}

// Asks for the end of a fight that has lasted too long, by event; the records change when
// stopFight() is called.
void LevelRules::fightTimeouts() {
    const float t = now();
    for (const Fight& fight : state_.fights) {
        Customer* attacker = state_.findCustomer(fight.attacker);
        Customer* victim = state_.findCustomer(fight.victim);
        if (!attacker || !victim) continue;
        // The fight does not time out while Rollo is at the victim's table. The deadline is not
        // moved, so an overdue fight is stopped as soon as that no longer holds.
        if (victim->table == state_.rolloTargetTable && state_.rolloState == ROLLO_STATE_AT_TABLE) continue;
        if (t > victim->fightDeadline) {
            // Moved on before the event is sent: if nothing answers it, the stop is requested
            // again 10 seconds later and not in each frame.
            victim->fightDeadline = t + FIGHT_DURATION;
            const int32_t victimId = fight.victim;  // the stop below removes this fight
            events_.fightStop(victimId);
            events_.updateHighlights();
            // The handler may have erased the list entry this loop stands on, so the walk must not
            // continue. Another overdue fight waits for the next update.
            return;
        }
    }
}

void LevelRules::tableDisturbedFlags() {
    for (auto& [id, table] : state_.tables) updateTableDisturbed(table);
}

// Stricter than the guest's own disturbed flag: one disliked neighbour is enough, with no
// offsetting. Attractions of -1 and 3 set the table's flag although their sum of 2 leaves the
// guest undisturbed.
void LevelRules::updateTableDisturbed(Table& table) {
    bool flag = false;
    const Customer* c = state_.findCustomer(table.customer);
    if (c && !leavingOrFighting(*c)) {
        for (int32_t neighbourId : table.neighbours) {
            const Table* neighbour = state_.findTable(neighbourId);
            const Customer* other = neighbour ? state_.findCustomer(neighbour->customer) : nullptr;
            if (other && attraction(*c, other->templateIndex) < 0.0f) {
                flag = true;
                break;
            }
        }
    }
    // An event goes out only when the flag changes; this runs for each table in each frame.
    if (flag == (table.disturbed != 0)) return;
    table.disturbed = flag ? 1 : 0;
    events_.tableStateChange(table.id);
}

void LevelRules::advanceSpells(float delta) {
    const float t = now();
    for (Spell* spell : state_.spells) {
        float progress = 0.0f;
        // A spell that is neither active nor cooling down gets no update. The progress value is
        // needed for the call alone.
        if (spell->isActive() || spell->state(&progress) == SPELL_COOLDOWN) spell->update(t, delta);
    }
}

void LevelRules::removeFinishedOrders() {
    // Runs near the end of the update, so the steps before it may still meet an order that has
    // just been served.
    state_.orders.remove_if([](const Order& o) { return o.state < ORDER_TAKEN || o.state > ORDER_CARRIED; });
}

// --- Queues ----------------------------------------------------------------------------------------

void LevelRules::appendQueueCustomer(int32_t queueId, int32_t customerId) {
    Queue* queue = state_.findQueue(queueId);
    if (!queue) return;
    Customer* c = state_.findCustomer(customerId);
    if (!c) {
        logFormat("ERROR: Invalid customer id %d in queue command", customerId);
        return;
    }
    // The queue's length is not checked here; arrivals() does so before calling, and any other
    // caller has to do it too if the limit is to hold.
    queue->customers.push_back(customerId);
    c->queue = queueId;
    c->table = -1;
    events_.moveCustomerToQueue(customerId, queueId);
}

void LevelRules::removeQueueCustomer(int32_t queueId, int32_t customerId) {
    Queue* queue = state_.findQueue(queueId);
    if (!queue) {
        logFormat("ERROR: Invalid queue id %d to removeQueuedCustomer %d to", queueId, customerId);
        return;
    }
    Customer* c = state_.findCustomer(customerId);
    if (!c) {
        logFormat("ERROR: Invalid customer id %d in queue command", customerId);
        return;
    }
    c->queue = -1;
    c->table = -1;
    const auto it = std::find(queue->customers.begin(), queue->customers.end(), customerId);
    if (it != queue->customers.end()) queue->customers.erase(it);
    // Sent even if the guest was not in this queue's list, since its links have been cleared in
    // either case.
    events_.removeCustomerFromQueue(customerId, queueId);
    // The test also stores its result in state_.customersFinished, so it must not be skipped when
    // only the event is unwanted.
    if (customersFinishedTest()) events_.customersFinished(customerId);
}

// Moves a guest to the back of a queue, which may be the one it stands in: 7, 8, 9 becomes 8, 9, 7
// when 7 is moved. The patience deadline is left alone, so moving gives no extra time.
void LevelRules::moveCustomerAmongstQueues(int32_t customerId, int32_t from, int32_t to) {
    Queue* source = state_.findQueue(from);
    if (!source) {
        logFormat("ERROR: Invalid from queue id %d to moveCustomerAmongstQueues %d to", from, customerId);
        return;
    }
    // Moving a lone guest to the back of its own queue would change nothing, so no event is sent.
    if (from == to && source->customers.size() < 2) return;
    Queue* target = state_.findQueue(to);
    if (!target) return;
    Customer* c = state_.findCustomer(customerId);
    if (!c) {
        logFormat("ERROR: Invalid customer id %d in moveCustomerAmongstQueues command", customerId);
        return;
    }
    if (leavingOrFighting(*c)) return;
    // The limit applies only to a different queue, as a move within one queue does not make it
    // longer.
    if (from != to && static_cast<int32_t>(target->customers.size()) >= tuning().maxQueueLength) return;
    // Only a customer standing in the source queue can be moved out of it.
    const auto it = std::find(source->customers.begin(), source->customers.end(), customerId);
    if (it == source->customers.end()) return;
    source->customers.erase(it);
    target->customers.push_back(customerId);
    c->queue = to;
    c->table = -1;
    events_.moveCustomerAmongstQueue(customerId, from, to);
}

// --- Tables ----------------------------------------------------------------------------------------

void LevelRules::seatCustomer(int32_t customerId, int32_t tableId) {
    static const char* const where = "Zem::Level::seatCustomer";
    Customer* c = state_.findCustomer(customerId);
    if (!c) {
        logFormat("ERROR: Invalid customer id (%d) in passed to (%s)", customerId, where);
        return;
    }
    Table* table = state_.findTable(tableId);
    if (!table) {
        logFormat("ERROR: Invalid table id (%d) passed to (%s)", tableId, where);
        return;
    }
    const std::string base = baseType(c->type);
    // A group that is too large is cut down and still seated: a group of 4 at a table for 2 goes
    // on as a group of 2.
    if (table->capacity < c->groupSize) {
        logFormat("ERROR: Group size (%d) is too large for table (%d). Table ID %d, Customer ID %d", c->groupSize,
                  table->capacity, tableId, customerId);
        c->groupSize = table->capacity;
    }
    c->table = tableId;
    c->state = CUSTOMER_READING;
    c->render = RENDER_READING;
    c->emotion = EMOTION_NONE;
    // Clears the guest's link but does not touch the queue's list. Since removeQueueCustomer()
    // sets the table to -1, it has to run before seating and not after it.
    c->queue = -1;
    c->menuDeadline = now() + c->menuReadingTime;
    const float bonus = tuning().standardPatienceBonus;
    // Types are compared without the "angry" ending, so both forms of a type continue a streak.
    // Three groups of one type at a fresh table give streaks of 1, 2 and 3; the first earns no
    // match points, the next two earn 200 and 300, and later ones stay at 300.
    if (table->type != base) {
        addCustomerSatisfaction(customerId, bonus);
        events_.customerStateChange(customerId);
        events_.pointsChange(POINTS_TYPE_SERVICE, tableId, -1, POINTS_SEATED);
        table->type = base;
        table->matchStreak = 1.0f;
    } else {
        events_.pointsChange(POINTS_TYPE_SERVICE, tableId, -1, POINTS_SEATED);
        table->matchStreak = std::min(table->matchStreak + 1.0f, 3.0f);
        events_.pointsChange(POINTS_TYPE_TABLE_MATCH, tableId, -1, table->matchStreak * POINTS_TABLE_MATCH_BONUS);
        // Set before the satisfaction is added, which works because addCustomerSatisfaction()
        // leaves the emotion as it is.
        c->emotion = EMOTION_LAUGHING;
        addCustomerSatisfaction(customerId, std::max(table->matchStreak, 1.0f) * bonus);
        events_.customerStateChange(customerId);
    }
    table->seatedCount = c->groupSize;
    // Completes the link in both directions before moveCustomerToTable is sent, so its handlers
    // find guest and table pointing at each other.
    table->customer = customerId;
    events_.moveCustomerToTable(customerId, tableId);
    events_.gameEvent(GAME_EVENT_CUSTOMER_SEATED, customerId);
}

void LevelRules::removeCustomerFromTable(int32_t customerId, int32_t tableId) {
    Table* table = state_.findTable(tableId);
    if (!table) {
        logFormat("ERROR: Invalid table id (%d) passed to (%s)", tableId, "Zem::Level::removeCustomerFromTable");
        return;
    }
    // Up to the table number no plates have come, so the seats are free at once. With plates on
    // the table seatedCount is kept, and tableCleaned() resets it.
    if (table->render <= TABLE_RENDER_TABLE_NUMBER) {
        logFormat("TABLE %d Customer removed", tableId);
        table->seatedCount = 0;
    }
    // The table is released even if the guest turns out to be unknown below.
    table->customer = -1;
    Customer* c = state_.findCustomer(customerId);
    if (!c) {
        logFormat("ERROR: Invalid customer id (%d) in queue command", customerId);
        return;
    }
    c->table = -1;
    c->queue = -1;
    events_.removeCustomerFromTable(customerId, tableId);
    events_.tableStateChange(tableId);
    if (customersFinishedTest()) events_.customersFinished(customerId);
}

// Sends the state change even when the value stays the same. A table becoming empty also changes
// which tables can be chosen, hence the refreshed highlights.
void LevelRules::setTableRender(int32_t tableId, int32_t render) {
    Table* table = state_.findTable(tableId);
    if (!table) return;
    table->render = render;
    events_.tableStateChange(tableId);
    if (render == TABLE_RENDER_EMPTY) service_.refreshHighlights();
}

void LevelRules::setTableIcon(int32_t tableId, int32_t icon) {
    Table* table = state_.findTable(tableId);
    if (!table) return;
    table->icon = icon;
    events_.tableStateChange(tableId);
}

// --- Satisfaction, walking out, lives -------------------------------------------------------------

void LevelRules::changeCustomerSatisfaction(int32_t customerId, float delta) {
    Customer* c = state_.findCustomer(customerId);
    if (!c) {
        logFormat("ERROR: Invalid customer id (%d) in passed to (%s)", customerId,
                  "Zem::Level::changeCustomerSatisfaction");
        return;
    }
    // Brought into range before the change, as the stored value may lie outside it: 130 with a
    // change of -20 becomes 100 and then 80, whereas adding first would give 100.
    c->satisfaction = std::clamp(c->satisfaction, 0.0f, 100.0f);
    c->satisfaction = std::clamp(c->satisfaction + delta, 0.0f, 100.0f);
    // A change of exactly 0 counts as happy.
    c->emotion = delta < 0.0f ? EMOTION_ANGRY : EMOTION_HAPPY;
    events_.customerChangeSatisfaction(customerId);
}

// The gentler counterpart of changeCustomerSatisfaction(): it keeps the emotion, applies no lower
// limit, and ignores guests who are leaving or fighting.
void LevelRules::addCustomerSatisfaction(int32_t customerId, float delta) {
    Customer* c = state_.findCustomer(customerId);
    if (!c || leavingOrFighting(*c)) return;
    c->satisfaction = std::min(c->satisfaction + delta, 100.0f);
    events_.customerChangeSatisfaction(customerId);
}

// Only begins the departure. The guest keeps its queue or table link, so handlers can still find
// its place; customerLeft() clears the links when the guest is really away.
void LevelRules::walkOut(int32_t customerId) {
    Customer* c = state_.findCustomer(customerId);
    if (!c) return;
    // The selection is dropped only if this guest stands at the front of the selected queue;
    // someone leaving from further back does not disturb it.
    if (state_.selectedQueue != -1 && state_.queueCustomer(state_.selectedQueue, 0) == customerId)
        state_.selectedQueue = -1;
    c->state = CUSTOMER_LEAVING;
    c->render = RENDER_LEAVING;
    c->emotion = EMOTION_NONE;
    events_.customerLeaving(customerId);
    service_.refreshHighlights();
}

void LevelRules::loseLife() {
    if (replaced()) return;                                                      // the lives are the new game's by now
    if (livesMode()) game_.setLives(game_.lives() > 0 ? game_.lives() - 1 : 0);  // scripts may set any count
}

void LevelRules::stopLevel() {
    // The flag is set before the game is paused, so a further call, also one made from within the
    // pause, returns here.
    if (state_.stopped) return;
    state_.stopped = 1;
    if (!replaced()) game_.pauseGame();  // the game may run a new level by now
    // Stops this level's own clock, which is right even when the game already runs another level.
    state_.clock.pause();
}

// Guests on their way out count as finished, while those who have not arrived yet do not. With no
// guests at all the answer is true; in lives mode it is always false, as new guests decide nothing
// there.
bool LevelRules::customersFinishedTest() {
    bool finished = !livesMode();
    if (finished)
        for (const auto& [id, c] : state_.customers)
            if (c.state != CUSTOMER_LEAVING && c.state != CUSTOMER_GONE) {
                finished = false;
                break;
            }
    state_.customersFinished = finished ? 1 : 0;
    return finished;
}

// Looks only at what lies on the tables. A guest who has just sat down may be at a table still
// rendered empty, so the level end needs customersFinishedTest() as well.
bool LevelRules::tablesFinishedTest() {
    bool finished = !livesMode();
    if (finished)
        for (const auto& [id, table] : state_.tables)
            if (table.render != TABLE_RENDER_EMPTY) {
                finished = false;
                break;
            }
    state_.tablesFinished = finished ? 1 : 0;
    return finished;
}

// --- Neighbours and fights ------------------------------------------------------------------------

bool LevelRules::findSomeoneToFight(Customer& c) {
    std::vector<int32_t> disliked;
    // The sum is not used: a single disliked neighbour can be attacked even if others make up for
    // it. Candidates come in ascending order of table id, and the first suitable one is taken.
    neighbourDislikeSum(c, &disliked);
    for (int32_t victimId : disliked) {
        const Customer* victim = state_.findCustomer(victimId);
        if (!victim || victim->type == "mrdour" || !canFight(*victim)) continue;
        // Copied before the event, because a handler may change or remove either record, and the
        // log below still needs the values.
        const int32_t attackerId = c.id;
        const int32_t attackerTable = c.table;
        const int32_t victimTable = victim->table;
        // Only announces the pair. States, deadlines and the entry in the fights list are set by
        // startFight().
        events_.fightStart(attackerId, victimId, locationOfTable(victimTable));
        events_.updateHighlights();
        logFormat(
            "*** foundSomeoneToFight() Victim found. *** C: ( %d ), T: ( %d ), VictimID: ( %d ), Victim Table: ( %d ).",
            attackerId, attackerTable, victimId, victimTable);
        return true;
    }
    return false;
}

// Puts both guests into the fighting state, takes away their orders and lists the pair. Once
// listed, the fight holds back murgaArrivals() and is watched by fightTimeouts().
void LevelRules::startFight(int32_t attackerId, int32_t victimId) {
    Customer* attacker = state_.findCustomer(attackerId);
    Customer* victim = state_.findCustomer(victimId);
    if (!attacker || !victim || attackerId == victimId) return;
    if (!canFight(*attacker) || !canFight(*victim)) {
        logFormat("Fight of %d with %d refused: one of them is leaving or fighting already", attackerId, victimId);
        return;
    }
    const float t = now();
    attacker->state = CUSTOMER_FIGHTING;
    attacker->render = RENDER_NONE;
    attacker->fightDeadline = t + FIGHT_DURATION;
    events_.customerStateChange(attackerId);
    service_.dropOrders(attackerId);
    victim->state = CUSTOMER_FIGHTING;
    victim->render = RENDER_FIGHTING;
    // Only the victim stores its partner, so a fight has to be stopped by the victim's id.
    // fightTimeouts() likewise reads the victim's deadline.
    victim->fightPartner = attackerId;
    victim->fightDeadline = t + FIGHT_DURATION;
    events_.customerStateChange(victimId);
    service_.dropOrders(victimId);
    state_.fights.push_back(Fight{attackerId, victimId});
    service_.refreshHighlights();
}

void LevelRules::stopFight(int32_t victimId) {
    Customer* victim = state_.findCustomer(victimId);
    if (!victim) return;
    Customer* attacker = state_.findCustomer(victim->fightPartner);
    if (!attacker) return;
    // A stop for a pair that is not fighting (any more) would send them out and charge them twice.
    // Ended before the fighters leave: a handler of their leaving may send the stop again.
    std::list<Fight>& fights = state_.fights;
    const auto fight = std::find_if(fights.begin(), fights.end(), [&](const Fight& f) { return f.victim == victimId; });
    if (fight == fights.end()) return;
    fights.erase(fight);
    // Kept as an id, because the events sent by stopFighter() may remove the record that the
    // pointer refers to.
    const int32_t attackerId = attacker->id;
    stopFighter(*victim);
    stopFighter(*attacker);
    victim = state_.findCustomer(victimId);
    attacker = state_.findCustomer(attackerId);
    // Both fighters are charged separately: with neither grabbed, two penalties of 300 go out, and
    // in lives mode two lives are lost through stopFighter().
    if (victim && !victim->grabbed)
        events_.pointsChange(POINTS_TYPE_PENALTY, victim->table, -1, POINTS_PENALTY_CUSTOMER_LEFT);
    if (attacker && !attacker->grabbed)
        events_.pointsChange(POINTS_TYPE_PENALTY, attacker->table, -1, POINTS_PENALTY_CUSTOMER_LEFT);
}

void LevelRules::stopFighter(Customer& fighter) {
    const int32_t id = fighter.id;
    fighter.state = CUSTOMER_LEAVING;
    fighter.emotion = EMOTION_NONE;
    fighter.render = RENDER_LEAVING;
    events_.customerStateChange(id);
    // Looked up again, as handlers of the event above may have removed the guest.
    Customer* c = state_.findCustomer(id);
    if (!c) return;
    if (Table* table = state_.findTable(c->table)) {
        // Menus can be taken away at once, so the table is free again. Plates in any stage from
        // full to empty leave it dirty, and it must be cleaned first. Other renders are left as
        // they are.
        if (table->render == TABLE_RENDER_MENUS) {
            table->seatedCount = 0;
            setTableRender(table->id, TABLE_RENDER_EMPTY);
        } else if (table->render >= TABLE_RENDER_FULL_PLATES && table->render <= TABLE_RENDER_EMPTY_PLATES) {
            setTableRender(table->id, TABLE_RENDER_DIRTY);
        }
    }
    walkOut(id);
    c = state_.findCustomer(id);
    if (c && !c->grabbed) loseLife();
}

// --- Scripts' answers and the level end -----------------------------------------------------------

void LevelRules::customerEmotionFinished(int32_t customerId) {
    Customer* c = state_.findCustomer(customerId);
    if (!c) return;
    c->emotion = EMOTION_NONE;
    events_.customerStateChange(customerId);
    c = state_.findCustomer(customerId);
    // For a leaving guest the end of the emotion is also the end of its stay. The state event
    // above goes out first, so its handlers still see the guest as leaving.
    if (c && c->state == CUSTOMER_LEAVING) {
        c->state = CUSTOMER_GONE;
        events_.gameEvent(GAME_EVENT_CUSTOMER_LEFT, customerId);
    }
}

void LevelRules::customerLeft(int32_t customerId) {
    Customer* c = state_.findCustomer(customerId);
    if (!c) return;
    if (c->table == -1) {
        if (c->queue != -1) {
            const int32_t queue = c->queue;
            // Cleared for any guest leaving the selected queue, not just the front one as in
            // walkOut().
            if (state_.selectedQueue == queue) state_.selectedQueue = -1;
            removeQueueCustomer(queue, customerId);
            events_.gameEvent(GAME_EVENT_CUSTOMER_LEFT, customerId);
        }
    } else {
        // Saved first, because removeCustomerFromTable() sets the guest's table to -1.
        const int32_t tableId = c->table;
        removeCustomerFromTable(customerId, tableId);
        events_.gameEvent(GAME_EVENT_CUSTOMER_LEFT, customerId);
        if (Table* table = state_.findTable(tableId)) {
            if (table->render == TABLE_RENDER_MENUS) setTableRender(tableId, TABLE_RENDER_EMPTY);
            // setTableRender() has sent events, so the table is looked up once more before it is
            // read.
            table = state_.findTable(tableId);
            if (table && table->render == TABLE_RENDER_EMPTY) service_.refreshHighlights();
        }
    }
    // Done last and for a guest without queue or table too. The finished tests made during the
    // removal do not depend on it, as they accept a leaving guest as well.
    if ((c = state_.findCustomer(customerId))) c->state = CUSTOMER_GONE;
}

void LevelRules::tableCleaned(int32_t tableId) {
    Table* table = state_.findTable(tableId);
    if (!table) return;
    // Only the cleaning that was started ends here; anything else at that id keeps its state.
    if (table->render != TABLE_RENDER_BEING_CLEANED) {
        logFormat("Table %d cleaned, but it was not being cleaned: ignored", tableId);
        return;
    }
    table->seatedCount = 0;
    setTableRender(tableId, TABLE_RENDER_EMPTY);
    // Both tests are run into variables, because each one stores its result in the state; joined
    // directly with &&, the second would be skipped whenever the first is false.
    const bool tables = tablesFinishedTest();
    const bool customers = customersFinishedTest();
    if (tables && customers) events_.tablesFinished(tableId);
}

void LevelRules::gameStateChanged(int32_t state) {
    if (state != GAME_STATE_LEVEL) return;
    state_.clock.resume();
    state_.clock.restart();
}

void LevelRules::customersFinished() {
    // Tests the other half only. The matching customersFinishedTest() has succeeded just before
    // the event is sent, so whichever half is completed last ends the level.
    if (tablesFinishedTest()) finish();
}

void LevelRules::tablesFinished() {
    if (customersFinishedTest()) finish();
}

void LevelRules::levelEnded(int32_t code) {
    // Known codes need nothing here, since the rules that send this event call stopLevel()
    // themselves right after it.
    if (code < LEVEL_END_CODE_TIME_UP || code > LEVEL_END_CODE_TASKS_COMPLETE_WITH_FAIL_SCORE)
        logMessage("*** [C++] Level::onLevelEnded. DEFAULT CASE.");
}

void LevelRules::timerFinished() {
    // A level created while this event was being delivered (a script restarting the evening from
    // its level-ended handler) is reached by the same delivery and must not end on its
    // predecessor's timer. A paused level still ends: the event says the time is up.
    const EventManager* bus = eventManager();
    // If this level was created during send 41, the stored count is 41, and the timer event with
    // that number or a lower one is ignored; one sent later, say 50, passes.
    if (bus && bus->currentSend() <= sendsBeforeCreation_) return;
    if (!state_.stopped) {
        events_.levelEnded(LEVEL_END_CODE_TIME_UP);
        stopLevel();
    }
}

void LevelRules::pointsChanged(const PointsRecord& record) {
    // The bounds match the values of PointsType, 0 to 5; a new type needs a higher limit here as
    // well. Penalties are added as positive amounts under their own type.
    if (record.type >= 0 && record.type < 6) state_.points[record.type] += record.amount;
}

void LevelRules::finish() {
    // A score equal to the target counts as reached. The target is read as unsigned, so a stored
    // -1 compares as roughly 4.29 billion.
    const int32_t code = state_.score() < static_cast<float>(static_cast<uint32_t>(state_.targetScore))
                             ? LEVEL_END_CODE_TASKS_COMPLETE_WITH_FAIL_SCORE
                             : LEVEL_END_CODE_TASKS_COMPLETE;
    events_.levelEnded(code);
    stopLevel();
}

float LevelRules::gameTimeLeft() const {
    // Lives mode has no time limit; a fixed positive value keeps tests for time running out from
    // succeeding.
    if (livesMode()) return 1.0f;
    // Not limited at 0: with a total of 180 and 182.5 elapsed the result is -2.5, so callers
    // should test for 0 or less.
    return static_cast<float>(state_.totalTime - state_.clock.elapsed());
}

// Works in one direction: how the given guest feels about the other type, which may differ from
// the reverse. An unknown template or a type without an entry counts as neutral, 0.
float LevelRules::attraction(const Customer& customer, int32_t otherTemplate) const {
    const CustomerTemplate* own = game_.findTemplate(customer.templateIndex);
    if (!own) return 0.0f;
    const auto it = own->attractions.find(otherTemplate);
    return it == own->attractions.end() ? 0.0f : it->second;
}

float LevelRules::neighbourDislikeSum(const Customer& customer, std::vector<int32_t>* disliked) const {
    const auto own = state_.tables.find(customer.table);
    if (customer.table == -1 || own == state_.tables.end()) return 0.0f;
    float sum = 0.0f;
    for (int32_t neighbourId : own->second.neighbours) {
        const auto neighbour = state_.tables.find(neighbourId);
        if (neighbour == state_.tables.end()) continue;
        const auto other = state_.customers.find(neighbour->second.customer);
        if (other == state_.customers.end()) continue;
        const float value = attraction(customer, other->second.templateIndex);
        sum += value;
        // Collected for each negative value whatever the sum is: attractions of -3 and 4 return 1
        // but still list one disliked neighbour.
        if (value < 0.0f && disliked) disliked->push_back(other->first);
    }
    return sum;
}

float LevelRules::now() const { return state_.now(); }

bool LevelRules::livesMode() const { return game_.gameMode() == 1; }

// Asked anew each time, since any event sent by a rule may lead to the level being replaced.
bool LevelRules::replaced() const { return owner_.replaced(); }

}  // namespace Zem
