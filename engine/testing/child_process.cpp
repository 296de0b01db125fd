/*
 * Runs child programs for tests and reports trouble as test failures. Spawn points a child's
 * output and error at unnamed files, WaitUntil polls for its end, and the parent reads the files
 * back through its own descriptors. RunChild does this in one call, while BackgroundChild spreads
 * it over its lifetime and uses ended_ to record that the process must no longer be signalled.
 * That matters because the system may give a pid to another process once it has been waited for.
 */
#include "engine/testing/child_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <thread>

extern char** environ;

namespace engine::testing {

namespace {

using Clock = std::chrono::steady_clock;

// An unnamed file the child writes to: read back whole, it never fills up and stalls the child the
// way an undrained pipe would.
int CaptureFile() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "zarvello-child-XXXXXX").string();
    const int fd = mkstemp(pattern.data());
    // With the name gone the file lasts only while a descriptor is open on it, so nothing stays
    // behind even if the test crashes.
    if (fd >= 0) unlink(pattern.c_str());
    return fd;
}

std::string ReadWhole(int fd) {
    std::string text;
    if (fd < 0) return text;
    char buffer[8192];
    off_t at = 0;
    // pread takes its own offset. The child's descriptor shares the file position with this one,
    // so a plain read or a seek would move the place where the child writes next.
    for (ssize_t n; (n = pread(fd, buffer, sizeof buffer, at)) > 0; at += n) text.append(buffer, n);
    return text;
}

// The parent's environment with `env` applied, as NAME=VALUE strings.
std::vector<std::string> Environment(const ChildEnvironment& env) {
    std::vector<std::string> vars;
    for (char** e = environ; *e; ++e) {
        const std::string var = *e;
        // A variable named in env is dropped here even if it has no value there, so an entry
        // without a value unsets it, and one with a value does not appear twice.
        if (!env.count(var.substr(0, var.find('=')))) vars.push_back(var);
    }
    for (const auto& [name, value] : env)
        if (value) vars.push_back(name + "=" + *value);
    return vars;
}

// Starts `exe` with its standard output and error in `outFd` and `errFd`; -1 with the test failed
// when it cannot start.
pid_t Spawn(const std::string& exe, const std::vector<std::string>& args,
            const ChildEnvironment& env, int outFd, int errFd) {
    // argv and envp hold bare pointers into these strings, so each list must be complete before
    // its pointers are taken and must live until posix_spawn returns.
    std::vector<std::string> argStrings{exe};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argStrings) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStrings = Environment(env);
    std::vector<char*> envp;
    for (std::string& v : envStrings) envp.push_back(v.data());
    envp.push_back(nullptr);

    if (outFd < 0 || errFd < 0) {
        ADD_FAILURE() << "cannot make capture files for " << exe << ": " << std::strerror(errno);
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outFd, 1);
    posix_spawn_file_actions_adddup2(&actions, errFd, 2);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number instead of setting errno.
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << exe << ": " << std::strerror(spawned);
        return -1;
    }
    return pid;
}

