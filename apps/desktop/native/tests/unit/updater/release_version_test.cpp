/*
 * Tests parse_version, is_newer_than_running and running_version through tables of inputs.
 * parse_version reduces text to three unsigned numbers and reads 0 for any piece it cannot read
 * instead of failing. is_newer_than_running compares such a triple with the running version, which
 * the last test pins at 0.3.0, so the newer-than table depends on that value.
 */
#include <gtest/gtest.h>

#include <string>

#include "test_support.h"
#include "updater/release_version.h"

namespace tomiza::updater {
namespace {

// text is the input and expected the wanted triple; only major, minor and patch are compared.
struct VersionCase {
    std::string text;
    ReleaseVersion expected;
};

void PrintTo(const VersionCase& c, std::ostream* os) { *os << testing::printable(c.text); }

class ParseVersionTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P(ParseVersionTest, ReadsTheFirstThreePieces) {
    const auto& [text, expected] = GetParam();
    // The three fields are checked one by one, so a failure names the field and the quoted input.
    const auto parsed = parse_version(text);
    EXPECT_EQ(parsed.major, expected.major) << '"' << text << '"';
    EXPECT_EQ(parsed.minor, expected.minor) << '"' << text << '"';
    EXPECT_EQ(parsed.patch, expected.patch) << '"' << text << '"';
}

// White space, Unicode included, is trimmed once at both ends, then any run of leading 'v' or 'V'
// is dropped. Pieces are split at '.' or '-'. A piece reads as 0 if it is empty, holds a non-digit
// other than one leading '+', or exceeds 4294967295. Digits are decimal, so "007" is 7, and pieces
// after the third are ignored. For "v 1.2.3" nothing inner is trimmed, the "v" goes, and " 1"
// reads as 0, giving {0, 2, 3}.
INSTANTIATE_TEST_SUITE_P(
    Pieces, ParseVersionTest,
    ::testing::Values(
        VersionCase{"1.2.3", {1, 2, 3}}, VersionCase{"v1.2.3", {1, 2, 3}}, VersionCase{"V1.2.3", {1, 2, 3}},
        VersionCase{"vv1.2.3", {1, 2, 3}}, VersionCase{"vVvV1.2.3", {1, 2, 3}},
        VersionCase{"  1.2.3\t\n", {1, 2, 3}},
        // No-break space, ideographic space and line separator are white space too.
        VersionCase{"\xC2\xA0\xE3\x80\x80" "1.2.3\xE2\x80\xA8", {1, 2, 3}},
        // Trimming happens before the "v" is removed, and only once.
        VersionCase{" v1.2.3 ", {1, 2, 3}}, VersionCase{"v 1.2.3", {0, 2, 3}},
        VersionCase{"1.2", {1, 2, 0}}, VersionCase{"1", {1, 0, 0}}, VersionCase{"", {0, 0, 0}},
        VersionCase{"abc", {0, 0, 0}}, VersionCase{"1.2.3-beta.4", {1, 2, 3}},
        VersionCase{"0.3.0-rc", {0, 3, 0}}, VersionCase{"1-2-3", {1, 2, 3}}, VersionCase{"1.2.x", {1, 2, 0}},
        VersionCase{"1..3", {1, 0, 3}}, VersionCase{"-1.2", {0, 1, 2}}, VersionCase{"+1.+2.+3", {1, 2, 3}},
        VersionCase{"++1.2.3", {0, 2, 3}}, VersionCase{"+.2.3", {0, 2, 3}}, VersionCase{"1.2.3rc", {1, 2, 0}},
        VersionCase{"1.2.3.4.5", {1, 2, 3}}, VersionCase{"007.010.000", {7, 10, 0}},
        VersionCase{"4294967295.0.1", {4294967295u, 0, 1}}, VersionCase{"4294967296.2.3", {0, 2, 3}},
        VersionCase{"1.99999999999999999999.3", {1, 0, 3}},
        // Only ASCII digits count: a full-width digit is a letter here.
        VersionCase{"1.\xEF\xBC\x92.3", {1, 0, 3}}, VersionCase{"1.2 .3", {1, 0, 3}}));

// candidate is compared with the running version 0.3.0, and newer is the expected answer.
struct NewerCase {
    std::string candidate;
    bool newer;
};

void PrintTo(const NewerCase& c, std::ostream* os) { *os << testing::printable(c.candidate); }

class NewerThanRunningTest : public ::testing::TestWithParam<NewerCase> {};

TEST_P(NewerThanRunningTest, OnlyAStrictlyGreaterVersionIsNewer) {
    EXPECT_EQ(is_newer_than_running(GetParam().candidate), GetParam().newer) << GetParam().candidate;
}

// A suffix that reads as 0 can pull a candidate down to the running version: "0.3.1rc" reads as
// 0.3.0 and so is not newer. Pieces compare as numbers, not text, which is why 0.10.0 beats 0.3.0.
INSTANTIATE_TEST_SUITE_P(
    AgainstTheRunningVersion, NewerThanRunningTest,
    ::testing::Values(NewerCase{"0.3.1", true}, NewerCase{"0.4", true}, NewerCase{"1.0.0", true},
                      NewerCase{"0.3.0", false}, NewerCase{"0.2.9", false}, NewerCase{"v0.3", false},
                      NewerCase{"0.3.0-hotfix", false}, NewerCase{"0.3.1rc", false}, NewerCase{"", false},
                      // Later pieces never outweigh earlier ones.
                      NewerCase{"0.2.99999", false}, NewerCase{"0.10.0", true}));

// The line every case above, and every stale-or-newer case in the staged-update tests, is judged
// against.
TEST(ReleaseVersionTest, RunningVersionIsTheApplicationVersion) { EXPECT_EQ(running_version(), "0.3.0"); }

}  // namespace
}  // namespace tomiza::updater
