/*
 * Runs a game on a clock that moves only when a test calls for a frame, and keeps the game's
 * events as text to compare. Setup puts a recorder on the bus before the game is created, and each
 * event with a positive id is then logged in the order it arrives. Tests push events in through
 * the send helpers, can hook answers that run while an event is being sent, and afterwards search
 * the log by id or exact text.
 */
#include "game_fixture.h"

#include <cstdio>
#include <cstring>

#include "game/game_events.h"
#include "game/tuning.h"
#include "script/lua_filter.h"

namespace ZemTest {

using namespace Zem;

namespace {
// The layout of the record an event carries, filter or not.
const char* recordSignatureOf(int32_t eventId) {
    // Only game events are searched, so a framework id yields null and formatEvent prints it
    // without fields.
    for (const EventRow& row : gameEvents)
        if (row.id == eventId) return row.recordSignature;
    return nullptr;
}

std::string number(double value) {
    char text[32];
    // %g drops trailing zeros and keeps six significant digits: 2.0 gives "2", 0.25 gives "0.25".
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}
}  // namespace

// For id 7 with signature "if" and a record of 3 and 0.5 the result is "7:3,0.5". Without a
// signature or data only "7:" remains.
std::string formatEvent(int32_t eventId, const void* data) {
    std::string out = std::to_string(eventId) + ":";
    const char* signature = recordSignatureOf(eventId);
    if (!signature || !data) return out;
    const char* record = static_cast<const char*>(data);
    size_t index = 0;
    for (const char* p = signature; *p; ++p, ++index) {
        // Fields differ in size and alignment, so each offset is worked out from the whole
        // signature.
        const char* at = record + luaFieldOffset(signature, index);
        if (index) out += ",";
        if (*p == 'i') {
            int32_t value;
            std::memcpy(&value, at, sizeof value);
            out += std::to_string(value);
        } else if (*p == 'f') {
            float value;
            std::memcpy(&value, at, sizeof value);
            out += number(value);
        } else if (*p == 's') {
            // Read in place, so the record must hold a real std::string at this offset, not a char
            // pointer.
            out += *reinterpret_cast<const std::string*>(at);
        }
    }
    return out;
}

void GameFixture::SetUp() {
    framework = std::make_unique<PartialGameFramework>();
    framework->createBus();
    resetTuning();
    // Must follow createBus, and comes before createGame so that events sent during creation are
    // logged too.
    addEventCallback(0, &GameFixture::record, this);
    game = &framework->createGame([this] { return now; });
}

void GameFixture::TearDown() {
    // Answers go first, so none of them runs while the game is being torn down.
    removeEventCallbackAll(&GameFixture::answer, this);
    level = nullptr;
    destroyGame();
    framework.reset();
    resetTuning();
}

void GameFixture::destroyGame() {
    framework->destroyGame();
    game = nullptr;
}

bool GameFixture::record(int32_t eventId, void* data, void* self) {
    // Formatted at once, because the record may be a local of the sender, as in changeState.
    if (eventId > 0) static_cast<GameFixture*>(self)->events_.push_back(formatEvent(eventId, data));
    return false;
}

Level* GameFixture::startLevel(double totalTime, int32_t targetScore) {
    // Stored before the state event goes out, so a callback on that event already finds the level.
    level = game->initGame("level", "second", targetScore, 0, 0, totalTime);
    changeState(GAME_STATE_LEVEL);
    return level;
}

void GameFixture::changeState(int32_t state, const std::string& name) {
    GameStateRecord record{name, state};
    sendEvent(EVENT_TYPE_GAME_STATE, &record);
}

void GameFixture::frame(float seconds) {
    // The clock moves first, so the game's clock and the time in the event agree.
    now += seconds;
    FrameEventData data{now, seconds};
    sendEvent(EVENT_TYPE_FRAME_ENTER, &data);
}

void GameFixture::frames(int count, float seconds) {
    for (int i = 0; i < count; ++i) frame(seconds);
}

void GameFixture::sendInts(int32_t eventId, std::initializer_list<int32_t> fields) {
    // Consecutive int32_t values match a record made up only of 'i' fields; an empty list sends
    // null.
    std::vector<int32_t> record(fields);
    sendEvent(eventId, record.empty() ? nullptr : record.data());
}

void GameFixture::sendText(int32_t eventId, const std::string& text) {
    PlaceRecord record{text};  // every text event the tests answer with is a place code
    sendEvent(eventId, &record);
}

void GameFixture::addTemplate(const std::string& name, const TemplateTimes& times, const std::string& secondText) {
    game->addCustomerTemplate(name, secondText, "", times);
}

void GameFixture::answerAtOnce(int32_t eventId, std::function<void(void*)> answer) {
    // One callback serves all answers, so it is added only with the first; a later answer for the
    // same id replaces the earlier one.
    if (answers_.empty()) addEventCallback(0, &GameFixture::answer, this);
    answers_[eventId] = std::move(answer);
}

bool GameFixture::answer(int32_t eventId, void* data, void* self) {
    auto& answers = static_cast<GameFixture*>(self)->answers_;
    const auto it = answers.find(eventId);
    if (it != answers.end()) it->second(data);
    return false;
}

std::vector<std::string> GameFixture::events(int32_t id) const {
    // The colon keeps id 20 from also matching "200:".
    const std::string prefix = std::to_string(id) + ":";
    std::vector<std::string> out;
    for (const std::string& e : events_)
        if (e.compare(0, prefix.size(), prefix) == 0) out.push_back(e);
    return out;
}

int GameFixture::indexOf(const std::string& text) const {
    // Finds the first exact match, so comparing two indices tells which event came earlier.
    for (size_t i = 0; i < events_.size(); ++i)
        if (events_[i] == text) return static_cast<int>(i);
    return -1;
}

}  // namespace ZemTest
