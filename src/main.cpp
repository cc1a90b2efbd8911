// The game module: starts the framework, creates the game, runs it.
#include <cstdio>
#include <string>
#include <vector>

#include "app/author_tools.h"
#include "app/framework.h"
#include "app/usage.h"
#include "base/command_line.h"
#include "base/user_files.h"
#include "platform/store_client.h"
#include "platform/system.h"

namespace {

int runGame() {
    Zem::Framework& framework = *Zem::Framework::current();
    if (!framework.start({"Gravelight Supper", "Ferngrove Studio", "media", "scripts", "init.lua", "scriptLib"}))
        return 0;
    // After the start-up script, before any layer script; shutdown destroys it first.
    framework.createGame();
    framework.prepareRun();
    framework.runFrameLoop();
    framework.shutdown();
    return 0;
}

}  // namespace

int main(int rawArgc, char** rawArgv) {
    // The arguments in UTF-8, whatever the system's code page.
    const std::vector<std::string> arguments = Zem::Platform::commandLineArguments(rawArgc, rawArgv);
    std::vector<const char*> argvUtf8;
    for (const std::string& argument : arguments) argvUtf8.push_back(argument.c_str());
    argvUtf8.push_back(nullptr);
    const int argc = static_cast<int>(arguments.size());
    const char* const* argv = argvUtf8.data();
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
    // Owns every part of the program; the crash path reaches it as Framework::current(). Empty
    // again when the run ends (shut down, or left to the process end after a failed start).
    Zem::Framework framework;
    // -1 after a crash: the process status is 255.
    return Zem::runProtected(runGame);
}
