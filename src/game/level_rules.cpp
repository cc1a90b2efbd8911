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
bool inQueue(const Queue& queue, int32_t customer) {
    return std::find(queue.customers.begin(), queue.customers.end(), customer) != queue.customers.end();
}

bool leavingOrFighting(const Customer& c) { return c.state == CUSTOMER_LEAVING || c.state == CUSTOMER_FIGHTING; }

// The type without the word "angry", when the type ends with it.
std::string baseType(const std::string& type) {
    static const std::string angry = "angry";
    if (type.size() < angry.size() || type.compare(type.size() - angry.size(), angry.size(), angry) != 0) return type;
    std::string result = type;
    for (size_t at = result.find(angry); at != std::string::npos; at = result.find(angry, at))
        result.erase(at, angry.size());
    return result;
}
}  // namespace

LevelRules::LevelRules(Level& level)
    : level_(level), sendsBeforeCreation_(eventManager() ? eventManager()->sendsStarted() : 0) {}

// --- The per-frame update ------------------------------------------------------------------------

void LevelRules::update(float delta) {
    level_.clock_.sample();
    const int32_t state = level_.game_.gameState();
    if (state == GAME_STATE_PAUSED || level_.stopped_ || state != GAME_STATE_LEVEL) return;

    // A handler of any event a step sends may replace this level: the rest of the update is dropped.
    const auto live = [this] { return !level_.replaced(); };
    level_.service().handleSpellTasks();
    if (live()) level_.service().handleClicks();
    if (live() && level_.modeOne() && !level_.stopped_ && level_.game_.lives() <= 0) {
        level_.events().levelEnded(LEVEL_END_CODE_TOO_MANY_CUSTOMERS_LEFT_PISSED);
        stopLevel();
    }
    if (live() && !level_.murgaInProgress()) arrivals();
    if (live()) murgaArrivals();
    if (live() && !level_.murgaInProgress()) queuePatience();
    if (live() && !level_.murgaInProgress()) tableCustomers();
    if (live() && !level_.murgaInProgress()) level_.service().kitchen();
    if (live() && !level_.murgaInProgress()) neighbourDisturbance();
    if (live() && !level_.murgaInProgress()) fightTimeouts();
    if (live()) level_.service().dispatchWaiterTask();
    if (live()) tableDisturbedFlags();
    if (live()) advanceSpells(delta);
    if (live()) removeFinishedOrders();
    if (live() && level_.gameTimeLeft() <= 0.0f && !level_.modeOne() && level_.totalTime_ > 0.0) {
        level_.events().timerFinished();
    }
}

void LevelRules::arrivals() {
    const float t = now();
    for (auto& [id, c] : level_.customers_) {
        if (c.arrived || c.state != CUSTOMER_CREATED || !(t > c.arrivalTime)) continue;
        if (c.queue == -1 && c.table == -1) {
            c.state = CUSTOMER_GONE;
            c.render = RENDER_NONE;
            c.emotion = EMOTION_NONE;
        } else if (c.queue == -1) {
            c.arrived = 1;
            c.menuDeadline = t + c.menuReadingTime;
            seatCustomer(id, c.table);
        } else if (Queue* queue = level_.findQueue(c.queue)) {
            if (static_cast<int32_t>(queue->customers.size()) < tuning().maxQueueLength) {
                c.state = CUSTOMER_QUEUED;
                c.render = RENDER_IDLE;
                c.emotion = EMOTION_NONE;
                c.arrived = 1;
                c.queueDeadline = t + c.queuePatienceInterval;
                appendQueueCustomer(c.queue, id);
                level_.events().gameEvent(GAME_EVENT_CUSTOMER_SPAWNED, id);
            } else if (level_.modeOne() && level_.queues_.size() > 1) {
                // Shares the C library generator with the scripts' math.random, so their seed counts.
                const size_t r = static_cast<size_t>(std::rand()) % (level_.queues_.size() - 1);
                c.queue = std::next(level_.queues_.begin(), static_cast<long>(r))->first;
            }
        }
        // A queue that does not exist (yet): the customer waits, as at a full queue.
    }
}

void LevelRules::murgaArrivals() {
    if (!level_.fights_.empty()) return;
    const float t = now();
    for (Murga& murga : level_.murgas_) {
        if (!murga.pending || !(t > murga.attackTime)) continue;
        const bool seated = std::any_of(level_.tables_.begin(), level_.tables_.end(), [&](const auto& entry) {
            const Table& table = entry.second;
            const auto it = level_.customers_.find(table.customer);
            return table.capacity > 0 && it != level_.customers_.end() && it->second.type == murga.customerType;
        });
        if (!seated) continue;
        murga.pending = 0;
        level_.murgaTargetType_ = murga.customerType;
        level_.addSpellTask("murga");
    }
}

