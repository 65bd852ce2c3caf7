#include "platform/allocator_tuning.h"
#include "platform/linux/allocator_tuning.h"

#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace {

using tomiza::platform::linux_allocator::tunables_for;

constexpr const char* host_tunables = "glibc.malloc.arena_max=2:glibc.malloc.trim_threshold=131072:glibc.malloc.mmap_threshold=131072";

struct EnvironmentCase {
    const char* name;
    std::map<std::string, std::string> environment;
    std::optional<std::string> expected;
};

class TunablesFor : public ::testing::TestWithParam<EnvironmentCase> {};

TEST_P(TunablesFor, GivesTheHostsSettingsOnlyWhereTheUserGaveNone) {
    const auto& given = GetParam();
    const auto variable = [&given](const char* name) -> const char* {
        const auto found = given.environment.find(name);
        return found == given.environment.end() ? nullptr : found->second.c_str();
    };
    EXPECT_EQ(tunables_for(variable), given.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Environments, TunablesFor,
    ::testing::Values(EnvironmentCase{"nothing_set", {{"HOME", "/home/ada"}}, host_tunables},
                      EnvironmentCase{"own_tunables", {{"GLIBC_TUNABLES", "glibc.malloc.check=3"}}, std::nullopt},
                      EnvironmentCase{"empty_tunables", {{"GLIBC_TUNABLES", ""}}, std::nullopt},
                      EnvironmentCase{"arena_variable", {{"MALLOC_ARENA_MAX", "8"}}, std::nullopt},
                      EnvironmentCase{"threshold_variable", {{"MALLOC_MMAP_THRESHOLD_", "65536"}}, std::nullopt}),
    [](const auto& p) { return std::string(p.param.name); });

// Runs `check` in a child process (the tuning changes the whole process and its environment) and
// answers its exit code.
int in_child(const std::function<int()>& check) {
    const pid_t child = fork();
    if (child == 0) _exit(check());
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Whether a block just above the threshold, allocated again after one like it was freed, is mapped
// apart (and so goes back to the system whole when freed). The allocator's own rule raises the
// threshold after such a free, and the second block then lands in the heap.
// The blocks pass through a volatile pointer, so the compiler cannot leave out an allocation it
// sees freed unused.
void* volatile kept = nullptr;
bool large_block_mapped_after_a_free() {
    constexpr std::size_t size = 200 * 1024;
    kept = std::malloc(size);
    std::memset(kept, 1, size);
    std::free(kept);
    kept = std::malloc(size);
    std::memset(kept, 1, size);
    const bool mapped = mallinfo2().hblks > 0;
    std::free(kept);
    return mapped;
}

TEST(TuneAllocator, KeepsLargeBlocksMappedApartAndHandsTheSettingsToStartedProcesses) {
    EXPECT_EQ(in_child([] {
                  unsetenv("GLIBC_TUNABLES");
                  tomiza::platform::tune_allocator();
                  const char* passed = std::getenv("GLIBC_TUNABLES");
                  if (passed == nullptr || std::string(passed) != host_tunables) return 2;
                  return large_block_mapped_after_a_free() ? 0 : 3;
              }),
              0);
}

TEST(TuneAllocator, LeavesTheUsersOwnSettingsAlone) {
    EXPECT_EQ(in_child([] {
                  setenv("GLIBC_TUNABLES", "glibc.malloc.check=0", 1);
                  tomiza::platform::tune_allocator();
                  if (std::string(std::getenv("GLIBC_TUNABLES")) != "glibc.malloc.check=0") return 2;
                  // Untouched, the allocator's own rule stands.
                  return large_block_mapped_after_a_free() ? 3 : 0;
              }),
              0);
}

}  // namespace
