// Random play: random clicks and random script answers over thousands of frames (fixed seeds),
// checking after every frame what must always hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <random>
#include <string>

#include "game/game_events.h"
#include "game/level.h"
#include "game/spells.h"
#include "game/tuning.h"
#include "game_fixture.h"

namespace {

using namespace Zem;
using ZemTest::GameFixture;

// Every message the level may log.
const char* const knownMessages[] = {
    "ERROR: Invalid click target ",
    "ERROR: Group size (",
    "TABLE ",
    "*** foundSomeoneToFight() Victim found. *** ",
    "ERROR: Invalid customer id ",
    "ERROR: Invalid table id (",
    "ERROR: Invalid queue id ",
    "ERROR: Invalid from queue id ",
    "*** [C++] Level::onLevelEnded. DEFAULT CASE.",
    // Odd answers refused: a cleaning nobody started, a fight with a guest who cannot fight.
    "Table ",
    "Fight of ",
    // Shop items and spells.
    "Error: Item ",
    "Error: Unknown setting item rank ",
    "Error: Can't find item ",
    "Error: No state for spell ",
    "Error Spell Tableswap: Can't get table ",
};

// One random run. The seed feeds both random sources and also names the test case, so no two
// configurations may share one; mode and totalTime go unchanged into setGameMode and startLevel.
struct Config {
    uint32_t seed;
    int32_t mode;
    double totalTime;
};

// Plays the level and its scripts together. watch hands events to observe, which queues the
// answers a script would give; answerSome sends them between frames, and after the frame
// checkInvariants and checkSpells compare the level with what was counted here.
class LevelPropertyTest : public GameFixture, public ::testing::WithParamInterface<Config> {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // This one registration under id 0 has to bring in all the events that observe switches
        // on. A raw pointer to the fixture is handed over, so TearDown takes the callback out
        // before the base class tears down.
        addEventCallback(0, &LevelPropertyTest::watch, this);
        addTemplate("calm", {20, 15, 25, 20, 2, 60, 1, 3}, "calm text");
        addTemplate("grumpy", {3, 2, 3, 2, 1, 30, 0.5f, 2}, "grumpy text");
        addTemplate("mrdour", {5, 5, 5, 5, 1, 40, 1, 2});
        addTemplate("fragile", {2, 1, 1, 1, 1, 10, 0.5f, 1});
        addTemplate("zombie", {8, 8, 8, 8, 1, 50, 1, 2});
        game->setAttraction("grumpy", "calm", -0.6f);
        game->setAttraction("grumpy", "mrdour", -1.0f);
        game->setAttraction("fragile", "grumpy", -2.0f);
        game->setAttraction("calm", "calm", 0.5f);
    }
    void TearDown() override {
        removeEventCallbackAll(&LevelPropertyTest::watch, this);
        GameFixture::TearDown();
    }

    void buildLevel() {
        const Config config = GetParam();
        game->setGameMode(config.mode);
        game->setLives(20);
        startLevel(config.totalTime, 100);
        level->state().cookTime = 1.0f;
        for (int32_t q = 1; q <= 3; ++q) level->createQueue(q);
        const int32_t capacities[] = {2, 4, 4, 6, 2, 3};
        for (int32_t t = 1; t <= 6; ++t) level->createDinerTable(t, capacities[t - 1], 0, "", 1.0f);
        for (int32_t t = 1; t < 6; ++t) level->addNeighbourTable(t, t + 1);
        level->addNeighbourTable(1, 4);
        // "calmangry" is seated as type calm, because an angry at the end is stripped; "nobody"
        // has no template, so its patience is used up from the start.
        const char* const types[] = {"calm", "grumpy", "mrdour", "fragile", "calmangry", "nobody"};
        std::uniform_int_distribution<int> type(0, 5), size(1, 6), arrival(0, 90), queue(0, 4), seated(0, 9);
        for (int32_t id = 1; id <= 40; ++id) {
            const int32_t q = queue(rng);  // 0 and 4 name no queue
            const int32_t table = seated(rng) == 0 ? 1 + id % 6 : -1;
            level->createCustomer(id, types[type(rng)], size(rng), arrival(rng), q == 4 ? 7 : q, table);
        }
        for (int murgas = 0; murgas < 3; ++murgas) level->createMurga(types[type(rng)], arrival(rng));
        // A new level counts its points from zero, so these sums must restart with it, or the
        // first comparison in checkInvariants would fail.
        pointSums.fill(0.0f);
        levelsPlayed++;
    }

