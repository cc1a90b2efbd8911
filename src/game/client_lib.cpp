#include "game/client_lib.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "base/log.h"
#include "audio/audio_manager.h"
#include "game/game.h"
#include "game/game_events.h"
#include "game/level.h"
#include "game/spell.h"
#include "game/task_location.h"
#include "script/lua_args.h"
#include "sprites/sprite_manager.h"

namespace Zem {
namespace {

using LuaArgs::checkFloat;
using LuaArgs::checkInt;
using LuaArgs::checkNumber;
using LuaArgs::checkString;
using LuaArgs::optBool;
using LuaArgs::pushString;
using LuaArgs::truthy;

// --- Access to the game and the level ------------------------------------------------------------

// The Game exists from just after the start-up script until shutdown; a call outside that span
// (the start-up script itself) is logged and does nothing.
Game* game() {
    Game* g = Game::instance();
    if (!g) logMessage("ERROR: Unable to get game");
    return g;
}

// The current level, none without one (quietly: most level functions simply do nothing then).
Level* level() {
    Game* g = Game::instance();
    return g ? g->level() : nullptr;
}

// The same for the functions that report a missing level.
Level* checkedLevel() {
    Level* l = level();
    if (!l) logMessage("ERROR: Unable to get level");
    return l;
}

// A number argument that fills an integer: truncated towards zero, kept within 32 bits (a cast of
// a number outside that range would be undefined).
int32_t checkTruncated(lua_State* L, int index) {
    const double number = checkNumber(L, index);
    if (std::isnan(number)) return 0;
    if (number <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    if (number >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::trunc(number));
}

int pushNil(lua_State* L) {
    lua_pushnil(L);
    return 1;
}

// A customer, table or queue a script names by id; an unknown id is logged.
template <typename T>
T* known(T* found, const char* what, int32_t id) {
    if (!found) logFormat("ERROR: Invalid %s id %d", what, id);
    return found;
}

// The one argument 1 names, read once the level is checked; null (logged) without a level or for
// an unknown id.
template <typename T, T* (Level::*Find)(int32_t)>
const T* checkedArgument(lua_State* L, const char* what) {
    Level* l = checkedLevel();
    if (!l) return nullptr;
    const int32_t id = checkInt(L, 1);
    return known((l->*Find)(id), what, id);
}

template <typename T>
void pushValue(lua_State* L, T value);
template <>
void pushValue<int32_t>(lua_State* L, int32_t value) {
    lua_pushinteger(L, value);
}
template <>
void pushValue<bool>(lua_State* L, bool value) {
    lua_pushboolean(L, value);
}
template <>
void pushValue<float>(lua_State* L, float value) {
    lua_pushnumber(L, value);
}
template <>
void pushValue<double>(lua_State* L, double value) {
    lua_pushnumber(L, value);
}
template <>
void pushValue<const std::string&>(lua_State* L, const std::string& value) {
    pushString(L, value);
}
template <>
void pushValue<std::string>(lua_State* L, std::string value) {
    pushString(L, value);
}

// The level's plain properties and operations; without a level a getter gives nil and an operation
// does nothing, before any argument is read.
template <typename T, T (Level::*Getter)() const>
int levelGet(lua_State* L) {
    Level* l = level();
    if (!l) return pushNil(L);
    pushValue<T>(L, (l->*Getter)());
    return 1;
}

template <void (Level::*Operation)(const std::string&)>
int levelCallString(lua_State* L) {
    if (Level* l = level()) (l->*Operation)(checkString(L, 1));
    return 0;
}

template <void (Level::*Operation)(int32_t, int32_t)>
int levelCallInts(lua_State* L) {
    Level* l = level();
    if (!l) return 0;
    const int32_t first = checkInt(L, 1);
    (l->*Operation)(first, checkInt(L, 2));
    return 0;
}

// --- Game state and level life ---------------------------------------------------------------------

int changeGameState(lua_State* L) {
    GameStateRecord record{checkString(L, 1), checkTruncated(L, 2)};
    sendEvent(EVENT_TYPE_GAME_STATE, &record);
    return 0;
}

int initGame(lua_State* L) {
    checkInt(L, 1);
    checkInt(L, 2);
    Game* g = game();
    if (!g) return 0;
    g->deleteLevel(g->level());
    Level* l = g->createLevel();
    // The remaining arguments are read once the new level exists (a bad one leaves it blank).
    const std::string name = checkString(L, 3);
    const std::string secondName = checkString(L, 4);
    const int32_t targetScore = checkInt(L, 5);
    const int32_t value6 = checkInt(L, 6);
    const int32_t value7 = checkInt(L, 7);
    const double totalTime = checkNumber(L, 8);
    l->init(name, secondName, targetScore, value6, value7, totalTime);
    return 0;
}

int haveLevel(lua_State* L) {
    lua_pushboolean(L, level() != nullptr);
    return 1;
}

// --- Building the level ------------------------------------------------------------------------------

int createQueue(lua_State* L) {
    if (Level* l = level()) l->createQueue(checkInt(L, 1));
    return 0;
}

int createDinerTable(lua_State* L) {
    Level* l = level();
    if (!l) return 0;
    const int32_t id = checkTruncated(L, 1);
    const int32_t capacity = checkTruncated(L, 2);
    const int32_t seated = checkTruncated(L, 3);
    const std::string type = checkString(L, 4);
    const int32_t streak = checkInt(L, 5);
    const int32_t sixth = checkInt(L, 6);
    l->createDinerTable(id, capacity, seated, type, static_cast<float>(streak), sixth);
    return 0;
}

int createCustomer(lua_State* L) {
    Level* l = level();
    if (!l) return 0;
    const int32_t id = checkTruncated(L, 1);
    const std::string type = checkString(L, 2);
    const int32_t groupSize = checkTruncated(L, 3);
    const int32_t arrival = checkInt(L, 4);
    const int32_t queue = checkInt(L, 5);
    const int32_t table = checkInt(L, 6);
    l->createCustomer(id, type, groupSize, arrival, queue, table);
    return 0;
}

int createMurga(lua_State* L) {
    Level* l = level();
    if (!l) return 0;
    const std::string type = checkString(L, 1);
    l->createMurga(type, checkInt(L, 2));
    return 0;
}

int addCustomerTemplate(lua_State* L) {
    const std::string name = checkString(L, 1);
    const std::string second = checkString(L, 2);
    const std::string third = checkString(L, 3);
    float n[8];
    for (int i = 0; i < 8; ++i) n[i] = checkFloat(L, 4 + i);
    const TemplateTimes times{n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7]};
    if (Game* g = game()) g->addCustomerTemplate(name, second, third, times);
    return 0;
}

int setAttraction(lua_State* L) {
    const std::string a = checkString(L, 1);
    const std::string b = checkString(L, 2);
    const float value = checkFloat(L, 3);
    if (Game* g = game()) g->setAttraction(a, b, value);
    return 0;
}

// --- Customers, tables and queues ----------------------------------------------------------------------

int getCustomerState(lua_State* L) {
    const Customer* c = checkedArgument<Customer, &Level::findCustomer>(L, "customer");
    if (!c) return 0;
    lua_pushinteger(L, c->groupSize);
    lua_pushnumber(L, c->satisfaction);
    lua_pushinteger(L, c->render);
    lua_pushinteger(L, c->emotion);
    lua_pushinteger(L, c->table);
    lua_pushinteger(L, c->queue);
    lua_pushinteger(L, c->fightPartner);
    pushString(L, c->type);
    return 8;
}

int isCustomerGrabbed(lua_State* L) {
    const Customer* c = checkedArgument<Customer, &Level::findCustomer>(L, "customer");
    if (!c) return 0;
    lua_pushboolean(L, c->grabbed != 0);
    return 1;
}

int getTableState(lua_State* L) {
    const Table* t = checkedArgument<Table, &Level::findTable>(L, "table");
    if (!t) return 0;
    lua_pushinteger(L, t->capacity);
    lua_pushinteger(L, t->seatedCount);
    pushString(L, t->type);
    lua_pushnumber(L, t->matchStreak);
    lua_pushinteger(L, t->customer);
    lua_pushinteger(L, t->render);
    lua_pushinteger(L, t->icon);
    lua_pushboolean(L, t->disturbed != 0);
    return 8;
}

int getQueueCount(lua_State* L) {
    Level* l = checkedLevel();
    if (!l) return 0;
    lua_pushinteger(L, l->queueCount(checkInt(L, 1)));
    return 1;
}

// The queue's state has no fields of its own yet: nil for an existing queue.
int getQueueState(lua_State* L) {
    Level* l = checkedLevel();
    if (!l) return 0;
    const int32_t id = checkInt(L, 1);
    checkInt(L, 2);
    return known(l->findQueue(id), "queue", id) ? pushNil(L) : 0;
}

int getQueueCustomer(lua_State* L) {
    Level* l = checkedLevel();
    if (!l) return 0;
    const int32_t queue = checkInt(L, 1);
    const int32_t position = checkInt(L, 2);
    lua_pushinteger(L, position < 1 ? -1 : l->queueCustomer(queue, position - 1));
    return 1;
}

int moveQueueCustomer(lua_State* L) {
    Level* l = level();
    if (!l) return 0;
    const int32_t customer = checkInt(L, 1);
    const int32_t from = checkInt(L, 2);
    l->moveCustomerAmongstQueues(customer, from, checkInt(L, 3));
    return 0;
}

int clearTableNeighbourhood(lua_State*) {
    if (Level* l = level()) l->clearTableNeighbourhood();
    return 0;
}

// --- Positions and markers ---------------------------------------------------------------------------

int pushPosition(lua_State* L, float x, float y, float z) {
    lua_pushnumber(L, x);
    lua_pushnumber(L, y);
    lua_pushnumber(L, z);
    return 3;
}

// A table's or queue's position; an unknown id is passed over (it reads as the origin).
template <typename T, T* (Level::*Find)(int32_t)>
int setPlacePosition(lua_State* L) {
    Level* l = level();
    if (!l) return 0;
    const int32_t id = checkInt(L, 1);
    const float x = checkFloat(L, 2), y = checkFloat(L, 3), z = checkFloat(L, 4);
    if (T* place = (l->*Find)(id)) {
        place->x = x;
        place->y = y;
        place->z = z;
    }
    return 0;
}

template <typename T, T* (Level::*Find)(int32_t)>
int getPlacePosition(lua_State* L) {
    Level* l = level();
    if (!l) return pushNil(L);
    const T* place = (l->*Find)(checkInt(L, 1));
    return place ? pushPosition(L, place->x, place->y, place->z) : pushPosition(L, 0, 0, 0);
}

int writePosition(lua_State* L) {
    Level* l = level();
    if (!l) return 0;
    const int32_t id = checkInt(L, 1);
    const float x = checkFloat(L, 2), y = checkFloat(L, 3);
    const float z = static_cast<float>(luaL_optnumber(L, 4, 0.0));
    const float w = static_cast<float>(luaL_optnumber(L, 5, 0.0));
    l->writePosition(id, x, y, z, w);
    return 0;
}

int readPosition(lua_State* L) {
    Level* l = level();
    if (!l) return pushNil(L);
    const int32_t id = checkInt(L, 1);
    const PositionalData* p = l->readPosition(id);
    if (!p) return luaL_error(L, "Unable to read position %d", id);
    pushPosition(L, p->x, p->y, p->z);
    lua_pushnumber(L, p->w);
    return 4;
}

int setTableMarker(lua_State* L) {
    Level* l = level();
    if (!l) return 0;
    const int32_t table = checkInt(L, 1);
    const int32_t marker = checkInt(L, 2);
    l->setTableMarker(table, marker, truthy(L, 3));
    return 0;
}

int getTableMarker(lua_State* L) {
    Level* l = level();
    if (!l) return pushNil(L);
    const int32_t table = checkInt(L, 1);
    lua_pushboolean(L, l->getTableMarker(table, checkInt(L, 2)));
    return 1;
}

int setWaiterMarker(lua_State* L) {
    Level* l = level();
    if (!l) return 0;
    const int32_t marker = checkInt(L, 1);
    l->setWaiterMarker(marker, truthy(L, 2));
    return 0;
}

int getWaiterMarker(lua_State* L) {
    Level* l = level();
    if (!l) return pushNil(L);
    lua_pushboolean(L, l->getWaiterMarker(checkInt(L, 1)));
    return 1;
}

// --- Waiter, clicks, kitchen, Rollo --------------------------------------------------------------------

int getWaiterState(lua_State* L) {
    Level* l = level();
    if (!l) return pushNil(L);
    const Waiter& w = l->waiter();
    const bool firstEmpty = w.firstHand == WAITER_HAND_RENDER_EMPTY;
    lua_pushinteger(L, w.busy);
    lua_pushinteger(L, firstEmpty ? w.secondHand : w.firstHand);
    lua_pushinteger(L, firstEmpty ? w.firstHand : w.secondHand);
    lua_pushnumber(L, w.speed);
    pushString(L, taskLocationCode(w.location));
    return 5;
}

int getRolloState(lua_State* L) {
    Level* l = level();
    if (!l) return pushNil(L);
    const std::string& first = l->rolloGrabText(0);
    const std::string& second = l->rolloGrabText(1);
    const bool swap = first.empty();
    lua_pushinteger(L, l->rolloState());
    lua_pushinteger(L, l->rolloTargetTable());
    lua_pushinteger(L, l->lightningRodFlag() ? 1 : 0);
    pushString(L, swap ? second : first);
    pushString(L, swap ? first : second);
    return 5;
}

int getPreparedOrderSize(lua_State* L) {
    Level* l = level();
    if (!l) return pushNil(L);
    const int32_t size = l->preparedOrderSize(checkInt(L, 1));
    if (size < 0) return pushNil(L);
    lua_pushinteger(L, size);
    return 1;
}

// --- Points and time -------------------------------------------------------------------------------------

int getScores(lua_State* L) {
    Level* l = level();
    if (!l) return pushNil(L);
    lua_pushnumber(L, l->score());
    for (int32_t type = POINTS_TYPE_SERVICE; type <= POINTS_TYPE_PENALTY; ++type) lua_pushnumber(L, l->points(type));
    return 7;
}

// --- Pause --------------------------------------------------------------------------------------------------

int pauseGame(lua_State* L) {
    Level* l = level();
    if (!l) return 0;
    const bool pauseMusic = optBool(L, 1, true);
    const bool second = optBool(L, 2, true);
    Game& g = l->game();
    if (g.isGamePaused()) return 0;
    if (AudioManager* audio = AudioManager::instance()) {
        if (pauseMusic) audio->musicOff();
        audio->soundsOff();
    }
    if (SpriteManager* sprites = SpriteManager::instance()) sprites->freezeAll();
    g.pauseGame();
    l->clock().pause();
    Int2Record record{pauseMusic ? 1 : 0, second ? 1 : 0};
    sendEvent(EVENT_TYPE_PAUSE_GAME_ID, &record);
    return 0;
}

int resumeGame(lua_State*) {
    Level* l = level();
    if (!l) return 0;
    Game& g = l->game();
    if (!g.isGamePaused()) return 0;
    if (AudioManager* audio = AudioManager::instance()) {
        audio->musicOn();
        audio->soundsOn();
    }
    if (SpriteManager* sprites = SpriteManager::instance()) sprites->thawAll();
    g.resumeGame();
    l->clock().resume();
    sendEvent(EVENT_TYPE_RESUME_GAME_ID, nullptr);
    return 0;
}

int isGamePaused(lua_State* L) {
    Level* l = level();
    lua_pushboolean(L, !l || l->game().isGamePaused());
    return 1;
}

// --- Spells ---------------------------------------------------------------------------------------------------

int getSpellState(lua_State* L) {
    Level* l = level();
    if (!l) return pushNil(L);
    float value = 0.0f;
    const int32_t state = l->spellState(checkString(L, 1), &value);
    lua_pushinteger(L, state);
    lua_pushnumber(L, state == SPELL_INVALID ? 0.0f : value);
    return 2;
}

int canSwapTables(lua_State* L) {
    Level* l = level();
    if (!l) return pushNil(L);
    const int32_t a = checkInt(L, 1);
    lua_pushboolean(L, l->canSwapTables(a, checkInt(L, 2)));
    return 1;
}

// --- Item ranks and cash ------------------------------------------------------------------------------------

int getItemRank(lua_State* L) {
    const std::string name = checkString(L, 1);
    Game* g = game();
    if (!g) return 0;
    int32_t rank = 0;
    float value = 0.0f;
    if (!g->getItemRank(name, &rank, &value)) return luaL_error(L, "Error reading item %s", name.c_str());
    lua_pushinteger(L, rank);
    lua_pushnumber(L, value);
    return 2;
}

int setItemRank(lua_State* L) {
    const std::string name = checkString(L, 1);
    const int32_t rank = checkInt(L, 2);
    const float value = checkFloat(L, 3);
    Game* g = game();
    if (g && !g->setItemRank(name, rank, value)) return luaL_error(L, "Error setting item %s", name.c_str());
    return 0;
}

int getNumItemRanks(lua_State* L) {
    Game* g = game();
    if (!g) return 0;
    lua_pushinteger(L, g->numItemRanks());
    return 1;
}

int getItemRankEntry(lua_State* L) {
    const int32_t index = checkInt(L, 1);
    Game* g = game();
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

// The game operations without arguments or results.
template <void (Game::*Operation)()>
int gameCall(lua_State*) {
    if (Game* g = game()) (g->*Operation)();
    return 0;
}

// A plain game property's getter.
template <typename T, T (Game::*Getter)() const>
int gameGet(lua_State* L) {
    Game* g = game();
    if (!g) return 0;
    pushValue<T>(L, (g->*Getter)());
    return 1;
}

template <void (Game::*Setter)(int32_t)>
int gameSetInt(lua_State* L) {
    const int32_t value = checkInt(L, 1);
    if (Game* g = game()) (g->*Setter)(value);
    return 0;
}

template <void (Game::*Setter)(const std::string&)>
int gameSetString(lua_State* L) {
    const std::string value = checkString(L, 1);
    if (Game* g = game()) (g->*Setter)(value);
    return 0;
}

int setTutorialEnabled(lua_State* L) {
    const bool on = truthy(L, 1);
    if (Game* g = game()) g->setTutorialEnabled(on);
    return 0;
}

// --- Score boards ---------------------------------------------------------------------------------------------

int pushBoard(lua_State* L, const Game::LevelScoreBoard& board) {
    for (float value : board) lua_pushnumber(L, value);
    return static_cast<int>(board.size());
}

int setLevelScore(lua_State* L) {
    const int32_t world = checkInt(L, 1);
    const int32_t levelNumber = checkInt(L, 2);
    Game::LevelScoreBoard board{};
    for (int i = 0; i < 6; ++i) board[i] = checkFloat(L, 3 + i);
    if (Game* g = game()) g->setLevelScore(world, levelNumber, board);
    return 0;
}

int getLevelScore(lua_State* L) {
    const int32_t world = checkInt(L, 1);
    const int32_t levelNumber = checkInt(L, 2);
    Game* g = game();
    if (!g) return 0;
    const Game::LevelScoreBoard* board = g->getLevelScore(world, levelNumber);
    return board ? pushBoard(L, *board) : 0;
}

int getLevelScoreData(lua_State* L) {
    const int32_t index = checkInt(L, 1);
    Game* g = game();
    if (!g || index < 1) return 0;
    int32_t world = 0, levelNumber = 0;
    Game::LevelScoreBoard board{};
    if (!g->levelScoreEntry(index - 1, &world, &levelNumber, &board)) return 0;
    lua_pushinteger(L, world);
    lua_pushinteger(L, levelNumber);
    return 2 + pushBoard(L, board);
}

int getCurrentLevel(lua_State* L) {
    Game* g = game();
    if (!g) return 0;
    lua_pushinteger(L, g->currentWorld());
    lua_pushinteger(L, g->currentLevelNumber());
    return 2;
}

int setCurrentLevel(lua_State* L) {
    const int32_t world = checkInt(L, 1);
    const int32_t levelNumber = checkInt(L, 2);
    if (Game* g = game()) g->setCurrentLevel(world, levelNumber);
    return 0;
}

// A world's high-score entry: world and place are read before the game is looked up.
template <typename T, T (Game::*Getter)(int32_t, int32_t) const>
int gameGetAtPlace(lua_State* L) {
    const int32_t world = checkInt(L, 1);
    const int32_t place = checkInt(L, 2);
    Game* g = game();
    if (!g) return 0;
    pushValue<T>(L, (g->*Getter)(world, place));
    return 1;
}

int setWorldScore(lua_State* L) {
    const int32_t world = checkInt(L, 1);
    const float score = checkFloat(L, 2);
    Game* g = game();
    if (!g) return 0;
    lua_pushinteger(L, g->setWorldScore(world, score));
    return 1;
}

int setWorldScoreName(lua_State* L) {
    const int32_t world = checkInt(L, 1);
    const int32_t place = checkInt(L, 2);
    const std::string name = checkString(L, 3);
    if (Game* g = game()) g->setWorldScoreName(world, place, name);
    return 0;
}

const luaL_Reg functions[] = {
    {"changeGameState", changeGameState},
    {"initGame", initGame},
    {"haveLevel", haveLevel},
    {"createQueue", createQueue},
    {"createDinerTable", createDinerTable},
    {"createCustomer", createCustomer},
    {"createMurga", createMurga},
    {"addCustomerTemplate", addCustomerTemplate},
    {"setAttraction", setAttraction},
    {"getCustomerState", getCustomerState},
    {"isCustomerGrabbed", isCustomerGrabbed},
    {"getTableState", getTableState},
    {"getQueueCount", getQueueCount},
    {"getQueueState", getQueueState},
    {"getQueueCustomer", getQueueCustomer},
    {"appendQueueCustomer", levelCallInts<&Level::appendQueueCustomer>},
    {"removeQueueCustomer", levelCallInts<&Level::removeQueueCustomer>},
    {"moveQueueCustomer", moveQueueCustomer},
    {"seatCustomer", levelCallInts<&Level::seatCustomer>},
    {"getSelectedQueue", levelGet<int32_t, &Level::selectedQueue>},
    {"customersFighting", levelGet<bool, &Level::customersFighting>},
    {"clearTableNeighbourhood", clearTableNeighbourhood},
    {"addNeighbourTable", levelCallInts<&Level::addNeighbourTable>},
    {"setTablePosition", setPlacePosition<Table, &Level::findTable>},
    {"getTablePosition", getPlacePosition<Table, &Level::findTable>},
    {"setQueuePosition", setPlacePosition<Queue, &Level::findQueue>},
    {"getQueuePosition", getPlacePosition<Queue, &Level::findQueue>},
    {"writePosition", writePosition},
    {"readPosition", readPosition},
    {"setTableMarker", setTableMarker},
    {"getTableMarker", getTableMarker},
    {"setWaiterMarker", setWaiterMarker},
    {"getWaiterMarker", getWaiterMarker},
    {"setWaiterType", levelCallString<&Level::setWaiterType>},
    {"addWaiterTask", levelCallString<&Level::addWaiterTask>},
    {"addClick", levelCallString<&Level::addClick>},
    {"addSpellTask", levelCallString<&Level::addSpellTask>},
    {"getWaiterState", getWaiterState},
    {"getRolloState", getRolloState},
    {"getNumberOfPreparedOrders", levelGet<int32_t, &Level::numberOfPreparedOrders>},
    {"getPreparedOrderSize", getPreparedOrderSize},
    {"getScores", getScores},
    {"getGameTime", levelGet<float, &Level::gameTime>},
    {"getGameTimeLeft", levelGet<float, &Level::gameTimeLeft>},
    {"getGameTimeTotal", levelGet<double, &Level::gameTimeTotal>},
    {"pauseGame", pauseGame},
    {"resumeGame", resumeGame},
    {"isGamePaused", isGamePaused},
    {"getSpellState", getSpellState},
    {"canSwapTables", canSwapTables},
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
    {"resetWorldScores", gameCall<&Game::resetWorldScores>},
    {"setWorldScore", setWorldScore},
    {"getWorldScore", gameGetAtPlace<float, &Game::getWorldScore>},
    {"setWorldScoreName", setWorldScoreName},
    {"getWorldScoreName", gameGetAtPlace<std::string, &Game::getWorldScoreName>},
    {"getPlayerName", gameGet<const std::string&, &Game::playerName>},
    {"setPlayerName", gameSetString<&Game::setPlayerName>},
    {nullptr, nullptr},
};

// --- Constants --------------------------------------------------------------------------------------------------

struct Constant {
    const char* name;
    int32_t value;
};

const Constant constants[] = {
    // Event ids.
    {"EVENT_TYPE_GAME_STATE", EVENT_TYPE_GAME_STATE},
    {"EVENT_TYPE_LEVEL_TABLE_OPTION_HIGHLIGHT", EVENT_TYPE_LEVEL_TABLE_OPTION_HIGHLIGHT},
    {"EVENT_TYPE_LEVEL_UPDATE_HIGHLIGHTS", EVENT_TYPE_LEVEL_UPDATE_HIGHLIGHTS},
    {"EVENT_TYPE_LEVEL_LOAD", EVENT_TYPE_LEVEL_LOAD},
    {"EVENT_TYPE_LEVEL_ADD_CUSTOMER", EVENT_TYPE_LEVEL_ADD_CUSTOMER},
    {"EVENT_TYPE_LEVEL_ADD_DINER_TABLE", EVENT_TYPE_LEVEL_ADD_DINER_TABLE},
    {"EVENT_TYPE_LEVEL_CUSTOMERS_FINISHED", EVENT_TYPE_LEVEL_CUSTOMERS_FINISHED},
    {"EVENT_TYPE_LEVEL_TABLES_FINISHED", EVENT_TYPE_LEVEL_TABLES_FINISHED},
    {"EVENT_TYPE_LEVEL_ENDED", EVENT_TYPE_LEVEL_ENDED},
    {"EVENT_TYPE_LEVEL_TIMER_FINISHED", EVENT_TYPE_LEVEL_TIMER_FINISHED},
    {"EVENT_TYPE_LEVEL_GAME_CLICK", EVENT_TYPE_LEVEL_GAME_CLICK},
    {"EVENT_TYPE_LEVEL_CUSTOMER_STATE_CHANGE", EVENT_TYPE_LEVEL_CUSTOMER_STATE_CHANGE},
    {"EVENT_TYPE_LEVEL_QUEUE_STATE_CHANGE", EVENT_TYPE_LEVEL_QUEUE_STATE_CHANGE},
    {"EVENT_TYPE_LEVEL_TABLE_STATE_CHANGE", EVENT_TYPE_LEVEL_TABLE_STATE_CHANGE},
    {"EVENT_TYPE_LEVEL_MOVE_CUSTOMER_TO_QUEUE", EVENT_TYPE_LEVEL_MOVE_CUSTOMER_TO_QUEUE},
    {"EVENT_TYPE_LEVEL_REMOVE_CUSTOMER_FROM_QUEUE", EVENT_TYPE_LEVEL_REMOVE_CUSTOMER_FROM_QUEUE},
    {"EVENT_TYPE_LEVEL_MOVE_CUSTOMER_TO_TABLE", EVENT_TYPE_LEVEL_MOVE_CUSTOMER_TO_TABLE},
    {"EVENT_TYPE_LEVEL_REMOVE_CUSTOMER_FROM_TABLE", EVENT_TYPE_LEVEL_REMOVE_CUSTOMER_FROM_TABLE},
    {"EVENT_TYPE_LEVEL_CUSTOMER_CHANGE_SATISFACTION", EVENT_TYPE_LEVEL_CUSTOMER_CHANGE_SATISFACTION},
    {"EVENT_TYPE_LEVEL_CUSTOMER_EMOTION_FINISHED", EVENT_TYPE_LEVEL_CUSTOMER_EMOTION_FINISHED},
    {"EVENT_TYPE_LEVEL_CUSTOMER_LEAVING", EVENT_TYPE_LEVEL_CUSTOMER_LEAVING},
    {"EVENT_TYPE_LEVEL_CUSTOMER_LEFT", EVENT_TYPE_LEVEL_CUSTOMER_LEFT},
    {"EVENT_TYPE_LEVEL_MOVE_CUSTOMER_AMONGST_QUEUE", EVENT_TYPE_LEVEL_MOVE_CUSTOMER_AMONGST_QUEUE},
    {"EVENT_TYPE_LEVEL_WAITER_TASK_STATE_CHANGE", EVENT_TYPE_LEVEL_WAITER_TASK_STATE_CHANGE},
    {"EVENT_TYPE_LEVEL_WAITER_TASK_ARRIVED", EVENT_TYPE_LEVEL_WAITER_TASK_ARRIVED},
    {"EVENT_TYPE_LEVEL_KITCHEN_STATE_CHANGE", EVENT_TYPE_LEVEL_KITCHEN_STATE_CHANGE},
    {"EVENT_TYPE_LEVEL_ORDER_WHEEL_CHANGE", EVENT_TYPE_LEVEL_ORDER_WHEEL_CHANGE},
    {"EVENT_TYPE_LEVEL_COOK_STATE_CHANGE", EVENT_TYPE_LEVEL_COOK_STATE_CHANGE},
    {"EVENT_TYPE_LEVEL_CLEAN_TABLE", EVENT_TYPE_LEVEL_CLEAN_TABLE},
    {"EVENT_TYPE_LEVEL_TABLE_CLEANED", EVENT_TYPE_LEVEL_TABLE_CLEANED},
    {"EVENT_TYPE_LEVEL_POINTS_CHANGE", EVENT_TYPE_LEVEL_POINTS_CHANGE},
    {"EVENT_TYPE_LEVEL_GAME_EVENT", EVENT_TYPE_LEVEL_GAME_EVENT},
    {"EVENT_TYPE_LEVEL_SPELL", EVENT_TYPE_LEVEL_SPELL},
    {"EVENT_TYPE_LEVEL_FIGHT_START", EVENT_TYPE_LEVEL_FIGHT_START},
    {"EVENT_TYPE_LEVEL_FIGHT_STOP", EVENT_TYPE_LEVEL_FIGHT_STOP},
    {"EVENT_TYPE_LEVEL_KICK_CUSTOMER", EVENT_TYPE_LEVEL_KICK_CUSTOMER},
    {"EVENT_TYPE_LEVEL_CUSTOMER_KICKED", EVENT_TYPE_LEVEL_CUSTOMER_KICKED},
    {"EVENT_TYPE_LEVEL_ROLLO_JUMP", EVENT_TYPE_LEVEL_ROLLO_JUMP},
    {"EVENT_TYPE_LEVEL_ROLLO_LANDED", EVENT_TYPE_LEVEL_ROLLO_LANDED},
    {"EVENT_TYPE_LEVEL_ROLLO_GRAB", EVENT_TYPE_LEVEL_ROLLO_GRAB},
    {"EVENT_TYPE_LEVEL_ROLLO_GRABBED", EVENT_TYPE_LEVEL_ROLLO_GRABBED},
    {"EVENT_TYPE_LEVEL_CHANGE_MURGA_STATE", EVENT_TYPE_LEVEL_CHANGE_MURGA_STATE},
    {"EVENT_TYPE_LEVEL_MURGA_STATE_CHANGED", EVENT_TYPE_LEVEL_MURGA_STATE_CHANGED},
    // Table highlight options.
    {"TABLE_OPTION_HIGHLIGHT_CLEAR", TABLE_OPTION_HIGHLIGHT_CLEAR},
    {"TABLE_OPTION_HIGHLIGHT_MIN_CAPACITY", TABLE_OPTION_HIGHLIGHT_MIN_CAPACITY},
    {"TABLE_OPTION_HIGHLIGHT_MIN_OCCUPATION", TABLE_OPTION_HIGHLIGHT_MIN_OCCUPATION},
    {"TABLE_OPTION_HIGHLIGHT_TABLESWAP", TABLE_OPTION_HIGHLIGHT_TABLESWAP},
    {"TABLE_OPTION_HIGHLIGHT_DELIVER_FOOD", TABLE_OPTION_HIGHLIGHT_DELIVER_FOOD},
    {"TABLE_OPTION_HIGHLIGHT_MURGA_SPELL", TABLE_OPTION_HIGHLIGHT_MURGA_SPELL},
    {"TABLE_OPTION_HIGHLIGHT_PATIENCE", TABLE_OPTION_HIGHLIGHT_PATIENCE},
    {"TABLE_OPTION_HIGHLIGHT_RAINCHECK", TABLE_OPTION_HIGHLIGHT_RAINCHECK},
    {"TABLE_OPTION_HIGHLIGHT_ZOMBIFY", TABLE_OPTION_HIGHLIGHT_ZOMBIFY},
    {"TABLE_OPTION_HIGHLIGHT_QUEUEBACK", TABLE_OPTION_HIGHLIGHT_QUEUEBACK},
    // Customer render.
    {"RENDER_NONE", RENDER_NONE},
    {"RENDER_IDLE", RENDER_IDLE},
    {"RENDER_FRIGHTENED", RENDER_FRIGHTENED},
    {"RENDER_LEAVING", RENDER_LEAVING},
    {"RENDER_READING", RENDER_READING},
    {"RENDER_ORDERING", RENDER_ORDERING},
    {"RENDER_EATING", RENDER_EATING},
    {"RENDER_PAYING", RENDER_PAYING},
    {"RENDER_FIGHTING", RENDER_FIGHTING},
    // Emotions.
    {"NONE", EMOTION_NONE},
    {"HAPPY", EMOTION_HAPPY},
    {"ANGRY", EMOTION_ANGRY},
    {"LAUGHING", EMOTION_LAUGHING},
    // Table render.
    {"TABLE_RENDER_EMPTY", TABLE_RENDER_EMPTY},
    {"TABLE_RENDER_MENUS", TABLE_RENDER_MENUS},
    {"TABLE_RENDER_TABLE_NUMBER", TABLE_RENDER_TABLE_NUMBER},
    {"TABLE_RENDER_FULL_PLATES", TABLE_RENDER_FULL_PLATES},
    {"TABLE_RENDER_THREE_QUARTER_FULL_PLATES", TABLE_RENDER_THREE_QUARTER_FULL_PLATES},
    {"TABLE_RENDER_HALF_FULL_PLATES", TABLE_RENDER_HALF_FULL_PLATES},
    {"TABLE_RENDER_QUARTER_FULL_PLATES", TABLE_RENDER_QUARTER_FULL_PLATES},
    {"TABLE_RENDER_EMPTY_PLATES", TABLE_RENDER_EMPTY_PLATES},
    {"TABLE_RENDER_DIRTY", TABLE_RENDER_DIRTY},
    {"TABLE_RENDER_BEING_CLEANED", TABLE_RENDER_BEING_CLEANED},
    // Table icons.
    {"TABLE_ICON_NONE", TABLE_ICON_NONE},
    {"TABLE_ICON_SKULL", TABLE_ICON_SKULL},
    {"TABLE_ICON_SHIELD", TABLE_ICON_SHIELD},
    // Task locations (the tables follow below).
    {"TASK_LOCATION_KITCHEN_ORDER", TASK_LOCATION_KITCHEN_ORDER},
    {"TASK_LOCATION_KITCHEN_FOOD", TASK_LOCATION_KITCHEN_FOOD},
    // Waiter render and hands.
    {"WAITER_RENDER_IDLE", WAITER_RENDER_IDLE},
    {"WAITER_RENDER_WALKING", WAITER_RENDER_WALKING},
    {"WAITER_RENDER_FRIGHTENED", WAITER_RENDER_FRIGHTENED},
    {"WAITER_RENDER_CELEBRATING", WAITER_RENDER_CELEBRATING},
    {"WAITER_HAND_RENDER_EMPTY", WAITER_HAND_RENDER_EMPTY},
    {"WAITER_HAND_RENDER_CLOCHE", WAITER_HAND_RENDER_CLOCHE},
    {"WAITER_HAND_RENDER_ORDER", WAITER_HAND_RENDER_ORDER},
    {"WAITER_HAND_RENDER_CURE", WAITER_HAND_RENDER_CURE},
    // Points types.
    {"POINTS_TYPE_SERVICE", POINTS_TYPE_SERVICE},
    {"POINTS_TYPE_TIP", POINTS_TYPE_TIP},
    {"POINTS_TYPE_STREAK", POINTS_TYPE_STREAK},
    {"POINTS_TYPE_PATTERN", POINTS_TYPE_PATTERN},
    {"POINTS_TYPE_TABLE_MATCH", POINTS_TYPE_TABLE_MATCH},
    {"POINTS_TYPE_PENALTY", POINTS_TYPE_PENALTY},
    // Murga states.
    {"MURGA_IDLE", 0},
    {"MURGA_ENTERING", 1},
    {"MURGA_READY", 2},
    {"MURGA_ATTACK", 3},
    {"MURGA_LOOSES", 4},
    // Rollo states.
    {"ROLLO_STATE_SLEEPING", ROLLO_STATE_SLEEPING},
    {"ROLLO_STATE_IN_AIR", ROLLO_STATE_IN_AIR},
    {"ROLLO_STATE_AT_TABLE", ROLLO_STATE_AT_TABLE},
    {"ROLLO_STATE_RETURN", ROLLO_STATE_RETURN},
    // Level end codes.
    {"LEVEL_END_CODE_TIME_UP", LEVEL_END_CODE_TIME_UP},
    {"LEVEL_END_CODE_TASKS_COMPLETE", LEVEL_END_CODE_TASKS_COMPLETE},
    {"LEVEL_END_CODE_TOO_MANY_CUSTOMERS_LEFT_PISSED", LEVEL_END_CODE_TOO_MANY_CUSTOMERS_LEFT_PISSED},
    {"LEVEL_END_CODE_USER_ABORT", LEVEL_END_CODE_USER_ABORT},
    {"LEVEL_END_CODE_TASKS_COMPLETE_WITH_FAIL_SCORE", LEVEL_END_CODE_TASKS_COMPLETE_WITH_FAIL_SCORE},
    // Game events.
    {"GAME_EVENT_CUSTOMER_SPAWNED", GAME_EVENT_CUSTOMER_SPAWNED},
    {"GAME_EVENT_CUSTOMER_SEATED", GAME_EVENT_CUSTOMER_SEATED},
    {"GAME_EVENT_CUSTOMER_ORDERS", GAME_EVENT_CUSTOMER_ORDERS},
    {"GAME_EVENT_CUSTOMER_EATING", GAME_EVENT_CUSTOMER_EATING},
    {"GAME_EVENT_CUSTOMER_PAYING", GAME_EVENT_CUSTOMER_PAYING},
    {"GAME_EVENT_CUSTOMER_FIGHTING", GAME_EVENT_CUSTOMER_FIGHTING},
    {"GAME_EVENT_CUSTOMER_LEFT", GAME_EVENT_CUSTOMER_LEFT},
    {"GAME_EVENT_MURGA_LEFT", GAME_EVENT_MURGA_LEFT},
    {"GAME_EVENT_MURGA_LANDED", GAME_EVENT_MURGA_LANDED},
    {"GAME_EVENT_MURGA_ATTACKS", GAME_EVENT_MURGA_ATTACKS},
    {"GAME_EVENT_ORDER_READY", GAME_EVENT_ORDER_READY},
    // Spell states and actions.
    {"SPELL_INVALID", SPELL_INVALID},
    {"SPELL_IDLE", SPELL_IDLE},
    {"SPELL_WAITING", SPELL_WAITING},
    {"SPELL_ACTIVE", SPELL_ACTIVE},
    {"SPELL_COOLDOWN", SPELL_COOLDOWN},
    {"SPELL_ACTION_FAIL", SPELL_ACTION_FAIL},
    {"SPELL_ACTION_ACTIVATE", SPELL_ACTION_ACTIVATE},
    {"SPELL_ACTION_CLICK", SPELL_ACTION_CLICK},
    {"SPELL_ACTION_CANCEL", SPELL_ACTION_CANCEL},
};

struct NumberConstant {
    const char* name;
    float value;
};

const NumberConstant numberConstants[] = {
    {"POINTS_TIP_BONUS", POINTS_TIP_BONUS},
    {"POINTS_STREAK_BONUS", POINTS_STREAK_BONUS},
    {"POINTS_PATTERN_BONUS", 15.0f},
    {"POINTS_TABLE_MATCH_BONUS", POINTS_TABLE_MATCH_BONUS},
    {"POINTS_PENALTY_CUSTOMER_LEFT", POINTS_PENALTY_CUSTOMER_LEFT},
};

void setup(lua_State* L, const LibraryDescriptor* descriptor, void*) {
    for (const Constant& c : constants) setLuaInteger(L, c.name, c.value, descriptor->name);
    for (int table = 1; table <= 9; ++table) {
        const std::string name = "TASK_LOCATION_TABLE_" + std::to_string(table);
        setLuaInteger(L, name.c_str(), locationOfTable(table), descriptor->name);
    }
    for (const NumberConstant& c : numberConstants) setLuaFloat(L, c.name, c.value, descriptor->name);
}

}  // namespace

const LibraryDescriptor clientLibrary{"client", functions, setup};

}  // namespace Zem
