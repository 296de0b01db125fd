// The command-line tests' child processes, run on the shell so that every path is one line.
#include "engine/testing/child_process.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

using engine::testing::BackgroundChild;
using engine::testing::ChildRun;
using engine::testing::RunChild;

TEST(ChildProcess, RunCapturesBothStreamsTheExitCodeAndTheGivenEnvironment) {
    // Set in the parent so that the child would inherit it. The nullopt given below has to take it
    // out again, and the shell then prints "unset".
    setenv("ZV_CHILD_GONE", "here", 1);
    const ChildRun run = RunChild(
        "/bin/sh",
        {"-c", "echo out; echo err >&2; echo $ZV_CHILD_SET ${ZV_CHILD_GONE:-unset}; exit 3"}, 5,
        {{"ZV_CHILD_SET", "set"}, {"ZV_CHILD_GONE", std::nullopt}});
    unsetenv("ZV_CHILD_GONE");
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.out, "out\nset unset\n");
    EXPECT_EQ(run.err, "err\n");
    // More than a pipe holds: the child never stalls on a full buffer.
    EXPECT_EQ(RunChild("/bin/sh", {"-c", "head -c 1000000 /dev/zero"}).out.size(), 1000000u);
}

TEST(ChildProcess, AHungOrMissingChildFailsTheTestInsteadOfHangingIt) {
    ChildRun run;
    // Passes if the call raises exactly one nonfatal failure containing this text. The child would
    // sleep for 30 s, and the limit is 0.2 s.
    EXPECT_NONFATAL_FAILURE(run = RunChild("/bin/sleep", {"30"}, 0.2),
                            "/bin/sleep did not end within 0.2 s");
    // -1 stands for no exit code, both after a timeout and when the program could not be started.
    EXPECT_EQ(run.exitCode, -1);
    EXPECT_NONFATAL_FAILURE(run = RunChild("/nonexistent/zarvello", {}),
                            "cannot start /nonexistent/zarvello");
    EXPECT_EQ(run.exitCode, -1);
}

TEST(ChildProcess, ABackgroundChildSaysItsFirstLineAndStopsWhenAsked) {
    // The trap turns the TERM signal into exit code 0, which Stop() must report. The sleeps are
    // short because a shell runs its trap only after the current command ends.
    BackgroundChild server(
        "/bin/sh",
        {"-c",
         "trap 'exit 0' TERM; echo listening on 80; echo more; while :; do sleep 0.01; done"});
    EXPECT_EQ(server.FirstLine(), "listening on 80");
    EXPECT_EQ(server.Stop(), 0);

    // Ends without writing to standard output. FirstLine() fails with the code and the error text,
    // and Stop() still gives the code afterwards.
    BackgroundChild early("/bin/sh", {"-c", "echo no port >&2; exit 4"});
    EXPECT_NONFATAL_FAILURE(early.FirstLine(), "ended (code 4) before writing a line: no port");
    EXPECT_EQ(early.Stop(), 4);
}

}  // namespace
