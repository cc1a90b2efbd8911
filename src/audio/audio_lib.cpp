/*
 * Gives Lua scripts the audio library: the functions read their arguments, find the AudioManager
 * through the Lua state and pass the call on. Without a manager, commands do nothing and queries
 * answer 0 or false, so scripts need no check of their own. The functions table and setup are
 * handed over together in audioLibrary.
 */
#include "audio/audio_lib.h"

#include "audio/audio_manager.h"
#include "script/framework_events.h"
#include "script/lua_args.h"
#include "script/lua_filter.h"
#include "script/lua_host.h"

namespace Zem {
namespace {

using LuaArgs::checkFloat;
using LuaArgs::checkInt;
using LuaArgs::checkString;
using LuaArgs::optBool;
using LuaArgs::slotObject;

AudioManager* audio(lua_State* L) { return slotObject<AudioManager>(L); }

// The C++ return value of these functions is the number of results left on the Lua stack: 0 for a
// command, 1 for a query. Arguments are read before the manager is looked up, so they are checked
// with or without one.
int setMasterVolume(lua_State* L) {
    const float volume = checkFloat(L, 1);
    if (AudioManager* a = audio(L)) a->setMasterVolume(volume);
    return 0;
}

int setMusicVolume(lua_State* L) {
    const float volume = checkFloat(L, 1);
    if (AudioManager* a = audio(L)) a->setMusicVolume(volume);
    return 0;
}

int setEffectVolume(lua_State* L) {
    const float volume = checkFloat(L, 1);
    if (AudioManager* a = audio(L)) a->setEffectVolume(volume);
    return 0;
}

int getMasterVolume(lua_State* L) {
    // An answer of 0 can mean a missing manager as well as a volume of zero.
    lua_pushnumber(L, audio(L) ? audio(L)->getMasterVolume() : 0.0f);
    return 1;
}

int getMusicVolume(lua_State* L) {
    lua_pushnumber(L, audio(L) ? audio(L)->getMusicVolume() : 0.0f);
    return 1;
}

int getEffectVolume(lua_State* L) {
    lua_pushnumber(L, audio(L) ? audio(L)->getEffectVolume() : 0.0f);
    return 1;
}

int createSound(lua_State* L) {
    const std::string name = checkString(L, 1);
    // The sound's id travels through the script as an integer and comes back as the first argument
    // of playSound; without a manager it is 0.
    lua_pushinteger(L, audio(L) ? static_cast<lua_Integer>(audio(L)->createSound(name)) : 0);
    return 1;
}

// Only the boolean true switches looping or notification on: playSound(id, 1) plays once.
int playSound(lua_State* L) {
    const ALuint sound = static_cast<ALuint>(checkInt(L, 1));
    const bool loop = optBool(L, 2, false);
    const bool notify = optBool(L, 3, false);
    lua_pushinteger(L, audio(L) ? static_cast<lua_Integer>(audio(L)->playSound(sound, loop, notify)) : 0);
    return 1;
}

int stopSound(lua_State* L) {
    const ALuint play = static_cast<ALuint>(checkInt(L, 1));
    if (AudioManager* a = audio(L)) a->stopSound(play);
    return 0;
}

int playMusic(lua_State* L) {
    const std::string name = checkString(L, 1);
    const bool force = optBool(L, 2, false);
    if (AudioManager* a = audio(L)) a->playMusic(name, force);
    return 0;
}

int stopMusic(lua_State* L) {
    if (AudioManager* a = audio(L)) a->stopMusic();
    return 0;
}

int isMusicPlaying(lua_State* L) {
    lua_pushboolean(L, audio(L) && audio(L)->isMusicPlaying());
    return 1;
}

int stopAllSounds(lua_State* L) {
    if (AudioManager* a = audio(L)) a->stopAllSounds();
    return 0;
}

int resumeAudio(lua_State* L) {
    // One script call switches both sounds and music on, sounds first.
    if (AudioManager* a = audio(L)) {
        a->soundsOn();
        a->musicOn();
    }
    return 0;
}

// The null pair marks the end of the list for Lua's registration, so new entries go above it.
const luaL_Reg functions[] = {
    {"setMasterVolume", setMasterVolume},
    {"setMusicVolume", setMusicVolume},
    {"setEffectVolume", setEffectVolume},
    {"getMasterVolume", getMasterVolume},
    {"getMusicVolume", getMusicVolume},
    {"getEffectVolume", getEffectVolume},
    {"createSound", createSound},
    {"playSound", playSound},
    {"stopSound", stopSound},
    {"playMusic", playMusic},
    {"stopMusic", stopMusic},
    {"isMusicPlaying", isMusicPlaying},
    {"stopAllSounds", stopAllSounds},
    {"resumeAudio", resumeAudio},
    {nullptr, nullptr},
};

// Has static lifetime because it must outlast setup, which registers it.
SimpleLuaEventFilter soundPlayedFilter(EVENT_TYPE_SOUND_PLAYED, EventDefinition<EVENT_TYPE_SOUND_PLAYED>::signature);

void setup(lua_State* L, const LibraryDescriptor* descriptor, void*) {
    // The event constants go under the descriptor's own name, here audio, next to the functions.
    setLuaEventConstants(L, descriptor->name, frameworkEvents);
    soundPlayedFilter.registerFilter();
}

}  // namespace

const LibraryDescriptor audioLibrary{"audio", functions, setup};

}  // namespace Zem
