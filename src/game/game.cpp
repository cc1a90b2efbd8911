/*
 * Holds what outlasts a single level (cash, item ranks, customer templates, scores) and owns the
 * current level and the scripting. State changes arrive as events, which onEvent hands to
 * changeGameState; pausing bypasses that path, resuming uses it. The first frame enter in the
 * initial state creates the Lua state, then asks for the menu. A replaced level is parked and
 * destroyed at a later frame enter, so its code may still be running when it is replaced. Item
 * ranks are stored here and passed on to the running level, which can refuse them.
 */
#include "game/game.h"

#include <iterator>

#include "base/clock.h"
#include "base/log.h"
#include "game/game_events.h"
#include "game/game_lua.h"
#include "game/level.h"

namespace Zem {
namespace {

// The entry at a position of an ordered map (scripts walk the maps by position); none outside it.
template <typename Map>
const typename Map::value_type* entryAt(const Map& map, int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(map.size())) return nullptr;
    // Steps through the map node by node, so a full walk by index costs quadratic time. The
    // pointer refers to the map's own entry and dies with it.
    return &*std::next(map.begin(), index);
}

}  // namespace

Game::Game(TimeSource timeSource)
    : timeSource_(timeSource ? std::move(timeSource) : TimeSource([] { return getTime(); })),
      scripting_(std::make_unique<GameScripting>()) {
    // Registered before the first state event is sent below, so this object can receive it too.
    addEventHandler(EVENT_TYPE_FRAME_ENTER, this);
    addEventHandler(EVENT_TYPE_GAME_STATE, this);
    resetWorldScores();
    sendGameState("", state_);
}

Game::~Game() {
    // Comes first so that no event reaches a partly destroyed game.
    removeEventHandlerAll(this);
    scripting_->unregisterFilters();
    level_.reset();
    scripting_.reset();  // the level used the game's state: close it last
}

bool Game::onEvent(int32_t eventId, void* data) {
    if (eventId == EVENT_TYPE_FRAME_ENTER) {
        onFrameEnter();
    } else if (eventId == EVENT_TYPE_GAME_STATE && data) {
        // Only the number is used, not the name; an event without a record is ignored.
        changeGameState(eventData<EVENT_TYPE_GAME_STATE>(data).state);
    }
    return false;
}

void Game::onFrameEnter() {
    // Runs on each frame enter, before the early return below.
    retiredLevels_.clear();
    if (state_ != GAME_STATE_INITIAL || scripting_->state()) return;
    // The Lua state must exist before the menu event, whose handlers may need it.
    scripting_->createState();
    sendGameState("GAME_STATE_MENU", GAME_STATE_MENU);
}

void Game::sendGameState(const std::string& name, int32_t state) {
    GameStateRecord record{name, state};
    sendEvent(EVENT_TYPE_GAME_STATE, &record);
}

lua_State* Game::luaState() const { return scripting_->state(); }

// A script may replace or delete the level from a handler of an event that level sent, with the
// level's own code still on the stack: it leaves the bus at once and is destroyed at the next frame
// enter, which no level code is ever inside of.
void Game::retireLevel() {
    if (!level_) return;
    level_->detachFromBus();
    // The move leaves level_ null, so from here on there is no current level.
    retiredLevels_.push_back(std::move(level_));
}

Level* Game::createLevel() {
    retireLevel();
    level_ = std::make_unique<Level>(*this);
    return level_.get();
}

void Game::deleteLevel(Level* level) {
    // Only the current level can be retired; null or an already retired level is ignored, so none
    // is parked twice.
    if (level && level == level_.get()) retireLevel();
}

Level* Game::initGame(const std::string& name, const std::string& secondName, int32_t targetScore,
                      int32_t firstScriptValue, int32_t secondScriptValue, double totalTime) {
    Level* level = createLevel();
    level->init(name, secondName, targetScore, firstScriptValue, secondScriptValue, totalTime);
    return level;
}

