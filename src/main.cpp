// The game module: hands the framework its extra script libraries, starts it, runs the game.
#include <cstdio>

#include "app/author_tools.h"
#include "base/command_line.h"
#include "app/framework.h"
#include "app/usage.h"
#include "base/user_files.h"
#include "game/game.h"
#include "game/game_lua.h"
#include "platform/store_client.h"
#include "screens/screen_manager.h"

namespace {

int runGame() {
    Zem::installGameLibraries();
    if (!Zem::initFramework("Gravelight Supper", "Ferngrove Studio", "media", "scripts", "init.lua", "scriptLib"))
        return 0;
    // The Game is created here (after the start-up script, before any layer script) and handed to
    // Zem::setGameDestroyer, so that shutdown destroys it first.
    new Zem::Game();
    Zem::setGameDestroyer([] { delete Zem::Game::instance(); });
    // The level script (screen 0, layer 0) holds the tuning values.
    Zem::setTuningStateSource([] {
        const Zem::ScreenManager* screens = Zem::ScreenManager::instance();
        return screens ? screens->layerLuaState(0, 0) : nullptr;
    });
    Zem::prepareRun();
    Zem::runFrameLoop();
    Zem::shutdownFramework();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // --help and --version answer before anything is created.
    const int answered = Zem::answerInfoOptions(argc, argv);
    if (answered >= 0) return answered;
    Zem::setCommandLine(argc, argv);
    std::string error;
    if (!Zem::readAuthorOptions(error)) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
        return 2;
    }
    // Lives for the whole run; the command line is read first because it can switch the cloud off.
    Zem::Platform::StoreClient storeClient(Zem::cloudStorageFolder("Ferngrove Studio", "Gravelight Supper"));
    // -1 after a crash: the process status is 255.
    return Zem::runProtected(runGame);
}
