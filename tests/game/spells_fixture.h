#pragma once
// A running level with a few customer templates, and the steps a player takes with spells.
#include <string>
#include <vector>

#include "game/game_events.h"
#include "game/level.h"
#include "game/spells.h"
#include "game/tuning.h"
#include "game_fixture.h"

namespace ZemTest {

// Patience long enough that nothing runs out unless a test wants it; the menu takes 1 s.
constexpr Zem::TemplateTimes patientTimes{1000, 1000, 1000, 1000, 2, 50, 1, 1000};
constexpr Zem::TemplateTimes zombieTimes{11, 12, 13, 14, 15, 99, 16, 17};

class SpellFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        addTemplate("guest", patientTimes);
        addTemplate("mrdour", patientTimes);
        addTemplate("zombie", zombieTimes);
        startLevel();
    }

    // A table (created when missing) with a customer of this type, seated on the next frame.
    void seatAt(int32_t table, int32_t customer, const std::string& type = "guest", int32_t size = 2,
                int32_t capacity = 4) {
        if (!level->state().findTable(table)) level->createDinerTable(table, capacity, 0, "", 1.0f);
        level->createCustomer(customer, type, size, 0, -1, table);
    }
    // A customer joining the queue (created when missing) on the next frame.
    void queueUp(int32_t queue, int32_t customer, const std::string& type = "guest", int32_t size = 2) {
        if (!level->state().findQueue(queue)) level->createQueue(queue);
        level->createCustomer(customer, type, size, 0, queue, -1);
    }
    void cast(const std::string& name) {
        level->service().addSpellTask(name);
        frame();
    }
    void click(const std::string& code) {
        level->service().addClick(code);
        frame();
    }
    int32_t spellState(const std::string& name, float* progress = nullptr) {
        float ignored = 0.0f;
        return level->spellState(name, progress ? progress : &ignored);
    }
    Zem::Customer& customer(int32_t id) { return *level->state().findCustomer(id); }
    Zem::Table& table(int32_t id) { return *level->state().findTable(id); }
};

}  // namespace ZemTest