void Game::changeGameState(int32_t state) {
    switch (state) {
    case 0:
    case 1:
    case 2:
    case 5:
    case 6:
    case 7: state_ = state; break;
    case 4:
        // The tuning values are read before state 4 is entered, and again when a pause ends in
        // that state. Without layers the reader gets a null Lua state.
        readTuningValues(tuningLayers_ ? tuningLayers_->layerLuaState(0, 0) : nullptr);
        state_ = state;
        break;
    // An unlisted number, such as 3, is logged and the state stays as it was.
    default: logMessage("[C++] : default case hit. Unknown game state"); break;
    }
}

void Game::pauseGame() {
    // A second pause would save the paused state as the one to return to, and resumeGame could
    // never leave it.
    if (state_ == GAME_STATE_PAUSED) return;
    stateBeforePause_ = state_;
    state_ = GAME_STATE_PAUSED;
}

void Game::resumeGame() {
    if (state_ == GAME_STATE_PAUSED) changeGameState(stateBeforePause_);
}

void Game::addCustomerTemplate(const std::string& name, const std::string& secondText, const std::string& thirdText,
                               const TemplateTimes& times) {
    CustomerTemplate t;
    // The index is the position in templates_, taken before the push: the third template gets 2.
    // setAttraction relies on this.
    t.index = static_cast<int32_t>(templates_.size());
    t.name = name;
    t.secondText = secondText;
    t.thirdText = thirdText;
    t.queuePatienceInterval = times.queuePatienceInterval;
    t.orderingPatienceInterval = times.orderingPatienceInterval;
    t.foodPatienceInterval = times.foodPatienceInterval;
    t.payingPatienceInterval = times.payingPatienceInterval;
    t.neighbourGraceTime = times.neighbourGraceTime;
    t.initialSatisfaction = times.initialSatisfaction;
    t.menuReadingTime = times.menuReadingTime;
    t.eatingTime = times.eatingTime;
    templates_.push_back(std::move(t));
}

const CustomerTemplate* Game::findTemplate(int32_t index) const {
    return index >= 0 && index < static_cast<int32_t>(templates_.size()) ? &templates_[index] : nullptr;
}

const CustomerTemplate* Game::findTemplate(const std::string& name) const {
    for (const CustomerTemplate& t : templates_)
        if (t.name == name) return &t;
    return nullptr;
}

void Game::setAttraction(const std::string& a, const std::string& b, float value) {
    const CustomerTemplate* first = findTemplate(a);
    const CustomerTemplate* second = findTemplate(b);
    if (!first || !second) return;
    // One direction only: a's view of b is set, b's view of a is not. The write goes through the
    // index because findTemplate returns a const pointer.
    templates_[first->index].attractions[second->index] = value;
}

bool Game::getItemRank(const std::string& name, int32_t* rank, float* value) const {
    const auto it = itemRanks_.find(name);
    if (it == itemRanks_.end()) return false;
    *rank = it->second.rank;
    *value = it->second.value;
    return true;
}

bool Game::setItemRank(const std::string& name, int32_t rank, float value) {
    // A running level decides first: if it refuses, the stored rank stays unchanged. Without a
    // level the rank is stored unchecked.
    if (level_ && !level_->setItemRank(name, rank, value)) return false;
    itemRanks_[name] = ItemData{rank, value};
    return true;
}

bool Game::itemRankEntry(int32_t index, std::string* name, int32_t* rank, float* value) const {
    const auto* entry = entryAt(itemRanks_, index);
    if (!entry) return false;
    *name = entry->first;
    *rank = entry->second.rank;
    *value = entry->second.value;
    return true;
}

void Game::resetItemRanks() {
    itemRanks_.clear();
    cash_ = 0;
}

