#include "platform/memory_trim.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

// Resident kB of the read-only private mappings of system files (under /usr, owned by root), which
// an ordinary user may read but not write. With `touch`, every readable page of them is read
// first, so that all of them are resident.
long system_code_resident_kb(bool touch = false) {
    std::ifstream smaps("/proc/self/smaps");
    long total = 0;
    bool counting = false;
    for (std::string line; std::getline(smaps, line);) {
        std::istringstream fields(line);
        std::string span, perms, offset, device, inode, path;
        fields >> span >> perms >> offset >> device >> inode >> path;
        const auto dash = span.find('-');
        if (dash != std::string::npos && perms.size() == 4) {
            counting = perms[1] != 'w' && perms[3] == 'p' && path.rfind("/usr/", 0) == 0;
            if (counting && touch && perms[0] == 'r') {
                const auto begin = std::stoull(span.substr(0, dash), nullptr, 16);
                const auto end = std::stoull(span.substr(dash + 1), nullptr, 16);
                for (auto page = begin; page < end; page += 4096) static_cast<void>(*reinterpret_cast<const volatile char*>(page));
            }
            continue;
        }
        if (counting && line.rfind("Rss:", 0) == 0) total += std::stol(line.substr(4));
    }
    return total;
}

struct Shape {
    virtual ~Shape() = default;
    virtual int corners() const = 0;
};
struct Square final : Shape {
    int corners() const override { return 4; }
};

int written_global = 0;

enum Outcome { kKept = 0, kNothingReleased = 1, kStateLost = 2, kNoOrdinaryUser = 77 };

// Runs in a child of its own: as an ordinary user where the test runs as root, since the
// release must work for users, whose libraries belong to the system.
Outcome release_as_ordinary_user(void (*release)()) {
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) return kNoOrdinaryUser;
    // Written state of every kind the release must keep: data, heap, and relocated read-only data
    // (the vtable reached through a pointer).
    written_global = 42;
    auto heap = std::make_unique<std::string>(std::string(10000, 'x') + "end");
    const std::unique_ptr<Shape> shape = std::make_unique<Square>();
    system_code_resident_kb(true);
    const long before = system_code_resident_kb();

    release();

    const long after = system_code_resident_kb();
    std::fprintf(stderr, "system code and read-only data resident: %ld kB before, %ld kB after\n", before, after);
    if (written_global != 42 || heap->size() != 10003 || heap->substr(10000) != "end" || shape->corners() != 4 ||
        std::to_string(1234) != "1234") {
        return kStateLost;
    }
    // Measuring brings back the code it runs, a small part of all.
    return after * 2 < before ? kKept : kNothingReleased;
}

struct ReleaseCase {
    const char* label;
    void (*release)();
};

class ReleaseForOrdinaryUser : public testing::TestWithParam<ReleaseCase> {};

TEST_P(ReleaseForOrdinaryUser, UnmapsSystemLibraryPagesAndKeepsWrittenState) {
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(release_as_ordinary_user(GetParam().release));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the process died after the release (signal " << WTERMSIG(status) << ")";
    if (WEXITSTATUS(status) == kNoOrdinaryUser) GTEST_SKIP() << "could not become an ordinary user";
    EXPECT_NE(WEXITSTATUS(status), kStateLost) << "written memory changed";
    EXPECT_NE(WEXITSTATUS(status), kNothingReleased) << "the system libraries' pages stayed mapped";
    EXPECT_EQ(WEXITSTATUS(status), kKept);
}

// The idle window's release, and game mode's whole trim, which must free as much for a user.
INSTANTIATE_TEST_SUITE_P(
    Trims, ReleaseForOrdinaryUser,
    testing::Values(ReleaseCase{"idle_release", tomiza::platform::release_clean_file_pages},
                    ReleaseCase{"game_mode_trim", tomiza::platform::trim_process_memory}),
    [](const auto& p) { return std::string(p.param.label); });

}  // namespace
