/*
 * Runs a child process with its own environment and working directory, and gathers how it ended
 * and what it printed. start() builds the environment, forks and hands the read ends of two pipes
 * to a reader thread; running() and waitForLog() observe the child without collecting it; wait()
 * reaps it, joins the reader and returns the result. These share pid_, which is positive from a
 * successful start() until wait() resets it, after which start() may be called again.
 */
#include "support/game_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace ZemTest {

// Collects the child's standard output and error on a thread of its own, so a chatty child never
// blocks on a full pipe while the test waits.
struct GameRunner::Pipes {
    int outFd = -1;
    int errFd = -1;
    std::mutex mutex;
    std::string out;
    std::string err;
    std::thread reader;

    void readAll() {
        pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
        int open = 2;
        char buffer[4096];
        while (open > 0) {
            if (poll(fds, 2, -1) < 0) {
                if (errno == EINTR) continue;
                break;
            }
            for (int i = 0; i < 2; ++i) {
                // A hang-up counts as readable too: output may still be buffered, so reading goes
                // on until read returns 0.
                if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
                if (n > 0) {
                    std::lock_guard<std::mutex> lock(mutex);
                    (i == 0 ? out : err).append(buffer, static_cast<size_t>(n));
                } else if (n == 0 || errno != EINTR) {
                    ::close(fds[i].fd);
                    // poll skips negative descriptors, so a finished pipe drops out while the
                    // other is still served.
                    fds[i].fd = -1;
                    --open;
                }
            }
        }
    }
};

GameRunner::GameRunner(std::string contentDir, std::string exe)
    : contentDir_(std::move(contentDir)), exe_(std::move(exe)) {
    if (contentDir_.empty()) {
        ownContent_ = std::make_unique<TempDir>();
        contentDir_ = ownContent_->path();
    }
}

GameRunner::~GameRunner() {
    // A child still running is killed and then reaped through wait(), which also joins the reader;
    // destroying a joinable std::thread would terminate the test program.
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        wait(10);
    }
}

void GameRunner::setEnv(const std::string& name, const std::string& value) { env_.emplace_back(name, value); }

void GameRunner::writeContent(const std::string& relativePath, const std::string& text) const {
    writeFile(contentDir_ + "/" + relativePath, text);
}

GameResult GameRunner::run(const std::vector<std::string>& args, int timeoutSeconds) {
    start(args);
    return wait(timeoutSeconds);
}

void GameRunner::start(const std::vector<std::string>& args) {
    if (pid_ > 0) throw std::logic_error("GameRunner: the game is already running");
    int outPipe[2];
    int errPipe[2];
    if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");

    // Everything the child needs is prepared before fork: only async-signal-safe calls follow it.
    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        // The runner supplies these itself; dropping an inherited ZEM_UNATTENDED is what lets
        // setUnattended(false) leave it unset.
        if (name == "XDG_DATA_HOME" || name == "XDG_STATE_HOME" || name == "ZEM_UNATTENDED") continue;
        bool overridden = false;
        for (const auto& [n, v] : env_) overridden = overridden || n == name;
        if (!overridden) envText.push_back(entry);
    }
    // The test's own names first: the first of two entries is the one the child sees, so these
    // also replace the runner's folders below.
    for (const auto& [n, v] : env_) envText.push_back(n + "=" + v);
    envText.push_back("XDG_DATA_HOME=" + dataHome());
    envText.push_back("XDG_STATE_HOME=" + stateHome());
    if (unattended_) envText.push_back("ZEM_UNATTENDED=1");
    bool soundDriverGiven = std::getenv("ALSOFT_DRIVERS") != nullptr;
    for (const auto& [n, v] : env_) soundDriverGiven = soundDriverGiven || n == "ALSOFT_DRIVERS";
    if (!soundDriverGiven) envText.push_back("ALSOFT_DRIVERS=null");
    // envp and argv point into the strings of envText and argText, so neither vector may grow once
    // its pointers are taken.
    std::vector<char*> envp;
    for (auto& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);

    if (exe_.empty()) throw std::logic_error("GameRunner: no game executable");
    std::vector<std::string> argText{exe_};
    argText.insert(argText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argText) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string dir = contentDir_;

    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        // The duplicates do not inherit O_CLOEXEC, so they survive execve while the original pipe
        // descriptors close.
        dup2(outPipe[1], STDOUT_FILENO);
        dup2(errPipe[1], STDERR_FILENO);
        // _exit skips the exit handlers and stdio buffers copied from the parent. A test sees
        // status 126 when the folder cannot be entered and 127 when execve fails.
        if (chdir(dir.c_str()) != 0) _exit(126);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    // With the parent's write ends closed, the reader meets end of file once the child's copies
    // are gone; left open, they would make the join in wait() block for ever.
    pid_ = child;
    pipes_ = std::make_unique<Pipes>();
    pipes_->outFd = outPipe[0];
    pipes_->errFd = errPipe[0];
    // The thread holds a plain pointer, so wait() must join it before resetting pipes_.
    pipes_->reader = std::thread([p = pipes_.get()] { p->readAll(); });
}

bool GameRunner::running() {
    if (pid_ <= 0) return false;
    // While the child lives, WNOHANG makes waitid succeed with si_pid 0; once it has ended, si_pid
    // equals pid_.
    siginfo_t info{};
    // WNOWAIT leaves an ended child to wait(), which collects its status.
    return waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid != pid_;
}

bool GameRunner::waitForLog(const std::string& text, int timeoutSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (logText().find(text) != std::string::npos) return true;
        // The child may have written the text between the read above and its end, so the log is
        // read once more.
        if (!running()) return logText().find(text) != std::string::npos;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

GameResult GameRunner::wait(int timeoutSeconds) {
    GameResult result;
    if (pid_ <= 0) return result;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) break;
        if (done < 0 && errno != EINTR) break;
        // The kill is sent once; the loop then goes on until waitpid collects the child, which
        // normally leaves signal 9 and exitStatus -1.
        if (std::chrono::steady_clock::now() >= deadline && !result.timedOut) {
            result.timedOut = true;
            ::kill(pid_, SIGKILL);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid_ = -1;
    if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    if (pipes_) {
        // After the join no other thread touches the buffers, so they are read without the mutex.
        if (pipes_->reader.joinable()) pipes_->reader.join();
        result.out = pipes_->out;
        result.err = pipes_->err;
        pipes_.reset();
    }
    return result;
}

std::string GameRunner::userFolder() const { return dataHome() + "/" + kGameFolder; }
std::string GameRunner::logFolder() const { return stateHome() + "/" + kGameFolder; }
std::string GameRunner::logText() const { return readFile(logFolder() + "/app.log"); }

std::string GameRunner::userFile(const std::string& name) const { return readFile(userFolder() + "/" + name); }

std::vector<std::string> GameRunner::crashReports() const {
    std::vector<std::string> reports;
    std::error_code ignored;
    // A missing folder sets the error code and gives an empty range, hence no reports instead of
    // an exception.
    for (const auto& entry : std::filesystem::directory_iterator(logFolder() + "/crashes", ignored)) {
        if (entry.is_regular_file()) reports.push_back(entry.path().string());
    }
    return reports;
}

}  // namespace ZemTest