    static bool watch(int32_t eventId, void* data, void* self) {
        static_cast<LevelPropertyTest*>(self)->observe(eventId, data);
        return false;
    }

    // Remembers the answers the scripts would give, to be sent later (never nested).
    void observe(int32_t eventId, void* data) {
        switch (eventId) {
        case EVENT_TYPE_LEVEL_POINTS_CHANGE: {
            const PointsRecord& points = eventData<EVENT_TYPE_LEVEL_POINTS_CHANGE>(data);
            // oddAnswer also sends the types -1 and 6. The level ignores them, and they must stay
            // out of this array, whose valid indexes are 0 to 5.
            if (points.type >= 0 && points.type < 6) pointSums[points.type] += points.amount;
            break;
        }
        case EVENT_TYPE_LEVEL_WAITER_TASK_STATE_CHANGE: {
            const std::string& code = eventData<EVENT_TYPE_LEVEL_WAITER_TASK_STATE_CHANGE>(data).code;
            // Only a task with a code, on a busy waiter, gets an arrival. The level pointer is
            // tested before use because the callback is live from SetUp on, before buildLevel has
            // run.
            if (!code.empty() && level && level->state().waiter.busy)
                answers.push_back({EVENT_TYPE_LEVEL_WAITER_TASK_ARRIVED, 0, code});
            break;
        }
        case EVENT_TYPE_LEVEL_CUSTOMER_LEAVING: {
            const int32_t customer = eventData<EVENT_TYPE_LEVEL_CUSTOMER_LEAVING>(data).customer;
            // Both reports are queued together but may be sent in either order, and one may get
            // lost, so the level has to cope with a guest who left before the emotion ended.
            answers.push_back({EVENT_TYPE_LEVEL_CUSTOMER_EMOTION_FINISHED, customer, ""});
            answers.push_back({EVENT_TYPE_LEVEL_CUSTOMER_LEFT, customer, ""});
            break;
        }
        case EVENT_TYPE_LEVEL_CLEAN_TABLE:
            answers.push_back(
                {EVENT_TYPE_LEVEL_TABLE_CLEANED, eventData<EVENT_TYPE_LEVEL_CLEAN_TABLE>(data).table, ""});
            break;
        case EVENT_TYPE_LEVEL_ROLLO_JUMP:
        case EVENT_TYPE_LEVEL_ROLLO_GRAB:
            answers.push_back({eventId == EVENT_TYPE_LEVEL_ROLLO_JUMP ? EVENT_TYPE_LEVEL_ROLLO_LANDED
                                                                      : EVENT_TYPE_LEVEL_ROLLO_GRABBED,
                               0, ""});
            break;
        case EVENT_TYPE_LEVEL_KICK_CUSTOMER:
            answers.push_back(
                {EVENT_TYPE_LEVEL_CUSTOMER_KICKED, eventData<EVENT_TYPE_LEVEL_KICK_CUSTOMER>(data).customer, ""});
            break;
        case EVENT_TYPE_LEVEL_CUSTOMER_STATE_CHANGE:
            // Emotion bubbles end some time later.
            answers.push_back({EVENT_TYPE_LEVEL_CUSTOMER_EMOTION_FINISHED,
                               eventData<EVENT_TYPE_LEVEL_CUSTOMER_STATE_CHANGE>(data).customer, ""});
            break;
        case EVENT_TYPE_LEVEL_CHANGE_MURGA_STATE: {
            // The Murga's show: its landing, then the end of its win or loss.
            const int32_t state = eventData<EVENT_TYPE_LEVEL_CHANGE_MURGA_STATE>(data).state;
            if (state == MURGA_ENTERING || state == MURGA_ATTACK || state == MURGA_LOOSES)
                answers.push_back({EVENT_TYPE_LEVEL_MURGA_STATE_CHANGED, state, ""});
            break;
        }
        default: break;
        }
    }

    // A script's reply waiting to be sent. text serves the waiter's arrival and value the events
    // that take one number; deliver chooses by id, and the Rollo events use neither.
    struct Answer {
        int32_t id;
        int32_t value;
        std::string text;
    };

    void deliver(const Answer& a) {
        if (a.id == EVENT_TYPE_LEVEL_WAITER_TASK_ARRIVED) {
            sendText(a.id, a.text);
        } else if (a.id == EVENT_TYPE_LEVEL_ROLLO_LANDED || a.id == EVENT_TYPE_LEVEL_ROLLO_GRABBED) {
            sendInts(a.id, {});
        } else {
            sendInts(a.id, {a.value});
        }
    }

