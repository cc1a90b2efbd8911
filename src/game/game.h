#pragma once
// The game-wide state that outlives a level: game state, the current level, customer templates,
// cash and shop item ranks (with a saved copy), score boards, world high scores, the player's
// settings. Nothing here is written to disk; persistence is the scripts' business.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/singleton.h"
#include "script/event_handler.h"
#include "script/layer_states.h"

struct lua_State;

namespace Zem {

class Level;
class GameScripting;

struct CustomerTemplate {
    int32_t index = 0;
    std::string name;
    std::string secondText;
    std::string thirdText;
    float queuePatienceInterval = 0.0f;
    float orderingPatienceInterval = 0.0f;
    float foodPatienceInterval = 0.0f;
    float payingPatienceInterval = 0.0f;
    float neighbourGraceTime = 0.0f;
    float initialSatisfaction = 0.0f;
    float menuReadingTime = 0.0f;
    float eatingTime = 0.0f;
    std::map<int32_t, float> attractions;  // other template index -> how much it draws this one
};

// The eight floats of a template, in the order scripts pass them.
struct TemplateTimes {
    float queuePatienceInterval, orderingPatienceInterval, foodPatienceInterval, payingPatienceInterval;
    float neighbourGraceTime, initialSatisfaction, menuReadingTime, eatingTime;
};

enum GameStateValue : int32_t {
    GAME_STATE_INITIAL = 0,
    GAME_STATE_MENU = 1,
    GAME_STATE_LEVEL = 4,
    GAME_STATE_PAUSED = 5,
};

class Game : public IEventHandler, public _Singleton<Game> {
public:
    struct ItemData {
        int32_t rank = 0;
        float value = 0.0f;
    };
    using LevelScoreBoard = std::array<float, 6>;
    using TimeSource = std::function<float()>;
    static constexpr int WORLDS = 10;
    static constexpr int PLACES = 3;

    // The time source is the framework clock unless given (tests drive their own).
    explicit Game(TimeSource timeSource = {});
    ~Game();

    bool onEvent(int32_t eventId, void* data) override;

    // The clock every level of this game reads.
    float now() const { return timeSource_(); }
    const TimeSource& timeSource() const { return timeSource_; }

    // Current level.
    Level* level() const { return level_.get(); }
    Level* createLevel();
    void deleteLevel(Level* level);
    Level* initGame(const std::string& name, const std::string& secondName, int32_t targetScore,
                    int32_t firstScriptValue, int32_t secondScriptValue, double totalTime);

    // Game state.
    int32_t gameState() const { return state_; }
    void changeGameState(int32_t state);
    void pauseGame();
    void resumeGame();
    bool isGamePaused() const { return state_ == GAME_STATE_PAUSED; }
    // The game's own script state (created on the first frame); none before.
    lua_State* luaState() const;
    // Game state 4 reads the tuning values from the level script, the state of layer 0 of screen 0
    // among these layers (the program: its screens, which outlive the game). Without them, or when
    // that layer has no state, the main script state is used.
    void readTuningFrom(const LayerStates* layers) { tuningLayers_ = layers; }

    // Customer templates.
    void addCustomerTemplate(const std::string& name, const std::string& secondText, const std::string& thirdText,
                             const TemplateTimes& times);
    const CustomerTemplate* findTemplate(int32_t index) const;
    const CustomerTemplate* findTemplate(const std::string& name) const;
    void setAttraction(const std::string& a, const std::string& b, float value);
    const std::vector<CustomerTemplate>& templates() const { return templates_; }

    // Cash.
    int32_t cash() const { return cash_; }
    void setCash(int32_t cash) { cash_ = cash; }
    void saveCash() { savedCash_ = cash_; }
    void restoreCash() { cash_ = savedCash_; }