void LevelRules::queuePatience() {
    const float t = now();
    for (auto& [queueId, queue] : level_.queues_) {
        queueWalk_.assign(queue.customers.begin(), queue.customers.end());
        for (size_t i = 0; i < queueWalk_.size(); ++i) {
            const int32_t id = queueWalk_[i];
            Customer* c = level_.findCustomer(id);
            Queue* current = level_.findQueue(queueId);
            if (!c || !current || !inQueue(*current, id)) continue;
            if (!(t > c->queueDeadline)) continue;
            changeCustomerSatisfaction(id, tuning().standardPatiencePenalty);
            c->queueDeadline = t + c->queuePatienceInterval;
            if (c->satisfaction <= 0.0f) {
                level_.events().pointsChange(POINTS_TYPE_PENALTY, -1, c->queue, POINTS_PENALTY_CUSTOMER_LEFT);
                walkOut(id);
                loseLife();
            }
        }
    }
}

void LevelRules::tableCustomers() {
    for (auto& [id, c] : level_.customers_)
        if (c.table != -1) tableCustomer(c);
}

void LevelRules::tableCustomer(Customer& c) {
    const float t = now();
    const int32_t id = c.id;
    // A customer who has already gone (state 11) but is still listed at its table is not sent
    // out a second time.
    if (c.satisfaction <= 0.0f && !leavingOrFighting(c) && c.state != CUSTOMER_GONE && !c.disturbed) {
        level_.dropOrders(id);
        setTableRender(c.table, TABLE_RENDER_EMPTY);
        level_.events().pointsChange(POINTS_TYPE_PENALTY, c.table, -1, POINTS_PENALTY_CUSTOMER_LEFT);
        walkOut(id);
        loseLife();
        return;
    }
    switch (c.state) {
    case CUSTOMER_READING:
        if (t > c.menuDeadline) {
            c.state = CUSTOMER_ORDERING;
            c.render = RENDER_ORDERING;
            level_.events().customerStateChange(id);
            setTableRender(c.table, TABLE_RENDER_MENUS);
            c.orderingDeadline = t + c.orderingPatienceInterval;
            if (c.disturbed) {
                c.disturbed = 0;
                c.disturbanceDeadline = t + c.neighbourGraceTime;
            }
            level_.events().gameEvent(GAME_EVENT_CUSTOMER_ORDERS, id);
        }
        break;
    case CUSTOMER_ORDERING:
    case CUSTOMER_WAITING_FOR_FOOD:
    case CUSTOMER_PAYING: {
        float& deadline = c.state == CUSTOMER_ORDERING           ? c.orderingDeadline
                          : c.state == CUSTOMER_WAITING_FOR_FOOD ? c.foodDeadline
                                                                 : c.payingDeadline;
        const float interval = c.state == CUSTOMER_ORDERING           ? c.orderingPatienceInterval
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
            level_.events().customerStateChange(id);
            setTableRender(c.table, TABLE_RENDER_EMPTY_PLATES);
            c.payingDeadline = t + c.payingPatienceInterval;
            level_.events().gameEvent(GAME_EVENT_CUSTOMER_PAYING, id);
        } else if (t > c.nextPlateStep) {
            Table* table = level_.findTable(c.table);
            if (table && table->render >= TABLE_RENDER_FULL_PLATES && table->render <= TABLE_RENDER_HALF_FULL_PLATES) {
                c.nextPlateStep = t + c.eatingTime * 0.25f;
                setTableRender(c.table, table->render + 1);
            }
        }
        break;
    default: break;
    }
}

void LevelRules::patienceRanOut(Customer& c) {
    const int32_t id = c.id;
    level_.dropOrders(id);
    if (findSomeoneToFight(c)) return;
    level_.events().pointsChange(POINTS_TYPE_PENALTY, c.table, -1, POINTS_PENALTY_CUSTOMER_LEFT);
    walkOut(id);
    loseLife();
}