    // Some answers now, in random order; the rest wait; a few are lost.
    void answerSome() {
        std::uniform_real_distribution<float> chance(0.0f, 1.0f);
        std::deque<Answer> later;
        // The queue is emptied into a local one first, because deliver can raise events that make
        // observe push new answers. Those wait for the next call, so this loop ends after one pass
        // over the old ones.
        std::deque<Answer> now;
        now.swap(answers);
        while (!now.empty()) {
            std::uniform_int_distribution<size_t> pick(0, now.size() - 1);
            const size_t i = pick(rng);
            const Answer a = now[i];
            now.erase(now.begin() + static_cast<long>(i));
            const float roll = chance(rng);
            // One roll splits the answers: below 0.55 they are sent now, up to 0.97 they are kept
            // (42 in 100), and the remaining 3 in 100 are dropped.
            if (roll < 0.55f)
                deliver(a);
            else if (roll < 0.97f)
                later.push_back(a);
        }
        for (const Answer& a : later) answers.push_back(a);
    }

    // Answers no script should send, but some might.
    void oddAnswer() {
        // The ranges reach past both ends of what buildLevel makes: customers are 1 to 40 and the
        // ids here -1 to 42, tables are 1 to 6 and the ids here 0 to 7.
        std::uniform_int_distribution<int> kind(0, 7), id(-1, 42), table(0, 7);
        switch (kind(rng)) {
        case 0: sendInts(EVENT_TYPE_LEVEL_CUSTOMER_LEFT, {id(rng)}); break;
        case 1: sendInts(EVENT_TYPE_LEVEL_TABLE_CLEANED, {table(rng)}); break;
        case 2: sendInts(EVENT_TYPE_LEVEL_FIGHT_START, {id(rng), id(rng), 30}); break;
        case 3: sendInts(EVENT_TYPE_LEVEL_FIGHT_STOP, {id(rng)}); break;
        case 4: {
            // This gives types from -1 to 6 and an amount that can be -1, so totals may shrink
            // too. observe hears the event as well and adds the valid types to its own sums.
            PointsRecord points{kind(rng) - 1, -1, -1, static_cast<float>(id(rng))};
            sendEvent(EVENT_TYPE_LEVEL_POINTS_CHANGE, &points);
            break;
        }
        case 5: sendText(EVENT_TYPE_LEVEL_WAITER_TASK_ARRIVED, "t" + std::to_string(table(rng))); break;
        case 6: sendInts(EVENT_TYPE_LEVEL_ROLLO_GRABBED, {}); break;
        default: sendInts(EVENT_TYPE_LEVEL_CUSTOMER_EMOTION_FINISHED, {id(rng)}); break;
        }
    }

    // Half of the clicks go where something is waiting, so that whole meals happen too.
    void click() {
        // Codes worth clicking right now: t with a table id, q with a queue id and f, ko and kf. A
        // code may be listed more than once, which raises its chance: two free tables and one
        // waiting queue 1 add q1f twice.
        std::vector<std::string> useful;
        for (const auto& [id, table] : level->state().tables) {
            if (table.render != TABLE_RENDER_EMPTY && table.render != TABLE_RENDER_BEING_CLEANED)
                useful.push_back("t" + std::to_string(id));
            if (table.render == TABLE_RENDER_EMPTY && table.customer == -1)
                for (const auto& [qid, queue] : level->state().queues)
                    if (!queue.customers.empty()) {
                        useful.push_back("q" + std::to_string(qid) + "f");
                        useful.push_back("t" + std::to_string(id));
                    }
        }
        const Waiter& w = level->state().waiter;
        if (w.firstHand == WAITER_HAND_RENDER_ORDER || w.secondHand == WAITER_HAND_RENDER_ORDER) useful.push_back("ko");
        if (level->state().numberOfPreparedOrders() > 0) useful.push_back("kf");
        std::uniform_int_distribution<int> coin(0, 1);
        // The coin is thrown only when something is useful. Otherwise, or when it comes up 0, the
        // click falls through to the fixed codes below, which include targets that buildLevel does
        // not create, such as t7 and q4f.
        if (!useful.empty() && coin(rng)) {
            std::uniform_int_distribution<size_t> pick(0, useful.size() - 1);
            level->service().addClick(useful[pick(rng)]);
            return;
        }
        static const char* const codes[] = {"ko",  "kf",  "t1",  "t2",  "t3",  "t4",  "t5",  "t6", "t7",
                                            "q1f", "q1b", "q2f", "q2b", "q3f", "q3b", "q4f", "fr", "zz"};
        std::uniform_int_distribution<size_t> pick(0, sizeof codes / sizeof codes[0] - 1);
        level->service().addClick(codes[pick(rng)]);
    }

