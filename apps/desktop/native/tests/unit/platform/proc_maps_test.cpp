#include "platform/linux/proc_maps.h"

#include <gtest/gtest.h>

namespace {

using tomiza::platform::linux_proc::AddressRange;
using tomiza::platform::linux_proc::pageout_candidates;

struct MapsCase {
    const char* label;
    const char* line;
    bool selected;
};

class PageoutCandidates : public testing::TestWithParam<MapsCase> {};

TEST_P(PageoutCandidates, SelectsPrivateAccessibleMappingsOnly) {
    const auto ranges = pageout_candidates(GetParam().line);
    if (GetParam().selected) {
        ASSERT_EQ(ranges.size(), 1u);
        EXPECT_EQ(ranges[0], (AddressRange{0x7f0000001000, 0x7f0000003000}));
    } else {
        EXPECT_TRUE(ranges.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, PageoutCandidates,
    testing::Values(
        MapsCase{"anonymous_heap", "7f0000001000-7f0000003000 rw-p 00000000 00:00 0 ", true},
        MapsCase{"named_heap", "7f0000001000-7f0000003000 rw-p 00000000 00:00 0                          [heap]", true},
        MapsCase{"library_code", "7f0000001000-7f0000003000 r-xp 00001000 08:01 1234  /usr/lib/libQt6Core.so.6", true},
        MapsCase{"path_with_blanks", "7f0000001000-7f0000003000 r--p 00000000 08:01 99  /opt/My Games/data file.bin", true},
        MapsCase{"deleted_file", "7f0000001000-7f0000003000 rw-p 00000000 00:05 7  /memfd:x (deleted)", true},
        MapsCase{"guard_area", "7f0000001000-7f0000003000 ---p 00000000 00:00 0 ", false},
        MapsCase{"shared_memory", "7f0000001000-7f0000003000 rw-s 00000000 00:05 42  /dev/shm/chromium", false},
        MapsCase{"vvar", "7f0000001000-7f0000003000 r--p 00000000 00:00 0  [vvar]", false},
        MapsCase{"vdso", "7f0000001000-7f0000003000 r-xp 00000000 00:00 0  [vdso]", false},
        MapsCase{"vsyscall", "7f0000001000-7f0000003000 --xp 00000000 00:00 0  [vsyscall]", false},
        MapsCase{"malformed_span", "7f0000003000-7f0000001000 rw-p 00000000 00:00 0 ", false},
        MapsCase{"garbage", "not a mapping line", false},
        MapsCase{"empty", "", false}),
    [](const auto& p) { return std::string(p.param.label); });

TEST(PageoutCandidatesText, ReadsEveryLineOfAWholeFile) {
    const auto ranges = pageout_candidates(
        "55d000000000-55d000001000 r--p 00000000 08:01 5 /usr/bin/tomiza\n"
        "55d000001000-55d000002000 ---p 00000000 00:00 0\n"
        "7ffd00000000-7ffd00021000 rw-p 00000000 00:00 0                          [stack]\n"
        "7ffd00022000-7ffd00024000 r-xp 00000000 00:00 0                          [vdso]");
    EXPECT_EQ(ranges, (std::vector<AddressRange>{{0x55d000000000, 0x55d000001000}, {0x7ffd00000000, 0x7ffd00021000}}));
}

}  // namespace