void Game::updateItemRanks() {
    Level* level = level_.get();
    if (!level) return;
    // A rank can send events (the shoes cancel a speed spell) whose handlers may change the ranks
    // or replace the level: walk a copy, into the level the walk began with.
    const auto ranks = itemRanks_;
    for (const auto& [name, data] : ranks) {
        // Comparing addresses is enough: a level replaced during the walk stays allocated until
        // the next frame enter, so its successor cannot have the same address.
        if (level_.get() != level) return;
        level->setItemRank(name, data.rank, data.value);
    }
}

namespace {
// world * 1000 + level in unsigned arithmetic: the same keys as the plain sum, and defined (wrapping)
// for any numbers a script passes.
uint32_t levelKey(int32_t world, int32_t level) {
    return static_cast<uint32_t>(world) * 1000u + static_cast<uint32_t>(level);
}
}  // namespace

void Game::setLevelScore(int32_t world, int32_t level, const LevelScoreBoard& board) {
    levelScores_[levelKey(world, level)] = board;
}

const Game::LevelScoreBoard* Game::getLevelScore(int32_t world, int32_t level) const {
    const auto it = levelScores_.find(levelKey(world, level));
    return it == levelScores_.end() ? nullptr : &it->second;
}

// Splits the key again: 2005 gives world 2, level 5. This holds only for levels 0 to 999; world 1,
// level 1000 has key 2000 and reads back as world 2, level 0.
bool Game::levelScoreEntry(int32_t index, int32_t* world, int32_t* level, LevelScoreBoard* board) const {
    const auto* entry = entryAt(levelScores_, index);
    if (!entry) return false;
    *world = static_cast<int32_t>(entry->first / 1000);
    *level = static_cast<int32_t>(entry->first % 1000);
    *board = entry->second;
    return true;
}

void Game::resetWorldScores() {
    for (auto& world : worldScores_)
        for (float& score : world) score = 0.0f;
}

// Returns the place reached, counted from 1, 0 if the score does not make the board, or -1 for an
// unknown world.
int32_t Game::setWorldScore(int32_t world, float score) {
    if (world < 1 || world > WORLDS) return -1;
    float* scores = worldScores_[world - 1];
    std::string* names = worldScoreNames_[world - 1];
    for (int place = 0; place < PLACES; ++place) {
        // Strictly less, so a tie ranks below the earlier score: 30 on a board of 50, 30, 10 takes
        // place 3. A score of 0 never enters a freshly reset board.
        if (scores[place] < score) {
            // Moves entries down from the bottom up, so each is copied before it is overwritten;
            // the last one drops off.
            for (int below = PLACES - 1; below > place; --below) {
                scores[below] = scores[below - 1];
                names[below] = names[below - 1];
            }
            scores[place] = score;
            names[place] = playerName_;
            return place + 1;
        }
    }
    return 0;
}

float Game::getWorldScore(int32_t world, int32_t place) const {
    if (world < 1 || world > WORLDS || place < 1) return -1.0f;
    // A place past the end reads as an empty score, while a place below 1 or an unknown world
    // gives -1.
    if (place > PLACES) return 0.0f;
    return worldScores_[world - 1][place - 1];
}

void Game::setWorldScoreName(int32_t world, int32_t place, const std::string& name) {
    if (world < 1 || world > WORLDS || place < 1 || place > PLACES) return;
    worldScoreNames_[world - 1][place - 1] = name;
}

std::string Game::getWorldScoreName(int32_t world, int32_t place) const {
    if (world < 1 || world > WORLDS || place < 1 || place > PLACES) return std::string();
    return worldScoreNames_[world - 1][place - 1];
}

void Game::saveGameState() {
    saveCash();
    saveItemRanks();
}

void Game::restoreGameState() {
    restoreCash();
    restoreItemRanks();
}

void Game::clearGameState() {
    tutorialEnabled_ = true;
    cash_ = 0;
    setCurrentLevel(0, 0);
    levelScores_.clear();
    itemRanks_.clear();
    // Saved last, so the cleared cash and item ranks replace the saved ones. World scores are not
    // touched.
    saveGameState();
}

}  // namespace Zem