    // A spell cast, or a shop item bought, now and then.
    void useMagic() {
        static const char* const spells[] = {"speed", "zombify", "patience", "tableswap", "raincheck", "murga", "hex"};
        static const char* const items[] = {"shoes", "lightning_rod", "patience", "raincheck",
                                            "speed", "tableswap",     "zombify",  "cape"};
        std::uniform_int_distribution<size_t> spell(0, 6), item(0, 7);
        std::uniform_int_distribution<int> rank(-1, 3), value(-2, 12);
        std::uniform_int_distribution<int> coin(0, 3);
        if (coin(rng))
            level->service().addSpellTask(spells[spell(rng)]);
        else
            game->setItemRank(items[item(rng)], rank(rng), static_cast<float>(value(rng)) * 0.5f);
    }

    void checkSpells(bool wasFrozen, size_t arrivalsBefore) {
        const SpellMurga& murga = level->levelSpells().murga;
        int waiting = 0;
        for (Spell* spell : level->state().spells) {
            // Starts outside the allowed range, so a spell whose state() leaves progress unset
            // fails the check below.
            float progress = -1.0f;
            const int32_t state = spell->state(&progress);
            ASSERT_TRUE(state >= SPELL_IDLE && state <= SPELL_COOLDOWN) << spell->name();
            ASSERT_TRUE(progress >= 0.0f && progress <= 1.0f) << spell->name() << " " << progress;
            if (state == SPELL_WAITING) ++waiting;
        }
        ASSERT_LE(waiting, 1);
        // Cures in the waiter's hands and icons on the tables belong to an active Murga; none may
        // be left over once it is inactive.
        if (!murga.isActive()) {
            for (int32_t hand : {level->state().waiter.firstHand, level->state().waiter.secondHand})
                ASSERT_NE(hand, WAITER_HAND_RENDER_CURE);
            for (const auto& [tid, table] : level->state().tables) ASSERT_EQ(table.icon, TABLE_ICON_NONE) << tid;
        }
        // Nobody arrives while the Murga is there.
        if (wasFrozen) {
            ASSERT_EQ(countOf(EVENT_TYPE_LEVEL_MOVE_CUSTOMER_TO_QUEUE), arrivalsBefore);
        }
    }

    void checkInvariants(int frameNumber) {
        SCOPED_TRACE(frameNumber);
        std::map<int32_t, int> inQueues;
        for (const auto& [qid, queue] : level->state().queues)
            for (int32_t id : queue.customers) inQueues[id]++;
        for (const auto& [id, count] : inQueues) ASSERT_LE(count, 1) << "customer " << id << " queued twice";
        std::map<int32_t, int> atTables;
        for (const auto& [tid, table] : level->state().tables)
            if (table.customer != -1) atTables[table.customer]++;
        for (const auto& [id, count] : atTables) ASSERT_LE(count, 1) << "customer " << id << " at two tables";
        for (int32_t hand : {level->state().waiter.firstHand, level->state().waiter.secondHand})
            ASSERT_TRUE(hand == WAITER_HAND_RENDER_EMPTY || hand == WAITER_HAND_RENDER_ORDER ||
                        hand == WAITER_HAND_RENDER_CLOCHE || hand == WAITER_HAND_RENDER_CURE)
                << hand;
        // pointSums is built from the events alone, so this catches points counted without an
        // event as well as points announced but not counted.
        for (int type = 0; type < 6; ++type) ASSERT_FLOAT_EQ(level->state().pointsOf(type), pointSums[type]) << type;
        // Penalties, type 5, are stored as positive amounts, so they are the one sum taken away.
        const float expected = pointSums[0] + pointSums[1] + pointSums[2] + pointSums[3] + pointSums[4] - pointSums[5];
        ASSERT_FLOAT_EQ(level->state().score(), expected);
        for (const Order& order : level->state().orders)
            ASSERT_TRUE(order.state >= ORDER_TAKEN && order.state <= ORDER_CARRIED);
    }

