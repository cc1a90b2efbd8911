#include "app/framework.h"

#include <OGRE/OgreRoot.h>

#include <memory>

#include "app/app_state.h"
#include "app/command_line.h"
#include "app/log.h"
#include "app/paths.h"
#include "app/preferences.h"
#include "app/preferences_lib.h"
#include "app/resource_lib.h"
#include "script/core_lib.h"
#include "script/event_manager.h"
#include "script/lua_filter.h"
#include "script/lua_host.h"

namespace Zem {
namespace {
std::unique_ptr<Ogre::Root>& root() {
    static std::unique_ptr<Ogre::Root> instance;
    return instance;
}
}  // namespace

bool initFramework(const std::string& title, const std::string& company, const std::string& mediaDir,
                   const std::string& scriptsDir, const std::string& initScript, const std::string& scriptLibDir) {
    AppState& app = appState();
    setApplicationNames(title, company);

    const std::string logPath = startLogging(defaultLogPath(app.sanitisedCompany, app.sanitisedTitle));
    addTracingList(getCommandLineOption("trace"));
    root() = std::make_unique<Ogre::Root>("", "", "");
    logFormat("Log file is at %s", logPath.c_str());

    app.mediaDir = findFolder(mediaDir);
    app.scriptsDir = findFolder(scriptsDir);
    app.scriptLibDir = findFolder(scriptLibDir);

    createEventManager();
    clearLuaEventFilters();
    setBaseLibraries({&coreLibrary, &preferencesLibrary, &resourceLibrary});
    setMainLuaState(createLuaState());
    (void)initScript;
    return true;
}

void prepareRun() { logFormat("Cmdline %s", commandLine()); }

void shutdownFramework() {
    savePreferencesFile();
    clearLuaEventFilters();
    destroyEventManager();
    if (lua_State* L = mainLuaState()) {
        lua_close(L);
        setMainLuaState(nullptr);
    }
    root().reset();
}

void exitFramework() { appState().quit = 1; }

}  // namespace Zem
