// The game module: hands the framework its extra script libraries, starts it, runs the game.
#include "app/command_line.h"
#include "app/framework.h"
#include "app/user_files.h"
#include "platform/store_client.h"

int main(int argc, char** argv) {
    Zem::setCommandLine(argc, argv);
    // Lives for the whole run; the command line is read first because it can switch the cloud off.
    Zem::Platform::StoreClient storeClient(Zem::cloudStorageFolder("Ferngrove Studio", "Gravelight Supper"));
    if (!Zem::initFramework("Gravelight Supper", "Ferngrove Studio", "media", "scripts", "init.lua", "scriptLib"))
        return 0;
    Zem::prepareRun();
    Zem::shutdownFramework();
    return 0;
}