    size_t startingWith(const std::string& prefix) const {
        size_t count = 0;
        for (const std::string& e : events())
            if (e.rfind(prefix, 0) == 0) ++count;
        return count;
    }
    // Spells that took their target: 801 CLICK with the flag 1.
    size_t spellsCast() const {
        size_t cast = 0;
        for (const std::string& e : events(EVENT_TYPE_LEVEL_SPELL)) {
            // The action follows the first comma and has to be 2; the last field has to be 1. In
            // "801:x,2,7,1" the comma is at index 5, the action starts at 6 and the final two
            // characters are ",1".
            const size_t action = e.find(',') + 1;
            if (e.compare(action, 2, "2,") == 0 && e.compare(e.size() - 2, 2, ",1") == 0) ++cast;
        }
        return cast;
    }
    size_t mealsServed() const {
        size_t served = 0;
        for (const std::string& e : events())
            if (e.rfind("750:3,", 0) == 0) ++served;
        return served;
    }
    std::mt19937 rng;
    std::deque<Answer> answers;
    std::array<float, 6> pointSums{};
    int levelsPlayed = 0;
};

TEST_P(LevelPropertyTest, RandomPlayKeepsTheLevelConsistent) {
    rng.seed(GetParam().seed);
    // The level draws from std::rand as well, for example when it reroutes guests from a full
    // queue, so both sources need the seed to make a run repeatable.
    std::srand(GetParam().seed);
    buildLevel();
    std::uniform_real_distribution<float> chance(0.0f, 1.0f);
    std::uniform_real_distribution<float> step(0.02f, 0.4f);
    int framesInLevel = 0;
    for (int f = 0; f < 6000; ++f) {
        // A level is played until it stops or for about 800 frames, so 6000 frames go through at
        // least eight levels.
        if (level->state().stopped || ++framesInLevel > 800) {
            framesInLevel = 0;
            // Waiting answers name customers and tasks of the old level; in the new one they would
            // hit unrelated guests with the same ids.
            answers.clear();
            buildLevel();
        }
        // One roll picks the extras: 0.2 clicks, 0.91 uses magic, 0.98 sends an odd answer, and
        // 0.996 sends one and then also runs a frame while the game is paused.
        const float roll = chance(rng);
        if (roll < 0.35f) click();
        if (roll > 0.97f) oddAnswer();
        if (roll > 0.9f && roll < 0.93f) useMagic();
        if (roll > 0.995f) {
            game->pauseGame();
            frame(step(rng));
            game->resumeGame();
        }
        answerSome();
        // Both values are taken after the answers, since one of them may change the Murga's state,
        // and before the frame, so that checkSpells judges the arrivals of this one frame.
        const bool frozen = level->state().murgaInProgress();
        const size_t arrivals = countOf(EVENT_TYPE_LEVEL_MOVE_CUSTOMER_TO_QUEUE);
        frame(step(rng));
        checkInvariants(f);
        checkSpells(frozen, arrivals);
        // A failed ASSERT returns from its helper only, so the loop has to ask for itself;
        // otherwise one broken frame could be followed by thousands of repeated failures.
        if (HasFatalFailure()) return;
    }
    // The run must have exercised the rules, not idled.
    EXPECT_GT(countOf(EVENT_TYPE_LEVEL_MOVE_CUSTOMER_TO_TABLE), 0u);
    EXPECT_GT(countOf(EVENT_TYPE_LEVEL_COOK_STATE_CHANGE), 0u);
    EXPECT_GT(mealsServed(), 0u);
    EXPECT_GT(countOf(EVENT_TYPE_LEVEL_FIGHT_START), 0u);
    EXPECT_GT(spellsCast(), 0u);
    EXPECT_GT(startingWith("750:8,"), 0u);  // the Murga landed
    RecordProperty("spellsCast", static_cast<int>(spellsCast()));
    RecordProperty("murgaAttacks", static_cast<int>(startingWith("750:9,")));
    RecordProperty("murgaLeft", static_cast<int>(startingWith("750:7,")));
    for (const std::string& line : log.lines()) {
        // A line passes only if it starts with one of the known messages, so a new log message
        // that turns up in random play has to be entered in knownMessages.
        const bool known = std::any_of(std::begin(knownMessages), std::end(knownMessages),
                                       [&](const char* m) { return line.compare(0, std::strlen(m), m) == 0; });
        EXPECT_TRUE(known) << line;
    }
    RecordProperty("levels", levelsPlayed);
}

// A total time of 0.0 means no time limit. Seed 5 sets a limit in lives mode, where the clock does
// not end the level.
INSTANTIATE_TEST_SUITE_P(Seeds, LevelPropertyTest,
                         ::testing::Values(Config{1, 0, 0.0}, Config{2, 0, 240.0}, Config{3, 1, 0.0},
                                           Config{4, 0, 120.0}, Config{5, 1, 60.0}),
                         [](const ::testing::TestParamInfo<Config>& info) {
                             return "seed" + std::to_string(info.param.seed);
                         });

}  // namespace
