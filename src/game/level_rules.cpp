// The rules of a running level: the per-frame update, customers in queues and at tables, seating
// and table matches, neighbours and fights, points and the level end.
//
// Rules send events while they walk the level's containers, and a script may answer at once
// (nested delivery) by changing the very queue or list being walked. Walks over queues and
// orders therefore go over a snapshot of ids and look every record up again.
#include <algorithm>
#include <cstdlib>

#include "app/log.h"
#include "game/game.h"
#include "game/game_events.h"
#include "game/level.h"
#include "game/spell.h"
#include "game/tuning.h"

namespace Zem {

namespace {
// The level whose own timer event is being delivered (none for one a script sends).
const Level* timerSender = nullptr;

bool inQueue(const Queue& queue, int32_t customer) {
    return std::find(queue.customers.begin(), queue.customers.end(), customer) != queue.customers.end();
}

bool leavingOrFighting(const Customer& c) { return c.state == CUSTOMER_LEAVING || c.state == CUSTOMER_FIGHTING; }

// The type without the word "angry", when the type ends with it.
std::string baseType(const std::string& type) {
    static const std::string angry = "angry";
    if (type.size() < angry.size() || type.compare(type.size() - angry.size(), angry.size(), angry) != 0) return type;
    std::string result = type;
    for (size_t at = result.find(angry); at != std::string::npos; at = result.find(angry, at)) result.erase(at, angry.size());
    return result;
}
}  // namespace

bool Level::onEvent(int32_t eventId, void* data) {
    const auto intField = [data](int index) { return static_cast<const int32_t*>(data)[index]; };
    if (!data && eventId != EVENT_TYPE_FRAME_ENTER_ID && eventId != EVENT_TYPE_LEVEL_TIMER_FINISHED &&
        eventId != EVENT_TYPE_LEVEL_ROLLO_LANDED && eventId != EVENT_TYPE_LEVEL_ROLLO_GRABBED)
        return false;
    switch (eventId) {
        case EVENT_TYPE_FRAME_ENTER_ID:
            update(data ? static_cast<const FrameEventData*>(data)->delta : 0.0f);
            break;
        case EVENT_TYPE_GAME_STATE:
            if (static_cast<const GameStateRecord*>(data)->state == GAME_STATE_LEVEL) {
                clock_.resume();
                clock_.restart();
            }
            break;
        case EVENT_TYPE_LEVEL_CUSTOMERS_FINISHED:
            if (tablesFinishedTest()) finish();
            break;
        case EVENT_TYPE_LEVEL_TABLES_FINISHED:
            if (customersFinishedTest()) finish();
            break;
        case EVENT_TYPE_LEVEL_ENDED:
            if (intField(0) < LEVEL_END_CODE_TIME_UP || intField(0) > LEVEL_END_CODE_TASKS_COMPLETE_WITH_FAIL_SCORE)
                logMessage("*** [C++] Level::onLevelEnded. DEFAULT CASE.");
            break;
        case EVENT_TYPE_LEVEL_TIMER_FINISHED:
            // A level created inside this very delivery (a script restarting the game from its
            // level-ended handler) must not end on its predecessor's timer, paused or already running.
            if (!stopped_ && !clock_.paused() && (!timerSender || timerSender == this)) {
                events().levelEnded(LEVEL_END_CODE_TIME_UP);
                stopLevel();
            }
            break;
        case EVENT_TYPE_LEVEL_CUSTOMER_EMOTION_FINISHED:
            onCustomerEmotionFinished(intField(0));
            break;
        case EVENT_TYPE_LEVEL_CUSTOMER_LEFT:
            onCustomerLeft(intField(0));
            break;
        case EVENT_TYPE_LEVEL_WAITER_TASK_ARRIVED:
            // During a Murga attack the waiter walks for the Murga spell, which handles arrivals.
            if (!murgaInProgress()) {
                waiter_.busy = 0;
                arriveAt(parseTaskLocation(static_cast<const TextRecord*>(data)->text));
            }
            break;
        case EVENT_TYPE_LEVEL_TABLE_CLEANED:
            onTableCleaned(intField(0));
            break;
        case EVENT_TYPE_LEVEL_POINTS_CHANGE: {
            const auto* record = static_cast<const PointsRecord*>(data);
            if (record->type >= 0 && record->type < 6) points_[record->type] += record->amount;
            break;
        }
        case EVENT_TYPE_LEVEL_FIGHT_START:
            startFight(intField(0), intField(1));
            break;
        case EVENT_TYPE_LEVEL_FIGHT_STOP:
            stopFight(intField(0));
            break;
        case EVENT_TYPE_LEVEL_CUSTOMER_KICKED:
            if (rolloState_ == ROLLO_STATE_AT_TABLE) rolloReturn();
            break;
        case EVENT_TYPE_LEVEL_ROLLO_LANDED:
            rolloLanded();
            break;
        case EVENT_TYPE_LEVEL_ROLLO_GRABBED:
            rolloGrabbed();
            break;
        default:
            break;
    }
    return false;
}

// --- The per-frame update ------------------------------------------------------------------------

void Level::update(float delta) {
    clock_.sample();
    const int32_t state = game_.gameState();
    if (state == GAME_STATE_PAUSED || stopped_ || state != GAME_STATE_LEVEL) return;

    // A handler of any event a step sends may replace this level: the rest of the update is dropped.
    const auto live = [this] { return !replaced(); };
    handleSpellTasks();
    if (live()) handleClicks();
    if (live() && modeOne() && !stopped_ && game_.lives() <= 0) {
        events().levelEnded(LEVEL_END_CODE_TOO_MANY_CUSTOMERS_LEFT_PISSED);
        stopLevel();
    }
    if (live() && !murgaInProgress()) arrivals();
    if (live()) murgaArrivals();
    if (live() && !murgaInProgress()) queuePatience();
    if (live() && !murgaInProgress()) tableCustomers();
    if (live() && !murgaInProgress()) kitchen();
    if (live() && !murgaInProgress()) neighbourDisturbance();
    if (live() && !murgaInProgress()) fightTimeouts();
    if (live()) dispatchWaiterTask();
    if (live()) tableDisturbedFlags();
    if (live()) advanceSpells(delta);
    if (live()) removeFinishedOrders();
    if (live() && gameTimeLeft() <= 0.0f && !modeOne() && totalTime_ > 0.0) {
        // Marked as this level's own: a level a script creates while it is delivered (a restart
        // from the level-ended handler) is reached by the same delivery and must not end on it.
        const Level* outer = timerSender;
        timerSender = this;
        events().timerFinished();
        timerSender = outer;
    }
}

void Level::arrivals() {
    const float t = now();
    for (auto& [id, c] : customers_) {
        if (c.arrived || c.state != CUSTOMER_CREATED || !(t > c.arrivalTime)) continue;
        if (c.queue == -1 && c.table == -1) {
            c.state = CUSTOMER_GONE;
            c.render = RENDER_NONE;
            c.emotion = EMOTION_NONE;
        } else if (c.queue == -1) {
            c.arrived = 1;
            c.menuDeadline = t + c.menuReadingTime;
            seatCustomer(id, c.table);
        } else if (Queue* queue = findQueue(c.queue)) {
            if (static_cast<int32_t>(queue->customers.size()) < tuning().maxQueueLength) {
                c.state = CUSTOMER_QUEUED;
                c.render = RENDER_IDLE;
                c.emotion = EMOTION_NONE;
                c.arrived = 1;
                c.queueDeadline = t + c.queuePatienceInterval;
                appendQueueCustomer(c.queue, id);
                events().gameEvent(GAME_EVENT_CUSTOMER_SPAWNED, id);
            } else if (modeOne() && queues_.size() > 1) {
                // Shares the C library generator with the scripts' math.random, so their seed counts.
                const size_t r = static_cast<size_t>(std::rand()) % (queues_.size() - 1);
                c.queue = std::next(queues_.begin(), static_cast<long>(r))->first;
            }
        }
        // A queue that does not exist (yet): the customer waits, as at a full queue.
    }
}

void Level::murgaArrivals() {
    if (!fights_.empty()) return;
    const float t = now();
    for (Murga& murga : murgas_) {
        if (!murga.pending || !(t > murga.attackTime)) continue;
        const bool seated = std::any_of(tables_.begin(), tables_.end(), [&](const auto& entry) {
            const Table& table = entry.second;
            const auto it = customers_.find(table.customer);
            return table.capacity > 0 && it != customers_.end() && it->second.type == murga.customerType;
        });
        if (!seated) continue;
        murga.pending = 0;
        murgaTargetType_ = murga.customerType;
        addSpellTask("murga");
    }
}

void Level::queuePatience() {
    const float t = now();
    for (auto& [queueId, queue] : queues_) {
        queueWalk_.assign(queue.customers.begin(), queue.customers.end());
        for (size_t i = 0; i < queueWalk_.size(); ++i) {
            const int32_t id = queueWalk_[i];
            Customer* c = findCustomer(id);
            Queue* current = findQueue(queueId);
            if (!c || !current || !inQueue(*current, id)) continue;
            if (!(t > c->queueDeadline)) continue;
            changeCustomerSatisfaction(id, tuning().standardPatiencePenalty);
            c->queueDeadline = t + c->queuePatienceInterval;
            if (c->satisfaction <= 0.0f) {
                events().pointsChange(POINTS_TYPE_PENALTY, -1, c->queue, POINTS_PENALTY_CUSTOMER_LEFT);
                walkOut(id);
                loseLife();
            }
        }
    }
}

void Level::tableCustomers() {
    for (auto& [id, c] : customers_)
        if (c.table != -1) tableCustomer(c);
}

void Level::tableCustomer(Customer& c) {
    const float t = now();
    const int32_t id = c.id;
    // A customer who has already gone (state 11) but is still listed at its table is not sent
    // out a second time.
    if (c.satisfaction <= 0.0f && !leavingOrFighting(c) && c.state != CUSTOMER_GONE && !c.disturbed) {
        dropOrders(id);
        setTableRender(c.table, TABLE_RENDER_EMPTY);
        events().pointsChange(POINTS_TYPE_PENALTY, c.table, -1, POINTS_PENALTY_CUSTOMER_LEFT);
        walkOut(id);
        loseLife();
        return;
    }
    switch (c.state) {
        case CUSTOMER_READING:
            if (t > c.menuDeadline) {
                c.state = CUSTOMER_ORDERING;
                c.render = RENDER_ORDERING;
                events().customerStateChange(id);
                setTableRender(c.table, TABLE_RENDER_MENUS);
                c.orderingDeadline = t + c.orderingPatienceInterval;
                if (c.disturbed) {
                    c.disturbed = 0;
                    c.disturbanceDeadline = t + c.neighbourGraceTime;
                }
                events().gameEvent(GAME_EVENT_CUSTOMER_ORDERS, id);
            }
            break;
        case CUSTOMER_ORDERING:
        case CUSTOMER_WAITING_FOR_FOOD:
        case CUSTOMER_PAYING: {
            float& deadline = c.state == CUSTOMER_ORDERING ? c.orderingDeadline
                              : c.state == CUSTOMER_WAITING_FOR_FOOD ? c.foodDeadline
                                                                     : c.payingDeadline;
            const float interval = c.state == CUSTOMER_ORDERING ? c.orderingPatienceInterval
                                   : c.state == CUSTOMER_WAITING_FOR_FOOD ? c.foodPatienceInterval
                                                                          : c.payingPatienceInterval;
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
                events().customerStateChange(id);
                setTableRender(c.table, TABLE_RENDER_EMPTY_PLATES);
                c.payingDeadline = t + c.payingPatienceInterval;
                events().gameEvent(GAME_EVENT_CUSTOMER_PAYING, id);
            } else if (t > c.nextPlateStep) {
                Table* table = findTable(c.table);
                if (table && table->render >= TABLE_RENDER_FULL_PLATES && table->render <= TABLE_RENDER_HALF_FULL_PLATES) {
                    c.nextPlateStep = t + c.eatingTime * 0.25f;
                    setTableRender(c.table, table->render + 1);
                }
            }
            break;
        default:
            break;
    }
}

void Level::patienceRanOut(Customer& c) {
    const int32_t id = c.id;
    dropOrders(id);
    if (findSomeoneToFight(c)) return;
    events().pointsChange(POINTS_TYPE_PENALTY, c.table, -1, POINTS_PENALTY_CUSTOMER_LEFT);
    walkOut(id);
    loseLife();
}

void Level::neighbourDisturbance() {
    const float t = now();
    for (auto& [id, c] : customers_) {
        if (c.table == -1) {
            c.disturbed = 0;
        } else if (c.state == CUSTOMER_FIGHTING) {
            continue;
        } else if (c.state == CUSTOMER_ORDERING || c.state == CUSTOMER_WAITING_FOR_FOOD || c.state == CUSTOMER_PAYING) {
            const float sum = neighbourDislikeSum(c);
            if (sum < 0.0f && !c.disturbed) {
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

void Level::fightTimeouts() {
    const float t = now();
    for (const Fight& fight : fights_) {
        Customer* attacker = findCustomer(fight.attacker);
        Customer* victim = findCustomer(fight.victim);
        if (!attacker || !victim) continue;
        if (victim->table == rolloTarget_ && rolloState_ == ROLLO_STATE_AT_TABLE) continue;
        if (t > victim->fightDeadline) {
            victim->fightDeadline = t + FIGHT_DURATION;
            const int32_t victimId = fight.victim;  // the stop below removes this fight
            events().fightStop(victimId);
            events().updateHighlights();
            return;
        }
    }
}

void Level::tableDisturbedFlags() {
    for (auto& [id, table] : tables_) updateTableDisturbed(table);
}

void Level::updateTableDisturbed(Table& table) {
    bool flag = false;
    const Customer* c = findCustomer(table.customer);
    if (c && !leavingOrFighting(*c)) {
        for (int32_t neighbourId : table.neighbours) {
            const Table* neighbour = findTable(neighbourId);
            const Customer* other = neighbour ? findCustomer(neighbour->customer) : nullptr;
            if (other && attraction(*c, other->templateIndex) < 0.0f) {
                flag = true;
                break;
            }
        }
    }
    if (flag == (table.disturbed != 0)) return;
    table.disturbed = flag ? 1 : 0;
    events().tableStateChange(table.id);
}

void Level::advanceSpells(float delta) {
    const float t = now();
    for (Spell* spell : spells_) {
        float progress = 0.0f;
        if (spell->isActive() || spell->state(&progress) == SPELL_COOLDOWN) spell->update(t, delta);
    }
}

void Level::removeFinishedOrders() {
    orders_.remove_if([](const Order& o) { return o.state < ORDER_TAKEN || o.state > ORDER_CARRIED; });
}

// --- Queues ----------------------------------------------------------------------------------------

void Level::appendQueueCustomer(int32_t queueId, int32_t customerId) {
    Queue* queue = findQueue(queueId);
    if (!queue) return;
    Customer* c = findCustomer(customerId);
    if (!c) {
        logFormat("ERROR: Invalid customer id %d in queue command", customerId);
        return;
    }
    queue->customers.push_back(customerId);
    c->queue = queueId;
    c->table = -1;
    events().moveCustomerToQueue(customerId, queueId);
}

void Level::removeQueueCustomer(int32_t queueId, int32_t customerId) {
    Queue* queue = findQueue(queueId);
    if (!queue) {
        logFormat("ERROR: Invalid queue id %d to removeQueuedCustomer %d to", queueId, customerId);
        return;
    }
    Customer* c = findCustomer(customerId);
    if (!c) {
        logFormat("ERROR: Invalid customer id %d in queue command", customerId);
        return;
    }
    c->queue = -1;
    c->table = -1;
    const auto it = std::find(queue->customers.begin(), queue->customers.end(), customerId);
    if (it != queue->customers.end()) queue->customers.erase(it);
    events().removeCustomerFromQueue(customerId, queueId);
    if (customersFinishedTest()) events().customersFinished(customerId);
}

void Level::moveCustomerAmongstQueues(int32_t customerId, int32_t from, int32_t to) {
    Queue* source = findQueue(from);
    if (!source) {
        logFormat("ERROR: Invalid from queue id %d to moveCustomerAmongstQueues %d to", from, customerId);
        return;
    }
    if (from == to && source->customers.size() < 2) return;
    Queue* target = findQueue(to);
    if (!target) return;
    Customer* c = findCustomer(customerId);
    if (!c) {
        logFormat("ERROR: Invalid customer id %d in moveCustomerAmongstQueues command", customerId);
        return;
    }
    if (leavingOrFighting(*c)) return;
    if (from != to && static_cast<int32_t>(target->customers.size()) >= tuning().maxQueueLength) return;
    // Only a customer standing in the source queue can be moved out of it.
    const auto it = std::find(source->customers.begin(), source->customers.end(), customerId);
    if (it == source->customers.end()) return;
    source->customers.erase(it);
    target->customers.push_back(customerId);
    c->queue = to;
    c->table = -1;
    events().moveCustomerAmongstQueue(customerId, from, to);
}

// --- Tables ----------------------------------------------------------------------------------------

void Level::seatCustomer(int32_t customerId, int32_t tableId) {
    static const char* const where = "Zem::Level::seatCustomer";
    Customer* c = findCustomer(customerId);
    if (!c) {
        logFormat("ERROR: Invalid customer id (%d) in passed to (%s)", customerId, where);
        return;
    }
    Table* table = findTable(tableId);
    if (!table) {
        logFormat("ERROR: Invalid table id (%d) passed to (%s)", tableId, where);
        return;
    }
    const std::string base = baseType(c->type);
    if (table->capacity < c->groupSize) {
        logFormat("ERROR: Group size (%d) is too large for table (%d). Table ID %d, Customer ID %d", c->groupSize,
                  table->capacity, tableId, customerId);
        c->groupSize = table->capacity;
    }
    c->table = tableId;
    c->state = CUSTOMER_READING;
    c->render = RENDER_READING;
    c->emotion = EMOTION_NONE;
    c->queue = -1;
    c->menuDeadline = now() + c->menuReadingTime;
    const float bonus = tuning().standardPatienceBonus;
    if (table->type != base) {
        addCustomerSatisfaction(customerId, bonus);
        events().customerStateChange(customerId);
        events().pointsChange(POINTS_TYPE_SERVICE, tableId, -1, POINTS_SEATED);
        table->type = base;
        table->matchStreak = 1.0f;
    } else {
        events().pointsChange(POINTS_TYPE_SERVICE, tableId, -1, POINTS_SEATED);
        table->matchStreak = std::min(table->matchStreak + 1.0f, 3.0f);
        events().pointsChange(POINTS_TYPE_TABLE_MATCH, tableId, -1, table->matchStreak * POINTS_TABLE_MATCH_BONUS);
        c->emotion = EMOTION_LAUGHING;
        addCustomerSatisfaction(customerId, std::max(table->matchStreak, 1.0f) * bonus);
        events().customerStateChange(customerId);
    }
    table->seatedCount = c->groupSize;
    table->customer = customerId;
    events().moveCustomerToTable(customerId, tableId);
    events().gameEvent(GAME_EVENT_CUSTOMER_SEATED, customerId);
}

void Level::removeCustomerFromTable(int32_t customerId, int32_t tableId) {
    Table* table = findTable(tableId);
    if (!table) {
        logFormat("ERROR: Invalid table id (%d) passed to (%s)", tableId, "Zem::Level::removeCustomerFromTable");
        return;
    }
    if (table->render <= TABLE_RENDER_TABLE_NUMBER) {
        logFormat("TABLE %d Customer removed", tableId);
        table->seatedCount = 0;
    }
    table->customer = -1;
    Customer* c = findCustomer(customerId);
    if (!c) {
        logFormat("ERROR: Invalid customer id (%d) in queue command", customerId);
        return;
    }
    c->table = -1;
    c->queue = -1;
    events().removeCustomerFromTable(customerId, tableId);
    events().tableStateChange(tableId);
    if (customersFinishedTest()) events().customersFinished(customerId);
}

void Level::setTableRender(int32_t tableId, int32_t render) {
    Table* table = findTable(tableId);
    if (!table) return;
    table->render = render;
    events().tableStateChange(tableId);
    if (render == TABLE_RENDER_EMPTY) refreshHighlights();
}

void Level::setTableIcon(int32_t tableId, int32_t icon) {
    Table* table = findTable(tableId);
    if (!table) return;
    table->icon = icon;
    events().tableStateChange(tableId);
}

// --- Satisfaction, walking out, lives -------------------------------------------------------------

void Level::changeCustomerSatisfaction(int32_t customerId, float delta) {
    Customer* c = findCustomer(customerId);
    if (!c) {
        logFormat("ERROR: Invalid customer id (%d) in passed to (%s)", customerId, "Zem::Level::changeCustomerSatisfaction");
        return;
    }
    c->satisfaction = std::clamp(c->satisfaction, 0.0f, 100.0f);
    c->satisfaction = std::clamp(c->satisfaction + delta, 0.0f, 100.0f);
    c->emotion = delta < 0.0f ? EMOTION_ANGRY : EMOTION_HAPPY;
    events().customerChangeSatisfaction(customerId);
}

void Level::addCustomerSatisfaction(int32_t customerId, float delta) {
    Customer* c = findCustomer(customerId);
    if (!c || leavingOrFighting(*c)) return;
    c->satisfaction = std::min(c->satisfaction + delta, 100.0f);
    events().customerChangeSatisfaction(customerId);
}

void Level::walkOut(int32_t customerId) {
    Customer* c = findCustomer(customerId);
    if (!c) return;
    if (selectedQueue_ != -1 && queueCustomer(selectedQueue_, 0) == customerId) selectedQueue_ = -1;
    c->state = CUSTOMER_LEAVING;
    c->render = RENDER_LEAVING;
    c->emotion = EMOTION_NONE;
    events().customerLeaving(customerId);
    refreshHighlights();
}

void Level::loseLife() {
    if (modeOne()) game_.setLives(game_.lives() > 0 ? game_.lives() - 1 : 0);  // scripts may set any count
}

void Level::stopLevel() {
    if (stopped_) return;
    stopped_ = 1;
    if (!replaced()) game_.pauseGame();  // the game may run a new level by now
    clock_.pause();
}

bool Level::customersFinishedTest() {
    bool finished = !modeOne();
    if (finished)
        for (const auto& [id, c] : customers_)
            if (c.state != CUSTOMER_LEAVING && c.state != CUSTOMER_GONE) {
                finished = false;
                break;
            }
    customersFinished_ = finished ? 1 : 0;
    return finished;
}

bool Level::tablesFinishedTest() {
    bool finished = !modeOne();
    if (finished)
        for (const auto& [id, table] : tables_)
            if (table.render != TABLE_RENDER_EMPTY) {
                finished = false;
                break;
            }
    tablesFinished_ = finished ? 1 : 0;
    return finished;
}

// --- Neighbours and fights ------------------------------------------------------------------------

float Level::attraction(const Customer& customer, int32_t otherTemplate) const {
    const CustomerTemplate* own = game_.findTemplate(customer.templateIndex);
    if (!own) return 0.0f;
    const auto it = own->attractions.find(otherTemplate);
    return it == own->attractions.end() ? 0.0f : it->second;
}

float Level::neighbourDislikeSum(const Customer& customer, std::vector<int32_t>* disliked) const {
    const auto own = tables_.find(customer.table);
    if (customer.table == -1 || own == tables_.end()) return 0.0f;
    float sum = 0.0f;
    for (int32_t neighbourId : own->second.neighbours) {
        const auto neighbour = tables_.find(neighbourId);
        if (neighbour == tables_.end()) continue;
        const auto other = customers_.find(neighbour->second.customer);
        if (other == customers_.end()) continue;
        const float value = attraction(customer, other->second.templateIndex);
        sum += value;
        if (value < 0.0f && disliked) disliked->push_back(other->first);
    }
    return sum;
}

bool Level::findSomeoneToFight(Customer& c) {
    std::vector<int32_t> disliked;
    neighbourDislikeSum(c, &disliked);
    for (int32_t victimId : disliked) {
        const Customer* victim = findCustomer(victimId);
        if (!victim || victim->type == "mrdour" || victim->state == CUSTOMER_FIGHTING) continue;
        const int32_t attackerId = c.id;
        const int32_t attackerTable = c.table;
        const int32_t victimTable = victim->table;
        events().fightStart(attackerId, victimId, locationOfTable(victimTable));
        events().updateHighlights();
        logFormat("*** foundSomeoneToFight() Victim found. *** C: ( %d ), T: ( %d ), VictimID: ( %d ), Victim Table: ( %d ).",
                  attackerId, attackerTable, victimId, victimTable);
        return true;
    }
    return false;
}

void Level::startFight(int32_t attackerId, int32_t victimId) {
    Customer* attacker = findCustomer(attackerId);
    Customer* victim = findCustomer(victimId);
    if (!attacker || !victim || attackerId == victimId) return;
    const float t = now();
    attacker->state = CUSTOMER_FIGHTING;
    attacker->render = RENDER_NONE;
    attacker->fightDeadline = t + FIGHT_DURATION;
    events().customerStateChange(attackerId);
    dropOrders(attackerId);
    victim->state = CUSTOMER_FIGHTING;
    victim->render = RENDER_FIGHTING;
    victim->fightPartner = attackerId;
    victim->fightDeadline = t + FIGHT_DURATION;
    events().customerStateChange(victimId);
    dropOrders(victimId);
    fights_.push_back(Fight{attackerId, victimId});
    refreshHighlights();
}

void Level::stopFight(int32_t victimId) {
    Customer* victim = findCustomer(victimId);
    if (!victim) return;
    Customer* attacker = findCustomer(victim->fightPartner);
    if (!attacker) return;
    // A stop for a pair that is not fighting (any more) would send them out and charge them twice.
    // Ended before the fighters leave: a handler of their leaving may send the stop again.
    const auto fight = std::find_if(fights_.begin(), fights_.end(), [&](const Fight& f) { return f.victim == victimId; });
    if (fight == fights_.end()) return;
    fights_.erase(fight);
    const int32_t attackerId = attacker->id;
    stopFighter(*victim);
    stopFighter(*attacker);
    victim = findCustomer(victimId);
    attacker = findCustomer(attackerId);
    if (victim && !victim->grabbed) events().pointsChange(POINTS_TYPE_PENALTY, victim->table, -1, POINTS_PENALTY_CUSTOMER_LEFT);
    if (attacker && !attacker->grabbed) events().pointsChange(POINTS_TYPE_PENALTY, attacker->table, -1, POINTS_PENALTY_CUSTOMER_LEFT);
}

void Level::stopFighter(Customer& fighter) {
    const int32_t id = fighter.id;
    fighter.state = CUSTOMER_LEAVING;
    fighter.emotion = EMOTION_NONE;
    fighter.render = RENDER_LEAVING;
    events().customerStateChange(id);
    Customer* c = findCustomer(id);
    if (!c) return;
    if (Table* table = findTable(c->table)) {
        if (table->render == TABLE_RENDER_MENUS) {
            table->seatedCount = 0;
            setTableRender(table->id, TABLE_RENDER_EMPTY);
        } else if (table->render >= TABLE_RENDER_FULL_PLATES && table->render <= TABLE_RENDER_EMPTY_PLATES) {
            setTableRender(table->id, TABLE_RENDER_DIRTY);
        }
    }
    walkOut(id);
    c = findCustomer(id);
    if (c && !c->grabbed) loseLife();
}

// --- Scripts' answers and the level end -----------------------------------------------------------

void Level::onCustomerEmotionFinished(int32_t customerId) {
    Customer* c = findCustomer(customerId);
    if (!c) return;
    c->emotion = EMOTION_NONE;
    events().customerStateChange(customerId);
    c = findCustomer(customerId);
    if (c && c->state == CUSTOMER_LEAVING) {
        c->state = CUSTOMER_GONE;
        events().gameEvent(GAME_EVENT_CUSTOMER_LEFT, customerId);
    }
}

void Level::onCustomerLeft(int32_t customerId) {
    Customer* c = findCustomer(customerId);
    if (!c) return;
    if (c->table == -1) {
        if (c->queue != -1) {
            const int32_t queue = c->queue;
            if (selectedQueue_ == queue) selectedQueue_ = -1;
            removeQueueCustomer(queue, customerId);
            events().gameEvent(GAME_EVENT_CUSTOMER_LEFT, customerId);
        }
    } else {
        const int32_t tableId = c->table;
        removeCustomerFromTable(customerId, tableId);
        events().gameEvent(GAME_EVENT_CUSTOMER_LEFT, customerId);
        if (Table* table = findTable(tableId)) {
            if (table->render == TABLE_RENDER_MENUS) setTableRender(tableId, TABLE_RENDER_EMPTY);
            table = findTable(tableId);
            if (table && table->render == TABLE_RENDER_EMPTY) refreshHighlights();
        }
    }
    if ((c = findCustomer(customerId))) c->state = CUSTOMER_GONE;
}

void Level::onTableCleaned(int32_t tableId) {
    Table* table = findTable(tableId);
    if (!table) return;
    table->seatedCount = 0;
    setTableRender(tableId, TABLE_RENDER_EMPTY);
    const bool tables = tablesFinishedTest();
    const bool customers = customersFinishedTest();
    if (tables && customers) events().tablesFinished(tableId);
}

void Level::finish() {
    const int32_t code = score() < static_cast<float>(static_cast<uint32_t>(targetScore_))
                             ? LEVEL_END_CODE_TASKS_COMPLETE_WITH_FAIL_SCORE
                             : LEVEL_END_CODE_TASKS_COMPLETE;
    events().levelEnded(code);
    stopLevel();
}

}  // namespace Zem
