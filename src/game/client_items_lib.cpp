// The `client` functions of shop items and their ranks, cash, the level's points and the score
// boards.
#include "game/client_lib_common.h"

namespace Zem::ClientLib {
namespace {

int getScores(lua_State* L) {
    Level* l = level(L);
    if (!l) return pushNil(L);
    lua_pushnumber(L, l->state().score());
    // The loop relies on the points types being consecutive integers from SERVICE to PENALTY.
    for (int32_t type = POINTS_TYPE_SERVICE; type <= POINTS_TYPE_PENALTY; ++type)
        lua_pushnumber(L, l->state().pointsOf(type));
    // The total plus one number for each of six points types. A type added inside that range needs
    // this count raised, or Lua would drop the first value pushed, the total.
    return 7;
}

// A missing game gives no results, while an item the game cannot read raises a Lua error, so a
// script has to expect both outcomes.
int getItemRank(lua_State* L) {
    const std::string name = checkString(L, 1);
    Game* g = game(L);
    if (!g) return 0;
    int32_t rank = 0;
    float value = 0.0f;
    // luaL_error does not return; the return only tells the compiler that this path ends here.
    if (!g->getItemRank(name, &rank, &value)) return luaL_error(L, "Error reading item %s", name.c_str());
    lua_pushinteger(L, rank);
    lua_pushnumber(L, value);
    return 2;
}

int setItemRank(lua_State* L) {
    const std::string name = checkString(L, 1);
    const int32_t rank = checkInt(L, 2);
    const float value = checkFloat(L, 3);
    Game* g = game(L);
    // The error is raised only when a game exists and refuses the change; without a game the call
    // ends quietly for the script.
    if (g && !g->setItemRank(name, rank, value)) return luaL_error(L, "Error setting item %s", name.c_str());
    return 0;
}

int getNumItemRanks(lua_State* L) {
    Game* g = game(L);
    if (!g) return 0;
    lua_pushinteger(L, g->numItemRanks());
    return 1;
}

// Scripts count entries from 1 and the game from 0, so entry 3 is read as index 2. An index below
// 1 or one the game rejects gives no results, which lets a script walk the list until the name
// comes back nil.
int getItemRankEntry(lua_State* L) {
    const int32_t index = checkInt(L, 1);
    Game* g = game(L);
    if (!g || index < 1) return 0;
    std::string name;
    int32_t rank = 0;
    float value = 0.0f;
    if (!g->itemRankEntry(index - 1, &name, &rank, &value)) return 0;
    pushString(L, name);
    lua_pushinteger(L, rank);
    lua_pushnumber(L, value);
    return 3;
}

// Returns how many values it pushed, so a caller that pushed something before it must add its own
// count, as getLevelScoreData does with its 2.
int pushBoard(lua_State* L, const Game::LevelScoreBoard& board) {
    for (float value : board) lua_pushnumber(L, value);
    return static_cast<int>(board.size());
}

int setLevelScore(lua_State* L) {
    const int32_t world = checkInt(L, 1);
    const int32_t levelNumber = checkInt(L, 2);
    Game::LevelScoreBoard board{};
    // Script arguments 3 to 8 fill board places 0 to 5, the same order in which pushBoard gives
    // them back.
    for (int i = 0; i < 6; ++i) board[i] = checkFloat(L, 3 + i);
    if (Game* g = game(L)) g->setLevelScore(world, levelNumber, board);
    return 0;
}

int getLevelScore(lua_State* L) {
    const int32_t world = checkInt(L, 1);
    const int32_t levelNumber = checkInt(L, 2);
    Game* g = game(L);
    if (!g) return 0;
    const Game::LevelScoreBoard* board = g->getLevelScore(world, levelNumber);
    // A level with no board gives no results, not a row of zeros.
    return board ? pushBoard(L, *board) : 0;
}

// Walks the boards by a 1-based index like getItemRankEntry, and puts world and level number ahead
// of the scores so that the script learns which level the entry belongs to.
int getLevelScoreData(lua_State* L) {
    const int32_t index = checkInt(L, 1);
    Game* g = game(L);
    if (!g || index < 1) return 0;
    int32_t world = 0, levelNumber = 0;
    Game::LevelScoreBoard board{};
    if (!g->levelScoreEntry(index - 1, &world, &levelNumber, &board)) return 0;
    lua_pushinteger(L, world);
    lua_pushinteger(L, levelNumber);
    return 2 + pushBoard(L, board);
}

int setWorldScore(lua_State* L) {
    const int32_t world = checkInt(L, 1);
    const float score = checkFloat(L, 2);
    Game* g = game(L);
    if (!g) return 0;
    // The integer that Game answers with is passed on to the script unchanged.
    lua_pushinteger(L, g->setWorldScore(world, score));
    return 1;
}

// The place goes to the game as the script gave it, without the shift by one that the entry
// indices get.
int setWorldScoreName(lua_State* L) {
    const int32_t world = checkInt(L, 1);
    const int32_t place = checkInt(L, 2);
    const std::string name = checkString(L, 3);
    if (Game* g = game(L)) g->setWorldScoreName(world, place, name);
    return 0;
}

}  // namespace

// Plain calls, getters and setters are bound through templates; the functions written out above
// check several arguments or give several results. The closing null pair ends this table for
// mergedFunctions.
const luaL_Reg clientItemsFunctions[] = {
    {"getScores", getScores},
    {"getItemRank", getItemRank},
    {"setItemRank", setItemRank},
    {"getNumItemRanks", getNumItemRanks},
    {"getItemRankEntry", getItemRankEntry},
    {"resetItemRanks", gameCall<&Game::resetItemRanks>},
    {"updateItemRanks", gameCall<&Game::updateItemRanks>},
    {"saveItemRanks", gameCall<&Game::saveItemRanks>},
    {"restoreItemRanks", gameCall<&Game::restoreItemRanks>},
    {"getCash", gameGet<int32_t, &Game::cash>},
    {"setCash", gameSetInt<&Game::setCash>},
    {"saveCash", gameCall<&Game::saveCash>},
    {"restoreCash", gameCall<&Game::restoreCash>},
    {"setLevelScore", setLevelScore},
    {"getLevelScore", getLevelScore},
    {"getLevelScoreData", getLevelScoreData},
    {"resetWorldScores", gameCall<&Game::resetWorldScores>},
    {"setWorldScore", setWorldScore},
    {"getWorldScore", gameGetAtPlace<float, &Game::getWorldScore>},
    {"setWorldScoreName", setWorldScoreName},
    {"getWorldScoreName", gameGetAtPlace<std::string, &Game::getWorldScoreName>},
    {nullptr, nullptr},
};

}  // namespace Zem::ClientLib
