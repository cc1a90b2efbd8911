// The game module: hands the framework its extra script libraries, starts it, runs the game.
#include "app/command_line.h"
#include "app/framework.h"

int main(int argc, char** argv) {
    Zem::setCommandLine(argc, argv);
    if (!Zem::initFramework("Gravelight Supper", "Ferngrove Studio", "media", "scripts", "init.lua", "scriptLib"))
        return 0;
    Zem::prepareRun();
    Zem::shutdownFramework();
    return 0;
}
