#include "app/framework.h"

#include <OGRE/OgreRenderSystem.h>
#include <OGRE/OgreResourceGroupManager.h>
#include <OGRE/OgreRoot.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>

#include "app/author_tools.h"
#include "app/automation.h"
#include "app/display.h"
#include "app/frame_sequence.h"
#include "app/libraries.h"
#include "app/ogre_event_listener.h"
#include "app/win_event_handler.h"
#include "audio/audio_manager.h"
#include "base/app_state.h"
#include "base/clock.h"
#include "base/command_line.h"
#include "base/content_folders.h"
#include "base/log.h"
#include "base/paths.h"
#include "base/resources.h"
#include "base/user_files.h"
#include "game/game.h"
#include "localization/localization.h"
#include "platform/crash_guard.h"
#include "platform/file_system.h"
#include "platform/message_box.h"
#include "platform/window.h"
#include "screens/screen_manager.h"
#include "script/event_manager.h"
#include "script/lua_filter.h"
#include "script/lua_host.h"
#include "script/preferences.h"
#include "sprites/sprite_manager.h"

namespace Zem {
namespace {

Framework* currentFramework = nullptr;

// Set during static initialisation, before main: the start of the program as far as it can see.
const std::chrono::steady_clock::time_point kProgramStart = std::chrono::steady_clock::now();

// With --trace=startup: the milliseconds since the program started, at each start-up step.
void stamp(const char* step) {
    const std::chrono::duration<double, std::milli> since = std::chrono::steady_clock::now() - kProgramStart;
    traceFormat("startup", "Startup %.1f ms: %s", since.count(), step);
}

void installPlugins(Ogre::Root& root) {
    // The engine's plug-ins do not export their classes; they install themselves when loaded.
    for (const char* plugin : {"RenderSystem_GL", "Plugin_OctreeSceneManager", "Codec_STBI"}) {
        try {
            root.loadPlugin(std::string(ZEM_OGRE_PLUGIN_DIR) + "/" + plugin);
        } catch (const Ogre::Exception& e) {
            logFormat("Error: Failed to load the engine plug-in %s: %s", plugin, e.getDescription().c_str());
        }
    }
}

// Loading the GL plug-in loads the system's GL driver, most of the plug-ins' time; where the
// display library allows threads the video system starts and the audio device opens meanwhile
// (neither touches the engine).
void installPluginsWhileVideoStarts(Ogre::Root& root) {
    if (!Platform::Window::allowThreadedStart()) {
        installPlugins(root);
        return;
    }
    std::future<void> loading = std::async(std::launch::async, [&root] { installPlugins(root); });
    Platform::Window::startVideo();
    AudioManager::openDeviceAhead();
    // A fault on the loading thread parks that thread: the crash is taken over here.
    while (loading.wait_for(std::chrono::milliseconds(2)) != std::future_status::ready)
        Platform::takeOverPendingCrash();
    loading.get();
}

std::string crashFolder() {
    const std::string documents = Platform::documentsFolder();
    if (documents.empty()) return {};
    return documents + "/" + appState().sanitisedCompany + "/" + appState().sanitisedTitle + "/crashes";
}

bool preferencesSavedAtShutdown = false;

// exit() called inside a library skips the shutdown: Xlib ends the process so when the display
// goes, and on an X error such as the window destroyed from outside. The preferences are saved
// on that way out too.
void savePreferencesAtExit() {
    if (!Framework::current() || preferencesSavedAtShutdown) return;
    logMessage("The program ends without its shutdown: saving the preferences");
    savePreferencesFile();
}

// Xlib would call exit() once this returns, and the exit handlers of the libraries would meet the
// lost display again (a second error inside exit(), which can hang): the preferences are saved and
// the process ends here, with the status Xlib gives.
void onDisplayLost() {
    logMessage("Error: The connection to the display was lost");
    savePreferencesAtExit();
    std::fflush(nullptr);
    std::_Exit(1);
}

// The orderly part of the crash path, on the main thread after the report is written (the
// platform's watchdog ends the process when this hangs, as it does when the fault happened inside
// the allocator with its lock held).
void crashHandler(const Platform::CrashInfo& info) {
    enterCrashLogging();
    const std::string message = severeErrorMessage(recentLogLines());
    logFormat("Crash: %s; report %s", info.what, *info.report ? info.report : "not written");
    if (Framework* framework = Framework::current()) framework->shutdown();
    Platform::crashMessageShowing();
    Platform::showErrorBox(appState().title, message);
}

// On the main thread after a fault on another thread, which is parked and may hold locks the
// managers' teardown would wait for (the music thread holds the music mutex while it decodes):
// only the preferences are saved, then the process ends.
void crashTakeOver(const Platform::CrashInfo& info) {
    enterCrashLogging();
    const std::string message = severeErrorMessage(recentLogLines());
    logFormat("Crash on another thread (%s): saving the preferences from the main thread; report %s", info.what,
              *info.report ? info.report : "not written");
    savePreferencesFile();
    Platform::crashMessageShowing();
    Platform::showErrorBox(appState().title, message);
}

}  // namespace

std::string severeErrorMessage(const std::string& recentLines) {
    std::string message =
        "A severe error has happened !\n\nInstalling current video drivers or re-installing the game might fix the "
        "problem!\n\n\n";
    size_t cut = std::string::npos;
    int feeds = 0;
    for (size_t i = recentLines.size(); i-- > 0;) {
        if (recentLines[i] == '\n' && ++feeds == 3) {
            cut = i + 1;
            break;
        }
    }
    message += cut == std::string::npos ? recentLines : recentLines.substr(cut);
    if (message.size() > 1279) message.resize(1279);
    return message;
}

Framework::Framework() { currentFramework = this; }

Framework::~Framework() {
    if (currentFramework == this) currentFramework = nullptr;
}

Framework* Framework::current() { return currentFramework; }

void Framework::CloseMainState::operator()(lua_State* L) const {
    if (Zem::mainLuaState() == L) setMainLuaState(nullptr);
    lua_close(L);
}

void Framework::useLibraries(ScriptLibraries table) {
    libraries_.reset();
    libraries_.emplace(std::move(table));
}

EventManager& Framework::createBus() {
    bus_ = std::make_unique<EventManager>();
    return *bus_;
}

lua_State* Framework::createMainLuaState() {
    mainLua_.reset(createLuaState());
    setMainLuaState(mainLua_.get());
    return mainLua_.get();
}

void Framework::fillLibraryOwners() {
    owners_.audio.object = owners_.client.audio = audio_.get();
    owners_.sprites.object = owners_.client.sprites = sprites_.get();
    owners_.client.game = game_.get();
}

Game& Framework::createGame(std::function<float()> timeSource) {
    game_ = std::make_unique<Game>(std::move(timeSource));
    // The level script among the screens' layers holds the tuning values.
    game_->readTuningFrom(screens_.get());
    fillLibraryOwners();
    return *game_;
}

void Framework::destroyGame() {
    game_.reset();
    fillLibraryOwners();
}

void Framework::leaveToProcessEnd() {
    (void)game_.release();
    (void)audio_.release();
    (void)input_.release();
    (void)screens_.release();
    (void)sprites_.release();
    (void)frameListener_.release();
    (void)mainLua_.release();
    (void)bus_.release();
    (void)root_.release();
}

bool Framework::start(const FrameworkOptions& options) {
    AppState& app = appState();

    // 1. Names.
    setApplicationNames(options.title, options.company);
    Platform::setCrashReportFolder(crashFolder());
    Platform::setCrashReportSources(&app.buildNumber, crashLogLines);
    readAutomationOptions();

    // One copy per user folder: a second copy keeps its own log and says that it is not alone.
    const std::string userFolder = localUserFolder();
    if (!userFolder.empty()) otherCopy_ = instanceLock_.acquire(joinPath(userFolder, "running.lock"));
    const bool alone = otherCopy_ == 0 || otherCopy_ == -2;

    // 2. Log, trace channels, engine root.
    const std::string logPath =
        startLogging(defaultLogPath(app.sanitisedCompany, app.sanitisedTitle, alone ? "app.log" : "app-2.log"));
    addTracingList(getCommandLineOption("trace"));
    root_ = std::make_unique<Ogre::Root>("", "", "");
    logFormat("Log file is at %s", logPath.c_str());
    if (otherCopy_ == -2) logFormat("Error: %s/running.lock cannot be opened", userFolder.c_str());
    if (!alone) {
        const std::string pid = otherCopy_ > 0 ? " (process " + std::to_string(otherCopy_) + ")" : "";
        logFormat("Another copy of the game runs on the user folder %s%s", userFolder.c_str(), pid.c_str());
        Platform::showErrorBox(app.title, "Another copy of " + std::string(app.title) + " is running" + pid +
                                              ".\n\nBoth use the same save slots. A slot that one copy has saved "
                                              "is not overwritten by the other, so what the other plays in it "
                                              "is not kept. Close one of them.");
    }

    stamp("log and engine root");
    // 3. Folders.
    const ContentFolders folders = findContentFolders(
        {options.mediaDir, options.scriptsDir, options.scriptLibDir}, getCommandLineOption("content"),
        options.installedDataDir.empty() ? "" : installedDataFolder(options.installedDataDir));
    app.mediaDir = folders.media;
    app.scriptsDir = folders.scripts;
    app.scriptLibDir = folders.scriptLib;
    // Saves that a kill interrupted left their temporary files behind.
    removeStaleSaveFiles();

    stamp("folders");
    // 4. Event bus and the Lua event filters.
    createBus();
    clearLuaEventFilters();

    // 5. Main Lua state with the base libraries.
    useLibraries(programLibraries(owners_));
    createMainLuaState();

    stamp("main Lua state");
    // 6.-7. Languages, the chosen language and its dictionary.
    startLocalization();

    stamp("languages");
    // 8. The start-up script (it creates Preferences and restores "prefs.txt").
    runScript(joinPath(app.scriptsDir, options.initScript));
    // From here the preferences are worth saving on every way out.
    static const bool exitHookSet = std::atexit(savePreferencesAtExit) == 0;
    (void)exitHookSet;
    preferencesSavedAtShutdown = false;
    Platform::setDisplayLostHandler(onDisplayLost);

    stamp("start-up script");
    // 9. The media folder.
    addMediaDir("");

    // 10. Resolution and full screen.
    std::string resolution;
    int type = 0;
    const bool forced = readPrefString("graphics._force_resolution", resolution, &type);
    if (!forced) resolution = readPrefString("graphics._resolution", "1024x768");
    app.fullScreen = readPrefBool("graphics.fullScreen", app.fullScreen != 0) ? 1 : 0;

    // 11. Kept for content that still names them; the plug-ins are fixed.
    const std::string plugins = getLuaGlobalString("plugins", "RenderSystem_GL,Plugin_OctreeSceneManager");
    (void)plugins;

    stamp("preferences");
    // 12. Engine plug-ins.
    installPluginsWhileVideoStarts(*root_);

    stamp("plug-ins");
    // 13. Window, scene managers, cameras and viewports.
    const std::string windowTitle = getLuaGlobalString("title", app.company);
    DisplayResult display = createDisplay(*root_, windowTitle, resolution, forced);
    switch (display) {
    case DisplayResult::Ready: break;
    case DisplayResult::NoRenderSystem: logMessage("Error: No render system available"); break;
    case DisplayResult::NoWindow: logMessage("Error: No window"); break;
    case DisplayResult::DriverDeclined: logMessage("Driver warning declined"); break;
    }
    if (display != DisplayResult::Ready) {
        leaveToProcessEnd();
        return false;
    }

    stamp("window");
    // 14. Main camera.
    setupMainCamera();

    // 15. Full screen as the preferences say.
    setFullScreen(app.fullScreen != 0);

    // 16. Render targets.
    root_->getRenderSystem()->_initRenderTargets();

    stamp("full screen and render targets");
    // 17. Splash.
    showSplash();

    stamp("splash");
    // 18. Resource groups.
    try {
        Ogre::ResourceGroupManager::getSingleton().initialiseAllResourceGroups();
    } catch (const Ogre::Exception& e) {
        logFormat("Error: %s", e.getDescription().c_str());
    }

    stamp("resource groups");
    // 19. Managers, in this order: OgreEventListener, SpriteManager, ScreenManager,
    // WINEventHandler, AudioManager.
    frameListener_ = std::make_unique<OgreEventListener>();
    sprites_ = std::make_unique<SpriteManager>();
    screens_ = std::make_unique<ScreenManager>();
    screens_->useFullScreenSwitch(setFullScreen);
    // With a fixed frame delta the frame events follow frames too.
    if (hasFixedFrameDelta()) screens_->setClock(getTime);
    auto input = std::make_unique<WINEventHandler>();
    // Kept only when input could start.
    if (input->active()) input_ = std::move(input);
    input.reset();
    stamp("managers");
    audio_ = std::make_unique<AudioManager>();
    audio_->initialize();
    fillLibraryOwners();
    startFrameTrace(*this);
    stamp("audio");
    startAuthorTools();
    return true;
}

void Framework::prepareRun() {
    logFormat("Cmdline %s", commandLine());
    // --frames=0 shows what start-up left on the window (the splash), before the first frame.
    if (frameLimit() == 0) writeScreenshot();
    removeSplash();
    // The start screen.
    if (screens_) {
        const std::string startScreen = getLuaGlobalString("startScreen", "startScreen");
        const int startLayer = getLuaGlobalNumber("startLayer", 0);
        const int startGroup = getLuaGlobalNumber("startGroup", 0);
        screens_->setFallbackLayer(startScreen, startGroup, startLayer);
        screens_->loadLayerNow(startScreen, startGroup, startLayer);
    }
    stamp("start screen");
}

void Framework::runFrameLoop() {
    if (!root_ || !frameListener_ || frameLimit() == 0) return;
    if (frameLimit() > 0) frameListener_->setFrameLimit(frameLimit());
    for (bool first = true;; first = false) {
        // Between frames the main thread holds no lock: the place to take over a fault elsewhere.
        Platform::takeOverPendingCrash();
        pumpWindowMessages();
        const bool more = root_->renderOneFrame();
        if (first) stamp("first frame");
        if (!more) break;
    }
}

// Each part is gone (its pointer null) before its destructor runs, so a crash inside one does
// not destroy it twice when the crash path shuts down again.
void Framework::shutdown() {
    // 1. The game.
    game_.reset();
    fillLibraryOwners();
    stamp("shutdown: game");
    // 2. Preferences.
    savePreferencesFile();
    preferencesSavedAtShutdown = true;
    // 3. Managers: AudioManager, WINEventHandler, ScreenManager, SpriteManager, OgreEventListener
    // (the authoring tools, which watch the screens' input, go first).
    stopAuthorTools();
    audio_.reset();
    fillLibraryOwners();
    stamp("shutdown: audio");
    input_.reset();
    screens_.reset();
    sprites_.reset();
    fillLibraryOwners();
    frameListener_.reset();
    stamp("shutdown: managers");
    // 4. Lua event filters and the event bus (before the main state, unlike the member order:
    // the main state closes with no bus to reach).
    clearLuaEventFilters();
    bus_.reset();
    // 5. Main Lua state.
    mainLua_.reset();
    // 6. Engine root (the window it renders into goes after it).
    if (root_) {
        destroyOverlaySystem();
        root_->shutdown();
        root_.reset();
        closeWindow();
    }
    stamp("shutdown: engine");
}

int runProtected(int (*run)()) {
    if (Platform::isDebuggerAttached()) return run();
    Platform::setCrashTakeOver(crashTakeOver);
    return Platform::runGuarded(run, crashHandler);
}

}  // namespace Zem
