#pragma once
// Framework start-up, run and shutdown. This is the composition root: the one object that creates
// every manager, in the fixed start-up order, owns them and destroys them in the shutdown order.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/libraries.h"
#include "platform/instance_lock.h"
#include "script/script_libraries.h"

struct lua_State;

namespace Ogre {
class Root;
}  // namespace Ogre

namespace Zem {

class AudioManager;
class EventManager;
class Game;
class OgreEventListener;
class ScreenManager;
class SpriteManager;
class WINEventHandler;

struct FrameworkOptions {
    std::string title;
    std::string company;
    std::string mediaDir;
    std::string scriptsDir;
    std::string initScript;
    std::string scriptLibDir;
    // Content used when the folder search finds none, relative to the executable's folder.
    std::string installedDataDir;
};

class Framework {
public:
    // Builds nothing yet; from here until its destruction this is the current framework.
    Framework();
    // Destroys what exists, in the reverse order of creation (without the shutdown's other steps:
    // the program calls shutdown() first).
    ~Framework();
    Framework(const Framework&) = delete;
    Framework& operator=(const Framework&) = delete;

    // The one of the process, for the crash path and the accessors; none when there is none.
    static Framework* current();

    // The program's start-up steps. False when the program must end at once with exit code 0 (no
    // render system, no window, driver warning declined); nothing is shut down then.
    bool start(const FrameworkOptions& options);
    // Removes the splash and opens the start screen.
    void prepareRun();
    // Pumps the window and renders frames until a frame ends with the quit flag set.
    void runFrameLoop();
    // The shutdown steps: the game, the preferences, the managers, the bus, the main Lua state,
    // the engine. A part already gone is skipped, so the crash path may run it again.
    void shutdown();

    // Single parts, as start() makes them; tests build a partial framework from these, in the
    // order of the members below (a part may use those declared before it).
    // The libraries the Lua states get (start(): the program's table over libraryOwners()).
    void useLibraries(ScriptLibraries table);
    // What the program's libraries work on: each part that exists, none of those that do not.
    LibraryOwners& libraryOwners() { return owners_; }
    EventManager& createBus();
    // The main Lua state, with the libraries of every state.
    lua_State* createMainLuaState();
    // The game (after the start-up script, before any layer script); the time source is the
    // framework clock unless given. Its tuning comes from layer 0 of screen 0 when there are
    // screens, else from the main state.
    Game& createGame(std::function<float()> timeSource = {});
    void destroyGame();

    EventManager* bus() const { return bus_.get(); }
    lua_State* mainLuaState() const { return mainLua_.get(); }
    OgreEventListener* frameListener() const { return frameListener_.get(); }
    SpriteManager* sprites() const { return sprites_.get(); }
    ScreenManager* screens() const { return screens_.get(); }
    WINEventHandler* input() const { return input_.get(); }
    AudioManager* audio() const { return audio_.get(); }
    Game* game() const { return game_.get(); }

private:
    struct CloseMainState {
        void operator()(lua_State* L) const;
    };
    // After a failed start the process ends at once: the engine is not torn down.
    void leaveToProcessEnd();

    // Points the library owners at the parts as they are now.
    void fillLibraryOwners();

    // In creation order, so that destruction is the reverse.
    Platform::InstanceLock instanceLock_;  // held until the very end
    long otherCopy_ = 0;                   // the process id of a copy that runs on the same user folder
    LibraryOwners owners_;
    std::optional<ScriptLibrariesScope> libraries_;
    std::unique_ptr<Ogre::Root> root_;
    std::unique_ptr<EventManager> bus_;
    std::unique_ptr<lua_State, CloseMainState> mainLua_;
    std::unique_ptr<OgreEventListener> frameListener_;
    std::unique_ptr<SpriteManager> sprites_;
    std::unique_ptr<ScreenManager> screens_;
    std::unique_ptr<WINEventHandler> input_;
    std::unique_ptr<AudioManager> audio_;
    std::unique_ptr<Game> game_;
};

// Runs the program's run function inside the crash guard (unguarded under a debugger, so faults
// reach it). A fault or an uncaught exception takes the crash path: crash report, orderly
// shutdown of the current framework (the preferences are saved), the severe-error message; the
// result is then -1.
int runProtected(int (*run)());

// The severe-error message for the recent log lines: the fixed text and the last two lines, at
// most 1279 characters.
std::string severeErrorMessage(const std::string& recentLines);

}  // namespace Zem