// Waits for `pid` until `deadline`: its exit code (-1 when a signal ended it), or nullopt if it is
// still running then.
std::optional<int> WaitUntil(pid_t pid, Clock::time_point deadline) {
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // An interrupted call is tried again; another error, such as there being no such child,
        // ends the wait with -1.
        if (done < 0 && errno != EINTR) return -1;
        // Checked after waitpid, so even a deadline already reached gets one look at the process.
        // FirstLine relies on this to ask without a real wait.
        if (Clock::now() > deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void Kill(pid_t pid) {
    kill(pid, SIGKILL);
    // Collects the killed child, which would otherwise remain as a zombie until the test program
    // ends.
    waitpid(pid, nullptr, 0);
}

// "0.2 s" rather than the test framework's seventeen digits.
std::string Seconds(double seconds) {
    std::ostringstream s;
    s << seconds << " s";
    return s.str();
}

Clock::time_point After(double seconds) {
    // The cast turns fractional seconds into the clock's own ticks, as the time_point needs.
    return Clock::now() +
           std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

}  // namespace

TempFolder::TempFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp writes the chosen name over the X's, so pattern is the real path when it is stored.
    // On failure path_ stays empty and the destructor removes nothing.
    if (mkdtemp(pattern.data()))
        path_ = pattern;
    else
        ADD_FAILURE() << "cannot make a temporary folder " << pattern << ": "
                      << std::strerror(errno);
}

TempFolder::~TempFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

ChildRun RunChild(const std::string& exe, const std::vector<std::string>& args,
                  double timeoutSeconds, const ChildEnvironment& env) {
    const int outFd = CaptureFile(), errFd = CaptureFile();
    ChildRun run;
    if (const pid_t pid = Spawn(exe, args, env, outFd, errFd); pid > 0) {
        if (const auto code = WaitUntil(pid, After(timeoutSeconds))) {
            run.exitCode = *code;
        } else {
            Kill(pid);
            ADD_FAILURE() << exe << " did not end within " << Seconds(timeoutSeconds)
                          << " and was killed";
        }
    }
    // Read once the child has ended or been killed, so a run that timed out still returns what it
    // wrote until then.
    run.out = ReadWhole(outFd);
    run.err = ReadWhole(errFd);
    for (const int fd : {outFd, errFd})
        if (fd >= 0) close(fd);
    return run;
}

BackgroundChild::BackgroundChild(const std::string& exe, const std::vector<std::string>& args,
                                 const ChildEnvironment& env)
    : exe_(exe), outFd_(CaptureFile()), errFd_(CaptureFile()) {
    pid_ = Spawn(exe, args, env, outFd_, errFd_);
    // A child that did not start counts as ended. Otherwise the destructor would call kill with
    // pid -1, which means every process the caller may signal.
    ended_ = pid_ <= 0;
}

BackgroundChild::~BackgroundChild() {
    if (!ended_) Kill(pid_);
    for (const int fd : {outFd_, errFd_})
        if (fd >= 0) close(fd);
}

std::string BackgroundChild::FirstLine(double timeoutSeconds) {
    const auto deadline = After(timeoutSeconds);
    for (;;) {
        // Read from the start each round, so a line that arrives in pieces is found once its
        // newline is there.
        const std::string said = ReadWhole(outFd_);
        if (const auto end = said.find('\n'); end != std::string::npos) return said.substr(0, end);
        if (!ended_) {
            if (const auto code = WaitUntil(pid_, Clock::now())) {
                ended_ = true;
                exitCode_ = *code;
                continue;  // read once more: the line may have come just before the end
            }
        }
        if (ended_) {
            ADD_FAILURE() << exe_ << " ended (code " << exitCode_
                          << ") before writing a line: " << err();
            return "";
        }
        if (Clock::now() > deadline) {
            ADD_FAILURE() << exe_ << " wrote no line within " << Seconds(timeoutSeconds) << ": "
                          << err();
            return "";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

int BackgroundChild::Stop(double timeoutSeconds) {
    if (ended_) return exitCode_;
    // A child that handles the signal and exits gives its own code; one that the signal ends gives
    // -1.
    kill(pid_, SIGTERM);
    // Set before the wait because both ways out below finish with the process, and the destructor
    // must not kill it again.
    ended_ = true;
    if (const auto code = WaitUntil(pid_, After(timeoutSeconds))) return exitCode_ = *code;
    Kill(pid_);
    ADD_FAILURE() << exe_ << " did not stop within " << Seconds(timeoutSeconds)
                  << " and was killed";
    return exitCode_ = -1;
}

std::string BackgroundChild::out() const { return ReadWhole(outFd_); }
std::string BackgroundChild::err() const { return ReadWhole(errFd_); }

}  // namespace engine::testing
