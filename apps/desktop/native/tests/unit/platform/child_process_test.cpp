#include "platform/child_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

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
