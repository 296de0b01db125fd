#pragma once
// Running a built executable as a child process, as a player, a script or support would run it: for
// the tests of the game's and the authoring tool's command lines. A child that hangs is killed and
// fails the test instead of hanging the suite.
#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine::testing {

// A fresh temporary folder, removed with everything in it at the end of the test.
class TempFolder {
  public:
    explicit TempFolder(const std::string& prefix = "zarvello-test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// Variables set in (or, with no value, removed from) the child's environment.
using ChildEnvironment = std::map<std::string, std::optional<std::string>>;

struct ChildRun {
    int exitCode = -1;  // -1 when it did not end by itself (killed, crashed, or could not start)
    std::string out;    // what it wrote to standard output
    std::string err;    // what it wrote to standard error
};

// Runs `exe` with `args` to its end. One that outlasts `timeoutSeconds` is killed and fails the
// test, as does one that cannot be started.
ChildRun RunChild(const std::string& exe, const std::vector<std::string>& args,
                  double timeoutSeconds = 60, const ChildEnvironment& env = {});

// A child left running beside the test, such as a server: started at construction, killed at
// destruction if it is still running.
class BackgroundChild {
  public:
    BackgroundChild(const std::string& exe, const std::vector<std::string>& args,
                    const ChildEnvironment& env = {});
    ~BackgroundChild();
    BackgroundChild(const BackgroundChild&) = delete;
    BackgroundChild& operator=(const BackgroundChild&) = delete;

    // The first line it writes to standard output, without its newline; empty, failing the test,
    // when none comes within `timeoutSeconds` or it ends first.
    std::string FirstLine(double timeoutSeconds = 5);
    // Asks it to end (SIGTERM) and waits; its exit code, or -1 failing the test when it had to be
    // killed after `timeoutSeconds`.
    int Stop(double timeoutSeconds = 10);
    std::string out() const;
    std::string err() const;
    pid_t pid() const { return pid_; }

  private:
    std::string exe_;
    pid_t pid_ = -1;
    int outFd_ = -1, errFd_ = -1;
    bool ended_ = false;
    int exitCode_ = -1;
};

}  // namespace engine::testing