    // Item ranks.
    bool getItemRank(const std::string& name, int32_t* rank, float* value) const;
    bool setItemRank(const std::string& name, int32_t rank, float value);
    int32_t numItemRanks() const { return static_cast<int32_t>(itemRanks_.size()); }
    bool itemRankEntry(int32_t index, std::string* name, int32_t* rank, float* value) const;
    void resetItemRanks();
    void updateItemRanks();
    void saveItemRanks() { savedItemRanks_ = itemRanks_; }
    void restoreItemRanks() { itemRanks_ = savedItemRanks_; }

    // Level score boards, keyed by world * 1000 + level.
    void setLevelScore(int32_t world, int32_t level, const LevelScoreBoard& board);
    const LevelScoreBoard* getLevelScore(int32_t world, int32_t level) const;
    bool levelScoreEntry(int32_t index, int32_t* world, int32_t* level, LevelScoreBoard* board) const;

    // World high scores (worlds 1..10, places 1..3).
    void resetWorldScores();
    int32_t setWorldScore(int32_t world, float score);
    float getWorldScore(int32_t world, int32_t place) const;
    void setWorldScoreName(int32_t world, int32_t place, const std::string& name);
    std::string getWorldScoreName(int32_t world, int32_t place) const;

    // Whole game state.
    void clearGameState();
    void saveGameState();
    void restoreGameState();

    // Plain properties.
    const std::string& playerChar() const { return playerChar_; }
    void setPlayerChar(const std::string& value) { playerChar_ = value; }
    const std::string& saveLevel() const { return saveLevel_; }
    void setSaveLevel(const std::string& value) { saveLevel_ = value; }
    int32_t slot() const { return slot_; }
    void setSlot(int32_t value) { slot_ = value; }
    int32_t currentWorld() const { return currentWorld_; }
    int32_t currentLevelNumber() const { return currentLevelNumber_; }
    void setCurrentLevel(int32_t world, int32_t level) {
        currentWorld_ = world;
        currentLevelNumber_ = level;
    }
    bool tutorialEnabled() const { return tutorialEnabled_; }
    void setTutorialEnabled(bool on) { tutorialEnabled_ = on; }
    int32_t gameMode() const { return gameMode_; }
    void setGameMode(int32_t mode) { gameMode_ = mode; }
    int32_t lives() const { return lives_; }
    void setLives(int32_t lives) { lives_ = lives; }
    int32_t endlessUnlock() const { return endlessUnlock_; }
    void setEndlessUnlock(int32_t value) { endlessUnlock_ = value; }
    const std::string& playerName() const { return playerName_; }
    void setPlayerName(const std::string& name) { playerName_ = name; }

private:
    void sendGameState(const std::string& name, int32_t state);
    void onFrameEnter();
    void retireLevel();

    TimeSource timeSource_;
    const LayerStates* tuningLayers_ = nullptr;
    std::unique_ptr<Level> level_;
    // Replaced levels wait here until the next frame enter (see retireLevel).
    std::vector<std::unique_ptr<Level>> retiredLevels_;
    std::vector<CustomerTemplate> templates_;
    std::unique_ptr<GameScripting> scripting_;  // the filters and the game's script state
    int32_t state_ = GAME_STATE_INITIAL;
    int32_t stateBeforePause_ = GAME_STATE_INITIAL;
    std::map<uint32_t, LevelScoreBoard> levelScores_;
    std::map<std::string, ItemData> itemRanks_;
    std::map<std::string, ItemData> savedItemRanks_;
    int32_t cash_ = 0;
    int32_t savedCash_ = 0;
    std::string playerChar_;
    int32_t slot_ = 0;
    std::string saveLevel_;
    int32_t currentWorld_ = 0;
    int32_t currentLevelNumber_ = 0;
    bool tutorialEnabled_ = false;
    int32_t gameMode_ = 0;
    int32_t lives_ = 3;
    int32_t endlessUnlock_ = 0;
    float worldScores_[WORLDS][PLACES] = {};
    std::string worldScoreNames_[WORLDS][PLACES];
    std::string playerName_ = "   ";
};

}  // namespace Zem
