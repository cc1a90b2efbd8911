#pragma once
// Runs the built game executable (ZEM_GAME_EXE) the way a player would, but unattended and with
// every file it writes kept in temporary folders: its own XDG_DATA_HOME and XDG_STATE_HOME, and a
// content folder chosen by the test as working directory.
#include <sys/types.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/test_files.h"

namespace ZemTest {

#ifdef ZEM_GAME_EXE
inline const char* const kDefaultGameExe = ZEM_GAME_EXE;
#else
inline const char* const kDefaultGameExe = "";
#endif

struct GameResult {
    int exitStatus = -1;    // the process's exit status (0..255); -1 when it did not exit normally
    int signal = 0;         // the signal that ended it, 0 when it exited
    bool timedOut = false;  // it was killed because it ran past the timeout
    std::string out;        // standard output
    std::string err;        // standard error
};

class GameRunner {
public:
    // contentDir: working directory of the game (its scripts/, media/, scriptLib/ are found from
    // there, upwards). Empty: a fresh temporary folder owned by the runner (see contentDir()).
    // exe: the game executable; the default is the one this test program was built with.
    explicit GameRunner(std::string contentDir = {}, std::string exe = kDefaultGameExe);
    ~GameRunner();
    GameRunner(const GameRunner&) = delete;
    GameRunner& operator=(const GameRunner&) = delete;

    // Extra environment of the child, on top of the test process's own environment (a name given
    // here replaces the process's own, and XDG_DATA_HOME / XDG_STATE_HOME the runner's folders).
    // Without any ALSOFT_DRIVERS the child gets "null".
    void setEnv(const std::string& name, const std::string& value);
    // Unattended is on by default (ZEM_UNATTENDED=1: message boxes go to standard error).
    void setUnattended(bool on) { unattended_ = on; }

    // Starts the game with the arguments and waits for it to end; killed after timeoutSeconds.
    GameResult run(const std::vector<std::string>& args, int timeoutSeconds = 60);

    // The same in two halves, for tests that act on the running game (xdotool input).
    void start(const std::vector<std::string>& args);
    bool running();
    // Waits until app.log holds a line containing text (true), or the game ended or the timeout
    // passed (false).
    bool waitForLog(const std::string& text, int timeoutSeconds = 30);
    GameResult wait(int timeoutSeconds = 60);
    pid_t pid() const { return pid_; }

    const std::string& contentDir() const { return contentDir_; }
    // Writes a file below the content folder (folders created), e.g. "scripts/init.lua".
    void writeContent(const std::string& relativePath, const std::string& text) const;

    const std::string& dataHome() const { return dataHome_.path(); }
    const std::string& stateHome() const { return stateHome_.path(); }
    // The game's local user folder ("prefs.txt" and the other user files).
    std::string userFolder() const;
    // The folder of "app.log" and "crashes/".
    std::string logFolder() const;
    std::string logText() const;
    std::string userFile(const std::string& name) const;  // its text, empty when missing
    // Paths of the crash reports written so far.
    std::vector<std::string> crashReports() const;

private:
    struct Pipes;

    TempDir dataHome_;
    TempDir stateHome_;
    std::unique_ptr<TempDir> ownContent_;
    std::string contentDir_;
    std::string exe_;
    std::vector<std::pair<std::string, std::string>> env_;
    bool unattended_ = true;
    pid_t pid_ = -1;
    std::unique_ptr<Pipes> pipes_;
};

// The company and title folder names the game uses below the XDG folders.
inline const char* kGameFolder = "FerngroveStudio/GravelightSupper";

}  // namespace ZemTest
