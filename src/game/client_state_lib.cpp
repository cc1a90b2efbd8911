// The `client` functions of the game state: state changes, a new level, pause and resume, and
// the game's saved properties (slot, mode, lives, player, current level).
#include "audio/audio_manager.h"
#include "game/client_lib_common.h"
#include "game/game_events.h"
#include "sprites/sprite_manager.h"

namespace Zem::ClientLib {
namespace {

// Sends an event instead of calling Game: Game::onEvent takes the number from the record and
// applies it, and other handlers see the same event. The record lives on this stack frame, so no
// handler may keep its address.
int changeGameState(lua_State* L) {
    GameStateRecord record{checkString(L, 1), checkTruncated(L, 2)};
    sendEvent(EVENT_TYPE_GAME_STATE, &record);
    return 0;
}

int initGame(lua_State* L) {
    // Arguments 1 and 2 are checked but not used. This happens before the game is touched, so a
    // bad one leaves the current level in place.
    checkInt(L, 1);
    checkInt(L, 2);
    Game* g = game(L);
    if (!g) return 0;
    // Retires the old level; with no level the pointer is null and deleteLevel ignores it.
    g->deleteLevel(g->level());
    Level* l = g->createLevel();
    // The remaining arguments are read once the new level exists (a bad one leaves it blank).
    const std::string name = checkString(L, 3);
    const std::string secondName = checkString(L, 4);
    const int32_t targetScore = checkInt(L, 5);
    const int32_t firstScriptValue = checkInt(L, 6);
    const int32_t secondScriptValue = checkInt(L, 7);
    const double totalTime = checkNumber(L, 8);
    l->init(name, secondName, targetScore, firstScriptValue, secondScriptValue, totalTime);
    return 0;
}

int haveLevel(lua_State* L) {
    lua_pushboolean(L, level(L) != nullptr);
    return 1;
}

int pauseGame(lua_State* L) {
    Level* l = level(L);
    if (!l) return 0;
    // Both flags default to true: pauseGame() stops the music, pauseGame(false) lets it play on.
    // Sounds stop either way.
    const bool pauseMusic = optBool(L, 1, true);
    const bool second = optBool(L, 2, true);
    Game& g = l->game();
    // Game::pauseGame ignores a second pause by itself, but the clock, the sprites and the event
    // would not be covered without this test.
    if (g.isGamePaused()) return 0;
    if (AudioManager* audio = owner(L).audio) {
        if (pauseMusic) audio->musicOff();
        audio->soundsOff();
    }
    if (SpriteManager* sprites = owner(L).sprites) sprites->freezeAll();
    // Game state and level clock are switched before the event goes out, so its handlers already
    // find the game paused.
    g.pauseGame();
    l->state().clock.pause();
    // The flags travel as integers: pauseGame(false) sends 0 and 1.
    EventRecord<EVENT_TYPE_PAUSE_GAME> record{pauseMusic ? 1 : 0, second ? 1 : 0};
    sendEvent(EVENT_TYPE_PAUSE_GAME, &record);
    return 0;
}

// Undoes pauseGame in the same order, and does nothing unless the game is paused. The music is
// switched on without regard to the flag given when pausing, which is not stored here.
int resumeGame(lua_State* L) {
    Level* l = level(L);
    if (!l) return 0;
    Game& g = l->game();
    if (!g.isGamePaused()) return 0;
    if (AudioManager* audio = owner(L).audio) {
        audio->musicOn();
        audio->soundsOn();
    }
    if (SpriteManager* sprites = owner(L).sprites) sprites->thawAll();
    // Goes back to the state saved by Game::pauseGame; this too comes before the event, so
    // handlers see the game running.
    g.resumeGame();
    l->state().clock.resume();
    sendEvent(EVENT_TYPE_RESUME_GAME, nullptr);
    return 0;
}

int isGamePaused(lua_State* L) {
    Level* l = level(L);
    // Without a level the answer is true, and the short circuit keeps the null pointer from being
    // used.
    lua_pushboolean(L, !l || l->game().isGamePaused());
    return 1;
}

int setTutorialEnabled(lua_State* L) {
    const bool on = truthy(L, 1);
    if (Game* g = game(L)) g->setTutorialEnabled(on);
    return 0;
}

int getCurrentLevel(lua_State* L) {
    Game* g = game(L);
    if (!g) return 0;
    // Two results, world first; without a game there are none.
    lua_pushinteger(L, g->currentWorld());
    lua_pushinteger(L, g->currentLevelNumber());
    return 2;
}

int setCurrentLevel(lua_State* L) {
    // Both arguments are read before the game is looked up, so they are checked even when there is
    // no game.
    const int32_t world = checkInt(L, 1);
    const int32_t levelNumber = checkInt(L, 2);
    if (Game* g = game(L)) g->setCurrentLevel(world, levelNumber);
    return 0;
}

}  // namespace

// The left-hand names are what scripts call, so they stay even where the Game member differs, as
// with getLifes and lives. The gameGet type must match the getter's return type exactly,
// references included. Without a game these getters return no value, where levelGet returns nil.
const luaL_Reg clientStateFunctions[] = {
    {"changeGameState", changeGameState},
    {"initGame", initGame},
    {"haveLevel", haveLevel},
    {"pauseGame", pauseGame},
    {"resumeGame", resumeGame},
    {"isGamePaused", isGamePaused},
    {"getCurrentLevel", getCurrentLevel},
    {"setCurrentLevel", setCurrentLevel},
    {"getPlayerChar", gameGet<const std::string&, &Game::playerChar>},
    {"setPlayerChar", gameSetString<&Game::setPlayerChar>},
    {"getSaveLevel", gameGet<const std::string&, &Game::saveLevel>},
    {"setSaveLevel", gameSetString<&Game::setSaveLevel>},
    {"getSlot", gameGet<int32_t, &Game::slot>},
    {"setSlot", gameSetInt<&Game::setSlot>},
    {"clearGameState", gameCall<&Game::clearGameState>},
    {"saveGameState", gameCall<&Game::saveGameState>},
    {"restoreGameState", gameCall<&Game::restoreGameState>},
    {"getTutorialEnabled", gameGet<bool, &Game::tutorialEnabled>},
    {"setTutorialEnabled", setTutorialEnabled},
    {"getGameMode", gameGet<int32_t, &Game::gameMode>},
    {"setGameMode", gameSetInt<&Game::setGameMode>},
    {"getLifes", gameGet<int32_t, &Game::lives>},
    {"setLifes", gameSetInt<&Game::setLives>},
    {"getEndlessUnlock", gameGet<int32_t, &Game::endlessUnlock>},
    {"setEndlessUnlock", gameSetInt<&Game::setEndlessUnlock>},
    {"getPlayerName", gameGet<const std::string&, &Game::playerName>},
    {"setPlayerName", gameSetString<&Game::setPlayerName>},
    {nullptr, nullptr},
};

}  // namespace Zem::ClientLib
