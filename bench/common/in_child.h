// Runs a piece of a benchmark in a forked child, so each run starts from a fresh process (its
// own memory peak, its own first-use costs), and hands the child's result back through a pipe.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <type_traits>

namespace bench {

template <class Result>
struct ChildRun {
    Result result{};       // a default Result when the child died before writing one
    double peakMiB = 0.0;  // the child's peak resident memory
};

// `body` returns a trivially copyable result, written whole through the pipe.
template <class Body>
auto InChild(Body body) -> ChildRun<decltype(body())> {
    using Result = decltype(body());
    static_assert(std::is_trivially_copyable_v<Result>);
    ChildRun<Result> run;
    int fds[2];
    if (pipe(fds) != 0) return run;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const Result r = body();
        (void)!write(fds[1], &r, sizeof r);
        _exit(0);
    }
    close(fds[1]);
    if (read(fds[0], &run.result, sizeof run.result) != static_cast<ssize_t>(sizeof run.result))
        run.result = {};
    close(fds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.peakMiB = usage.ru_maxrss / 1024.0;
    return run;
}

}  // namespace bench
