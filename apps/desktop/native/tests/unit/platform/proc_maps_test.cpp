/*
 * Checks the Linux /proc text parsers. pageout_candidates selects private, accessible mappings
 * from maps lines, clean_file_page_candidates selects resident, never-copied, read-only private
 * file mappings from smaps entries, and parts_within clips one list of address ranges to the
 * addresses covered by another. Ranges are begin and end pairs whose end is excluded, as the
 * touching case shows, and each parser reads every line or entry of a whole text in its order.
 */
#include "platform/linux/proc_maps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tomiza::platform::linux_proc::AddressRange;
using tomiza::platform::linux_proc::clean_file_page_candidates;
using tomiza::platform::linux_proc::pageout_candidates;
using tomiza::platform::linux_proc::parts_within;

struct MapsCase {
    const char* label;
    const char* line;
    bool selected;
};

class PageoutCandidates : public testing::TestWithParam<MapsCase> {};

// Every selected line uses the same span, so a single expected range serves all cases.
TEST_P(PageoutCandidates, SelectsPrivateAccessibleMappingsOnly) {
    const auto ranges = pageout_candidates(GetParam().line);
    if (GetParam().selected) {
        ASSERT_EQ(ranges.size(), 1u);
        EXPECT_EQ(ranges[0], (AddressRange{0x7f0000001000, 0x7f0000003000}));
    } else {
        EXPECT_TRUE(ranges.empty());
    }
}

// Selection needs the private flag p and at least one of r, w or x, so shared and guard areas
// fail; named areas such as [heap] count, but the kernel's [vvar], [vdso] and [vsyscall] are left
// out even when readable. A path with blanks is read to the line's end, and a span whose end lies
// below its start is rejected like garbage.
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

// The guard line and the vdso are dropped and the other ranges keep the text's order, including
// the last line, which has no newline.
TEST(PageoutCandidatesText, ReadsEveryLineOfAWholeFile) {
    const auto ranges = pageout_candidates(
        "55d000000000-55d000001000 r--p 00000000 08:01 5 /usr/bin/tomiza\n"
        "55d000001000-55d000002000 ---p 00000000 00:00 0\n"
        "7ffd00000000-7ffd00021000 rw-p 00000000 00:00 0                          [stack]\n"
        "7ffd00022000-7ffd00024000 r-xp 00000000 00:00 0                          [vdso]");
    EXPECT_EQ(ranges, (std::vector<AddressRange>{{0x55d000000000, 0x55d000001000}, {0x7ffd00000000, 0x7ffd00021000}}));
}

// One mapping of an smaps text: its header line and how much of it is resident and copied.
struct SmapsCase {
    const char* label;
    const char* header;
    int rss_kb;
    int anonymous_kb;
    bool selected;
};

// Builds one smaps entry: the header line, then fields in the kernel's layout, of which only Rss
// and Anonymous vary; Pss is simply half of Rss.
std::string smaps_entry(const std::string& header, int rss_kb, int anonymous_kb) {
    return header + "\n"
        "Size:                132 kB\n"
        "KernelPageSize:        4 kB\n"
        "Rss:             " + std::to_string(rss_kb) + " kB\n"
        "Pss:                 " + std::to_string(rss_kb / 2) + " kB\n"
        "Private_Clean:        8 kB\n"
        "Anonymous:            " + std::to_string(anonymous_kb) + " kB\n"
        "Locked:               0 kB\n"
        "THPeligible:    0\n"
        "VmFlags: rd mr mw me sd \n";
}

class CleanFilePageCandidates : public testing::TestWithParam<SmapsCase> {};

TEST_P(CleanFilePageCandidates, SelectsResidentUnwrittenReadOnlyFileMappingsOnly) {
    const auto& c = GetParam();
    const auto ranges = clean_file_page_candidates(smaps_entry(c.header, c.rss_kb, c.anonymous_kb));
    if (c.selected) {
        ASSERT_EQ(ranges.size(), 1u);
        EXPECT_EQ(ranges[0], (AddressRange{0x7f0000001000, 0x7f0000003000}));
    } else {
        EXPECT_TRUE(ranges.empty());
    }
}

// A mapping is selected only with some Rss, zero Anonymous kB (no page copied on write), no write
// flag, the private flag, read or execute access, and a real file behind it; anonymous areas,
// [heap], [vdso], device files, memfd and deleted files are skipped.
INSTANTIATE_TEST_SUITE_P(
    Mappings, CleanFilePageCandidates,
    testing::Values(
        SmapsCase{"library_code", "7f0000001000-7f0000003000 r-xp 00001000 08:01 1234  /usr/lib/libQt6WebEngineCore.so.6", 8, 0, true},
        SmapsCase{"read_only_data", "7f0000001000-7f0000003000 r--p 00000000 08:01 1234  /usr/lib/libQt6Core.so.6", 8, 0, true},
        SmapsCase{"path_with_blanks", "7f0000001000-7f0000003000 r--p 00000000 08:01 99  /opt/My Games/data file.pak", 8, 0, true},
        SmapsCase{"relocated_read_only_data", "7f0000001000-7f0000003000 r--p 00000000 08:01 1234  /usr/lib/libQt6Core.so.6", 8, 4, false},
        SmapsCase{"nothing_resident", "7f0000001000-7f0000003000 r-xp 00001000 08:01 1234  /usr/lib/libQt6Core.so.6", 0, 0, false},
        SmapsCase{"writable_data", "7f0000001000-7f0000003000 rw-p 00000000 08:01 1234  /usr/lib/libQt6Core.so.6", 8, 0, false},
        SmapsCase{"shared_file", "7f0000001000-7f0000003000 r--s 00000000 08:01 77  /usr/share/fonts/x.ttf", 8, 0, false},
        SmapsCase{"anonymous", "7f0000001000-7f0000003000 r--p 00000000 00:00 0 ", 8, 0, false},
        SmapsCase{"heap", "7f0000001000-7f0000003000 r--p 00000000 00:00 0                  [heap]", 8, 0, false},
        SmapsCase{"vdso", "7f0000001000-7f0000003000 r-xp 00000000 00:00 0  [vdso]", 8, 0, false},
        SmapsCase{"device", "7f0000001000-7f0000003000 r--p 00000000 00:05 12  /dev/dri/renderD128", 8, 0, false},
        SmapsCase{"memfd", "7f0000001000-7f0000003000 r--p 00000000 00:01 7  /memfd:wayland-shm (deleted)", 8, 0, false},
        SmapsCase{"deleted_file", "7f0000001000-7f0000003000 r-xp 00000000 08:01 7  /opt/tomiza/tomiza (deleted)", 8, 0, false},
        SmapsCase{"inaccessible", "7f0000001000-7f0000003000 ---p 00000000 08:01 1234  /usr/lib/libQt6Core.so.6", 8, 0, false}),
    [](const auto& p) { return std::string(p.param.label); });

