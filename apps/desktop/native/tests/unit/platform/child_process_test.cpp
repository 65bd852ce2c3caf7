#include "platform/child_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using tomiza::platform::ChildCommand;
using tomiza::platform::run_and_wait;
using tomiza::platform::run_and_watch;
using tomiza::platform::WatchedRun;
using tomiza::platform::start_detached;

TEST(RunAndWait, PassesEveryArgumentUnchangedAndAnswersTheExitCode) {
    // The child prints its arguments one per line; a shell never re-reads them.
    const ChildCommand command{"/bin/sh", {"-c", "test \"$1\" = 'a b' && test \"$2\" = '' && test \"$3\" = '$(x);\"q' && exit 7", "sh", "a b", "", "$(x);\"q"}};
    EXPECT_EQ(run_and_wait(command), 7);
}

TEST(RunAndWait, SearchesThePathForABareName) { EXPECT_EQ(run_and_wait({"true", {}}), 0); }

TEST(RunAndWait, AMissingProgramIsNotASuccess) {
    const auto code = run_and_wait({"/nonexistent/tomiza-no-such-program", {}});
    EXPECT_NE(code, std::optional<int>(0));
}

TEST(RunAndWait, AChildKilledBySignalHasNoExitCode) {
    EXPECT_EQ(run_and_wait({"/bin/sh", {"-c", "kill -KILL $$"}}), std::nullopt);
}

TEST(RunAndWatch, AChildThatEndsOnItsOwnAnswersItsExitCode) {
    int asked = 0;
    const auto run = run_and_watch({"/bin/sh", {"-c", "sleep 0.1; exit 3"}}, [&] { return ++asked > 0; },
                                   std::chrono::milliseconds(10));
    EXPECT_EQ(run.end, WatchedRun::End::exited);
    EXPECT_EQ(run.exit_code, 3);
    EXPECT_GT(asked, 0);
}

TEST(RunAndWatch, AChildIsKilledWhenTheWatcherSaysStop) {
    int asked = 0;
    const auto started = std::chrono::steady_clock::now();
    const auto run = run_and_watch({"/bin/sh", {"-c", "sleep 30"}}, [&] { return ++asked < 3; },
                                   std::chrono::milliseconds(10));
    EXPECT_EQ(run.end, WatchedRun::End::stopped);
    EXPECT_EQ(asked, 3);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
}

TEST(RunAndWatch, AMissingProgramIsNoExitCodeOfZero) {
    const auto run = run_and_watch({"/nonexistent/tomiza-no-such-program", {}}, [] { return true; },
                                   std::chrono::milliseconds(10));
    EXPECT_FALSE(run.end == WatchedRun::End::exited && run.exit_code == 0);
}

// The state letter of /proc/<pid>/stat, or 0 when the process is gone.
char process_state(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    if (!std::getline(in, stat)) return 0;
    const auto close = stat.rfind(')');
    return close == std::string::npos || close + 2 >= stat.size() ? 0 : stat[close + 2];
}

// A program that ends in the middle of a watched run (quit, killed, crashed) takes the child with
// it, and the child held none of the program's descriptors.
TEST(RunAndWatch, TheChildEndsWithTheProgramAndInheritsOnlyTheStandardDescriptors) {
    const auto dir = std::filesystem::temp_directory_path() / ("tomiza-watch-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto pid_file = dir / "child-pid";
    const auto fds_file = dir / "child-fds";
    const pid_t program = fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
        // The stand-in program holds a descriptor of its own without close-on-exec, and is killed
        // while it watches its child.
        if (open("/dev/zero", O_RDONLY) < 0) _exit(3);
        run_and_watch({"/bin/sh", {"-c", "sh -c 'ls /proc/$PPID/fd > \"$0\"' \"$2.tmp\"; mv \"$2.tmp\" \"$2\"; echo $$ > \"$1.tmp\"; mv \"$1.tmp\" \"$1\"; exec sleep 60",
                                   "sh", pid_file.string(), fds_file.string()}},
                      [] { return true; }, std::chrono::milliseconds(10));
        _exit(4);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!std::filesystem::exists(pid_file) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ifstream pid_in(pid_file);
    pid_t child = 0;
    pid_in >> child;
    kill(program, SIGKILL);
    waitpid(program, nullptr, 0);
    ASSERT_GT(child, 0);

    // Reaped by whoever adopts it; gone or a zombie is ended.
    while (process_state(child) != 0 && process_state(child) != 'Z' && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const char state = process_state(child);
    if (state != 0 && state != 'Z') kill(child, SIGKILL);
    EXPECT_TRUE(state == 0 || state == 'Z') << "the child still runs, state " << state;
    std::ifstream fds_in(fds_file);
    std::string fds((std::istreambuf_iterator<char>(fds_in)), std::istreambuf_iterator<char>());
    // Listed from a child shell, so that the listing's own redirection is not among them.
    EXPECT_EQ(fds, "0\n1\n2\n") << fds;
    std::filesystem::remove_all(dir);
}

// The child waits for a file the test makes only after the start has returned (giving up after
// ten seconds), so a start that waited for its child would return with the child's mark written.
TEST(StartDetached, ReturnsAtOnceAndTheChildRunsOn) {
    const auto base = std::filesystem::temp_directory_path() / ("tomiza-detached-" + std::to_string(::getpid()));
    const auto mark = std::filesystem::path(base.string() + ".mark");
    const auto go = std::filesystem::path(base.string() + ".go");
    std::filesystem::remove(mark);
    std::filesystem::remove(go);
    ASSERT_TRUE(start_detached({"/bin/sh",
                                {"-c", "i=0; while [ ! -e \"$2\" ] && [ $i -lt 1000 ]; do sleep 0.01; i=$((i+1)); done; echo done > \"$1\"",
                                 "sh", mark.string(), go.string()}}));
    EXPECT_FALSE(std::filesystem::exists(mark)) << "the start waited for its child";
    std::ofstream(go).put('\n');
    for (int i = 0; i < 100 && !std::filesystem::exists(mark); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ifstream in(mark);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "done");
    std::filesystem::remove(mark);
    std::filesystem::remove(go);
}

}  // namespace
