// Runs a program to its end with its output thrown away, for benchmarks that time whole processes.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace bench {

struct ProcessEnd {
    bool started = false;
    int exitCode = -1;  // -1 when it did not exit by itself
    rusage usage{};     // its CPU time and peak memory
};

// `args[0]` is looked up on PATH when it has no slash.
inline ProcessEnd RunQuietly(const std::vector<std::string>& args) {
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    ProcessEnd end;
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return end;
    end.started = true;
    int status = 0;
    if (wait4(pid, &status, 0, &end.usage) != pid) return end;
    end.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return end;
}

}  // namespace bench