// The writable entry is dropped, adjacent selected ranges stay separate rather than merged, and
// the last entry is read though it has only Rss and Anonymous and no closing newline.
TEST(CleanFilePageCandidatesText, ReadsEveryMappingOfAWholeFile) {
    const std::string text =
        smaps_entry("55d000000000-55d000001000 r--p 00000000 08:01 5 /usr/bin/tomiza", 4, 0) +
        smaps_entry("55d000001000-55d000002000 rw-p 00001000 08:01 5 /usr/bin/tomiza", 4, 4) +
        smaps_entry("7f1000000000-7f1000004000 r-xp 00000000 08:01 6 /usr/lib/libX11.so.6", 16, 0) +
        // The last mapping ends the text without a newline.
        "7f1000004000-7f1000005000 r--p 00004000 08:01 6 /usr/lib/libX11.so.6\nRss:  4 kB\nAnonymous:  0 kB";
    EXPECT_EQ(clean_file_page_candidates(text),
              (std::vector<AddressRange>{{0x55d000000000, 0x55d000001000}, {0x7f1000000000, 0x7f1000004000}, {0x7f1000004000, 0x7f1000005000}}));
}

// Without an Anonymous line nothing proves the pages unwritten, so neither an entry with Rss only
// nor a bare header is selected.
TEST(CleanFilePageCandidatesText, AMappingThatDoesNotSayWhatWasCopiedIsLeftAlone) {
    EXPECT_TRUE(clean_file_page_candidates("7f1000000000-7f1000004000 r-xp 00000000 08:01 6 /usr/lib/libX11.so.6\nRss:  16 kB\n").empty());
    EXPECT_TRUE(clean_file_page_candidates("7f1000000000-7f1000004000 r-xp 00000000 08:01 6 /usr/lib/libX11.so.6").empty());
}

struct WithinCase {
    const char* label;
    std::vector<AddressRange> ranges;
    std::vector<AddressRange> within;
    std::vector<AddressRange> parts;
};

class PartsWithin : public testing::TestWithParam<WithinCase> {};

// Each range is cut to the union of the within list, which may be unsorted and overlapping: parts
// within one range come in address order and overlapping ones merge (0x2000-0x5000 with
// 0x4000-0x6000 gives 0x2000-0x6000), empty entries add nothing and the ranges keep their own
// order.
TEST_P(PartsWithin, AnswersOnlyAddressesInsideTheOtherList) {
    EXPECT_EQ(parts_within(GetParam().ranges, GetParam().within), GetParam().parts);
}

// Mappings of a library (0x1000-0x5000 code, 0x5000-0x6000 read-only data) against its segments.
INSTANTIATE_TEST_SUITE_P(
    Ranges, PartsWithin,
    testing::Values(
        WithinCase{"mapping_inside_a_segment", {{0x1000, 0x5000}}, {{0x1000, 0x6000}}, {{0x1000, 0x5000}}},
        WithinCase{"segment_inside_a_mapping", {{0x1000, 0x8000}}, {{0x2000, 0x3000}}, {{0x2000, 0x3000}}},
        WithinCase{"mapping_past_the_segment_end", {{0x5000, 0x7000}}, {{0x1000, 0x6000}}, {{0x5000, 0x6000}}},
        WithinCase{"touching_is_not_overlapping", {{0x6000, 0x7000}}, {{0x1000, 0x6000}}, {}},
        WithinCase{"no_segment", {{0x1000, 0x5000}}, {}, {}},
        WithinCase{"two_segments_in_one_mapping", {{0x1000, 0x9000}}, {{0x7000, 0x8000}, {0x2000, 0x3000}}, {{0x2000, 0x3000}, {0x7000, 0x8000}}},
        WithinCase{"overlapping_segments_answer_once", {{0x1000, 0x9000}}, {{0x2000, 0x5000}, {0x4000, 0x6000}}, {{0x2000, 0x6000}}},
        WithinCase{"empty_segment_ignored", {{0x1000, 0x9000}}, {{0x3000, 0x3000}}, {}},
        WithinCase{"order_of_the_mappings_kept", {{0x5000, 0x6000}, {0x1000, 0x2000}}, {{0x1000, 0x6000}}, {{0x5000, 0x6000}, {0x1000, 0x2000}}}),
    [](const auto& p) { return std::string(p.param.label); });

}  // namespace
