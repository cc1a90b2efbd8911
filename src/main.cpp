// The game module: starts the framework, creates the game, runs it.
#include <cstdio>
#include <string>
#include <vector>

#include "app/author_tools.h"
#include "app/framework.h"
#include "app/usage.h"
#include "base/app_state.h"
#include "base/command_line.h"
#include "base/paths.h"
#include "base/user_files.h"
#include "platform/file_system.h"
#include "platform/store_client.h"
#include "platform/system.h"

namespace {

// The names give the user folders; a game shipped on this executable passes its own
// (--title, --company) or has them built in, so two games never share saves.
#ifndef ZEM_GAME_TITLE
#define ZEM_GAME_TITLE "Gravelight Supper"
#endif
#ifndef ZEM_GAME_COMPANY
#define ZEM_GAME_COMPANY "Ferngrove Studio"
#endif
std::string gameTitle = ZEM_GAME_TITLE;
std::string gameCompany = ZEM_GAME_COMPANY;

int runGame() {
    Zem::Framework& framework = *Zem::Framework::current();
    // Installed, the content is in share/gravelight beside bin/.
    if (!framework.start({gameTitle, gameCompany, "media", "scripts", "init.lua", "scriptLib", "../share/gravelight"}))
        return 0;
    // After the start-up script, before any layer script; shutdown destroys it first.
    framework.createGame();
    framework.prepareRun();
    framework.runFrameLoop();
    framework.shutdown();
    return 0;
}

// False (with the message) when a name option is given but would leave no folder name.
bool readNameOption(const char* option, std::string& name, std::string& error) {
    const std::string value = Zem::getCommandLineOption(option);
    if (value.empty()) return true;
    if (Zem::sanitiseName(value).empty()) {
        error = std::string("--") + option + "=" + value + ": the name needs a letter or digit";
        return false;
    }
    name = value;
    return true;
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
    if (!Zem::readAuthorOptions(error) || !readNameOption("title", gameTitle, error) ||
        !readNameOption("company", gameCompany, error)) {
        Zem::Platform::useParentConsole();
        std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
        return 2;
    }
    const std::string content = Zem::getCommandLineOption("content");
    if (!content.empty() && !Zem::Platform::isFolder(Zem::joinPath(Zem::convertSlashes(content), "scripts"))) {
        Zem::Platform::useParentConsole();
        std::fprintf(stderr, "%s: --content=%s: no scripts folder there\n", argv[0], content.c_str());
        return 2;
    }
    // Lives for the whole run; the command line is read first because it can switch the cloud off.
    Zem::Platform::StoreClient storeClient(Zem::cloudStorageFolder(gameCompany, gameTitle));
    // Owns every part of the program; the crash path reaches it as Framework::current(). Empty
    // again when the run ends (shut down, or left to the process end after a failed start).
    Zem::Framework framework;
    // -1 after a crash: the process status is 255.
    return Zem::runProtected(runGame);
}