void LevelRules::neighbourDisturbance() {
    const float t = now();
    for (auto& [id, c] : level_.customers_) {
        if (c.table == -1) {
            c.disturbed = 0;
        } else if (c.state == CUSTOMER_FIGHTING) {
            continue;
        } else if (c.state == CUSTOMER_ORDERING || c.state == CUSTOMER_WAITING_FOR_FOOD || c.state == CUSTOMER_PAYING) {
            const float sum = level_.neighbourDislikeSum(c);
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

void LevelRules::fightTimeouts() {
    const float t = now();
    for (const Fight& fight : level_.fights_) {
        Customer* attacker = level_.findCustomer(fight.attacker);
        Customer* victim = level_.findCustomer(fight.victim);
        if (!attacker || !victim) continue;
        if (victim->table == level_.rolloTarget_ && level_.rolloState_ == ROLLO_STATE_AT_TABLE) continue;
        if (t > victim->fightDeadline) {
            victim->fightDeadline = t + FIGHT_DURATION;
            const int32_t victimId = fight.victim;  // the stop below removes this fight
            level_.events().fightStop(victimId);
            level_.events().updateHighlights();
            return;
        }
    }
}

void LevelRules::tableDisturbedFlags() {
    for (auto& [id, table] : level_.tables_) updateTableDisturbed(table);
}

void LevelRules::updateTableDisturbed(Table& table) {
    bool flag = false;
    const Customer* c = level_.findCustomer(table.customer);
    if (c && !leavingOrFighting(*c)) {
        for (int32_t neighbourId : table.neighbours) {
            const Table* neighbour = level_.findTable(neighbourId);
            const Customer* other = neighbour ? level_.findCustomer(neighbour->customer) : nullptr;
            if (other && level_.attraction(*c, other->templateIndex) < 0.0f) {
                flag = true;
                break;
            }
        }
    }
    if (flag == (table.disturbed != 0)) return;
    table.disturbed = flag ? 1 : 0;
    level_.events().tableStateChange(table.id);
}

void LevelRules::advanceSpells(float delta) {
    const float t = now();
    for (Spell* spell : level_.spells_) {
        float progress = 0.0f;
        if (spell->isActive() || spell->state(&progress) == SPELL_COOLDOWN) spell->update(t, delta);
    }
}

void LevelRules::removeFinishedOrders() {
    level_.orders_.remove_if([](const Order& o) { return o.state < ORDER_TAKEN || o.state > ORDER_CARRIED; });
}

// --- Queues ----------------------------------------------------------------------------------------

void LevelRules::appendQueueCustomer(int32_t queueId, int32_t customerId) {
    Queue* queue = level_.findQueue(queueId);
    if (!queue) return;
    Customer* c = level_.findCustomer(customerId);
    if (!c) {
        logFormat("ERROR: Invalid customer id %d in queue command", customerId);
        return;
    }
    queue->customers.push_back(customerId);
    c->queue = queueId;
    c->table = -1;
    level_.events().moveCustomerToQueue(customerId, queueId);
}

void LevelRules::removeQueueCustomer(int32_t queueId, int32_t customerId) {
    Queue* queue = level_.findQueue(queueId);
    if (!queue) {
        logFormat("ERROR: Invalid queue id %d to removeQueuedCustomer %d to", queueId, customerId);
        return;
    }
    Customer* c = level_.findCustomer(customerId);
    if (!c) {
        logFormat("ERROR: Invalid customer id %d in queue command", customerId);
        return;
    }
    c->queue = -1;
    c->table = -1;
    const auto it = std::find(queue->customers.begin(), queue->customers.end(), customerId);
    if (it != queue->customers.end()) queue->customers.erase(it);
    level_.events().removeCustomerFromQueue(customerId, queueId);
    if (customersFinishedTest()) level_.events().customersFinished(customerId);
}

void LevelRules::moveCustomerAmongstQueues(int32_t customerId, int32_t from, int32_t to) {
    Queue* source = level_.findQueue(from);
    if (!source) {
        logFormat("ERROR: Invalid from queue id %d to moveCustomerAmongstQueues %d to", from, customerId);
        return;
    }
    if (from == to && source->customers.size() < 2) return;
    Queue* target = level_.findQueue(to);
    if (!target) return;
    Customer* c = level_.findCustomer(customerId);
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
    level_.events().moveCustomerAmongstQueue(customerId, from, to);
}

// --- Tables ----------------------------------------------------------------------------------------

void LevelRules::seatCustomer(int32_t customerId, int32_t tableId) {
    static const char* const where = "Zem::Level::seatCustomer";
    Customer* c = level_.findCustomer(customerId);
    if (!c) {
        logFormat("ERROR: Invalid customer id (%d) in passed to (%s)", customerId, where);
        return;
    }
    Table* table = level_.findTable(tableId);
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
        level_.events().customerStateChange(customerId);
        level_.events().pointsChange(POINTS_TYPE_SERVICE, tableId, -1, POINTS_SEATED);
        table->type = base;
        table->matchStreak = 1.0f;
    } else {
        level_.events().pointsChange(POINTS_TYPE_SERVICE, tableId, -1, POINTS_SEATED);
        table->matchStreak = std::min(table->matchStreak + 1.0f, 3.0f);
        level_.events().pointsChange(POINTS_TYPE_TABLE_MATCH, tableId, -1,
                                     table->matchStreak * POINTS_TABLE_MATCH_BONUS);
        c->emotion = EMOTION_LAUGHING;
        addCustomerSatisfaction(customerId, std::max(table->matchStreak, 1.0f) * bonus);
        level_.events().customerStateChange(customerId);
    }
    table->seatedCount = c->groupSize;
    table->customer = customerId;
    level_.events().moveCustomerToTable(customerId, tableId);
    level_.events().gameEvent(GAME_EVENT_CUSTOMER_SEATED, customerId);
}

void LevelRules::removeCustomerFromTable(int32_t customerId, int32_t tableId) {
    Table* table = level_.findTable(tableId);
    if (!table) {
        logFormat("ERROR: Invalid table id (%d) passed to (%s)", tableId, "Zem::Level::removeCustomerFromTable");
        return;
    }
    if (table->render <= TABLE_RENDER_TABLE_NUMBER) {
        logFormat("TABLE %d Customer removed", tableId);
        table->seatedCount = 0;
    }
    table->customer = -1;
    Customer* c = level_.findCustomer(customerId);
    if (!c) {
        logFormat("ERROR: Invalid customer id (%d) in queue command", customerId);
        return;
    }
    c->table = -1;
    c->queue = -1;
    level_.events().removeCustomerFromTable(customerId, tableId);
    level_.events().tableStateChange(tableId);
    if (customersFinishedTest()) level_.events().customersFinished(customerId);
}

void LevelRules::setTableRender(int32_t tableId, int32_t render) {
    Table* table = level_.findTable(tableId);
    if (!table) return;
    table->render = render;
    level_.events().tableStateChange(tableId);
    if (render == TABLE_RENDER_EMPTY) level_.refreshHighlights();
}

void LevelRules::setTableIcon(int32_t tableId, int32_t icon) {
    Table* table = level_.findTable(tableId);
    if (!table) return;
    table->icon = icon;
    level_.events().tableStateChange(tableId);
}

// --- Satisfaction, walking out, lives -------------------------------------------------------------

void LevelRules::changeCustomerSatisfaction(int32_t customerId, float delta) {
    Customer* c = level_.findCustomer(customerId);
    if (!c) {
        logFormat("ERROR: Invalid customer id (%d) in passed to (%s)", customerId,
                  "Zem::Level::changeCustomerSatisfaction");
        return;
    }
    c->satisfaction = std::clamp(c->satisfaction, 0.0f, 100.0f);
    c->satisfaction = std::clamp(c->satisfaction + delta, 0.0f, 100.0f);
    c->emotion = delta < 0.0f ? EMOTION_ANGRY : EMOTION_HAPPY;
    level_.events().customerChangeSatisfaction(customerId);
}

void LevelRules::addCustomerSatisfaction(int32_t customerId, float delta) {
    Customer* c = level_.findCustomer(customerId);
    if (!c || leavingOrFighting(*c)) return;
    c->satisfaction = std::min(c->satisfaction + delta, 100.0f);
    level_.events().customerChangeSatisfaction(customerId);
}

void LevelRules::walkOut(int32_t customerId) {
    Customer* c = level_.findCustomer(customerId);
    if (!c) return;
    if (level_.selectedQueue_ != -1 && level_.queueCustomer(level_.selectedQueue_, 0) == customerId)
        level_.selectedQueue_ = -1;
    c->state = CUSTOMER_LEAVING;
    c->render = RENDER_LEAVING;
    c->emotion = EMOTION_NONE;
    level_.events().customerLeaving(customerId);
    level_.refreshHighlights();
}

void LevelRules::loseLife() {
    if (level_.replaced()) return;  // the lives are the new game's by now
    Game& game = level_.game_;
    if (level_.modeOne()) game.setLives(game.lives() > 0 ? game.lives() - 1 : 0);  // scripts may set any count
}

void LevelRules::stopLevel() {
    if (level_.stopped_) return;
    level_.stopped_ = 1;
    if (!level_.replaced()) level_.game_.pauseGame();  // the game may run a new level by now
    level_.clock_.pause();
}

bool LevelRules::customersFinishedTest() {
    bool finished = !level_.modeOne();
    if (finished)
        for (const auto& [id, c] : level_.customers_)
            if (c.state != CUSTOMER_LEAVING && c.state != CUSTOMER_GONE) {
                finished = false;
                break;
            }
    level_.customersFinished_ = finished ? 1 : 0;
    return finished;
}

bool LevelRules::tablesFinishedTest() {
    bool finished = !level_.modeOne();
    if (finished)
        for (const auto& [id, table] : level_.tables_)
            if (table.render != TABLE_RENDER_EMPTY) {
                finished = false;
                break;
            }
    level_.tablesFinished_ = finished ? 1 : 0;
    return finished;
}

// --- Neighbours and fights ------------------------------------------------------------------------

bool LevelRules::findSomeoneToFight(Customer& c) {
    std::vector<int32_t> disliked;
    level_.neighbourDislikeSum(c, &disliked);
    for (int32_t victimId : disliked) {
        const Customer* victim = level_.findCustomer(victimId);
        if (!victim || victim->type == "mrdour" || victim->state == CUSTOMER_FIGHTING) continue;
        const int32_t attackerId = c.id;
        const int32_t attackerTable = c.table;
        const int32_t victimTable = victim->table;
        level_.events().fightStart(attackerId, victimId, locationOfTable(victimTable));
        level_.events().updateHighlights();
        logFormat(
            "*** foundSomeoneToFight() Victim found. *** C: ( %d ), T: ( %d ), VictimID: ( %d ), Victim Table: ( %d ).",
            attackerId, attackerTable, victimId, victimTable);
        return true;
    }
    return false;
}

void LevelRules::startFight(int32_t attackerId, int32_t victimId) {
    Customer* attacker = level_.findCustomer(attackerId);
    Customer* victim = level_.findCustomer(victimId);
    if (!attacker || !victim || attackerId == victimId) return;
    const float t = now();
    attacker->state = CUSTOMER_FIGHTING;
    attacker->render = RENDER_NONE;
    attacker->fightDeadline = t + FIGHT_DURATION;
    level_.events().customerStateChange(attackerId);
    level_.dropOrders(attackerId);
    victim->state = CUSTOMER_FIGHTING;
    victim->render = RENDER_FIGHTING;
    victim->fightPartner = attackerId;
    victim->fightDeadline = t + FIGHT_DURATION;
    level_.events().customerStateChange(victimId);
    level_.dropOrders(victimId);
    level_.fights_.push_back(Fight{attackerId, victimId});
    level_.refreshHighlights();
}

void LevelRules::stopFight(int32_t victimId) {
    Customer* victim = level_.findCustomer(victimId);
    if (!victim) return;
    Customer* attacker = level_.findCustomer(victim->fightPartner);
    if (!attacker) return;
    // A stop for a pair that is not fighting (any more) would send them out and charge them twice.
    // Ended before the fighters leave: a handler of their leaving may send the stop again.
    std::list<Fight>& fights = level_.fights_;
    const auto fight = std::find_if(fights.begin(), fights.end(), [&](const Fight& f) { return f.victim == victimId; });
    if (fight == fights.end()) return;
    fights.erase(fight);
    const int32_t attackerId = attacker->id;
    stopFighter(*victim);
    stopFighter(*attacker);
    victim = level_.findCustomer(victimId);
    attacker = level_.findCustomer(attackerId);
    LevelEvents& events = level_.events();
    if (victim && !victim->grabbed)
        events.pointsChange(POINTS_TYPE_PENALTY, victim->table, -1, POINTS_PENALTY_CUSTOMER_LEFT);
    if (attacker && !attacker->grabbed)
        events.pointsChange(POINTS_TYPE_PENALTY, attacker->table, -1, POINTS_PENALTY_CUSTOMER_LEFT);
}

void LevelRules::stopFighter(Customer& fighter) {
    const int32_t id = fighter.id;
    fighter.state = CUSTOMER_LEAVING;
    fighter.emotion = EMOTION_NONE;
    fighter.render = RENDER_LEAVING;
    level_.events().customerStateChange(id);
    Customer* c = level_.findCustomer(id);
    if (!c) return;
    if (Table* table = level_.findTable(c->table)) {
        if (table->render == TABLE_RENDER_MENUS) {
            table->seatedCount = 0;
            setTableRender(table->id, TABLE_RENDER_EMPTY);
        } else if (table->render >= TABLE_RENDER_FULL_PLATES && table->render <= TABLE_RENDER_EMPTY_PLATES) {
            setTableRender(table->id, TABLE_RENDER_DIRTY);
        }
    }
    walkOut(id);
    c = level_.findCustomer(id);
    if (c && !c->grabbed) loseLife();
}

// --- Scripts' answers and the level end -----------------------------------------------------------

void LevelRules::customerEmotionFinished(int32_t customerId) {
    Customer* c = level_.findCustomer(customerId);
    if (!c) return;
    c->emotion = EMOTION_NONE;
    level_.events().customerStateChange(customerId);
    c = level_.findCustomer(customerId);
    if (c && c->state == CUSTOMER_LEAVING) {
        c->state = CUSTOMER_GONE;
        level_.events().gameEvent(GAME_EVENT_CUSTOMER_LEFT, customerId);
    }
}

void LevelRules::customerLeft(int32_t customerId) {
    Customer* c = level_.findCustomer(customerId);
    if (!c) return;
    if (c->table == -1) {
        if (c->queue != -1) {
            const int32_t queue = c->queue;
            if (level_.selectedQueue_ == queue) level_.selectedQueue_ = -1;
            removeQueueCustomer(queue, customerId);
            level_.events().gameEvent(GAME_EVENT_CUSTOMER_LEFT, customerId);
        }
    } else {
        const int32_t tableId = c->table;
        removeCustomerFromTable(customerId, tableId);
        level_.events().gameEvent(GAME_EVENT_CUSTOMER_LEFT, customerId);
        if (Table* table = level_.findTable(tableId)) {
            if (table->render == TABLE_RENDER_MENUS) setTableRender(tableId, TABLE_RENDER_EMPTY);
            table = level_.findTable(tableId);
            if (table && table->render == TABLE_RENDER_EMPTY) level_.refreshHighlights();
        }
    }
    if ((c = level_.findCustomer(customerId))) c->state = CUSTOMER_GONE;
}

void LevelRules::tableCleaned(int32_t tableId) {
    Table* table = level_.findTable(tableId);
    if (!table) return;
    table->seatedCount = 0;
    setTableRender(tableId, TABLE_RENDER_EMPTY);
    const bool tables = tablesFinishedTest();
    const bool customers = customersFinishedTest();
    if (tables && customers) level_.events().tablesFinished(tableId);
}

void LevelRules::gameStateChanged(int32_t state) {
    if (state != GAME_STATE_LEVEL) return;
    level_.clock_.resume();
    level_.clock_.restart();
}

void LevelRules::customersFinished() {
    if (tablesFinishedTest()) finish();
}

void LevelRules::tablesFinished() {
    if (customersFinishedTest()) finish();
}

void LevelRules::levelEnded(int32_t code) {
    if (code < LEVEL_END_CODE_TIME_UP || code > LEVEL_END_CODE_TASKS_COMPLETE_WITH_FAIL_SCORE)
        logMessage("*** [C++] Level::onLevelEnded. DEFAULT CASE.");
}

void LevelRules::timerFinished() {
    // A level created while this event was being delivered (a script restarting the evening from
    // its level-ended handler) is reached by the same delivery and must not end on its
    // predecessor's timer. A paused level still ends: the event says the time is up.
    const EventManager* bus = eventManager();
    if (bus && bus->currentSend() <= sendsBeforeCreation_) return;
    if (!level_.stopped_) {
        level_.events().levelEnded(LEVEL_END_CODE_TIME_UP);
        stopLevel();
    }
}

void LevelRules::pointsChanged(const PointsRecord& record) {
    if (record.type >= 0 && record.type < 6) level_.points_[record.type] += record.amount;
}

void LevelRules::finish() {
    const int32_t code = level_.score() < static_cast<float>(static_cast<uint32_t>(level_.targetScore_))
                             ? LEVEL_END_CODE_TASKS_COMPLETE_WITH_FAIL_SCORE
                             : LEVEL_END_CODE_TASKS_COMPLETE;
    level_.events().levelEnded(code);
    stopLevel();
}

float LevelRules::now() const { return level_.now(); }

}  // namespace Zem
