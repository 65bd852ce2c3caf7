/*
 * Each case writes an os-release file, or leaves it out, in a FakeProc folder and checks that
 * os_release_pretty_name answers the PRETTY_NAME value or "linux". The cases cover unquoted
 * values, double quotes with backslash escapes, single quotes taken literally, a CRLF line ending,
 * a key that only ends in PRETTY_NAME, an empty value and a missing file.
 */
#include "platform/linux/proc_snapshot.h"

#include "fake_proc.h"

#include <gtest/gtest.h>

namespace {

struct OsReleaseCase {
    const char* label;
    const char* content;  // nullptr: no file at all
    const char* name;
};

class OsName : public testing::TestWithParam<OsReleaseCase> {};

TEST_P(OsName, ReadsPrettyNameOrFallsBackToLinux) {
    FakeProc dir;
    const auto file = dir.root() / "os-release";
    // The path is built even when nothing is written there, so the no_file case asks about a file
    // that does not exist.
    if (GetParam().content != nullptr) dir.write("os-release", GetParam().content);
    EXPECT_EQ(tomiza::platform::linux_proc::os_release_pretty_name(file), GetParam().name);
}

// The lambda turns each case's label into its test name.
INSTANTIATE_TEST_SUITE_P(
    Files, OsName,
    testing::Values(
        OsReleaseCase{"debian", "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n",
                      "Debian GNU/Linux 12 (bookworm)"},
        OsReleaseCase{"bare_value", "PRETTY_NAME=Arch\n", "Arch"},
        OsReleaseCase{"single_quotes_literal", "PRETTY_NAME='Dev \\ \"x\"'\n", "Dev \\ \"x\""},
        OsReleaseCase{"escapes_in_double_quotes", "PRETTY_NAME=\"Say \\\"hi\\\" \\$5\"\n", "Say \"hi\" $5"},
        OsReleaseCase{"similar_key_ignored", "X_PRETTY_NAME=\"no\"\nNAME=Fedora\n", "linux"},
        OsReleaseCase{"empty_value", "PRETTY_NAME=\"\"\n", "linux"},
        OsReleaseCase{"crlf_line_end", "PRETTY_NAME=\"Ubuntu 24.04 LTS\"\r\n", "Ubuntu 24.04 LTS"},
        OsReleaseCase{"no_file", nullptr, "linux"}),
    [](const auto& p) { return std::string(p.param.label); });

}  // namespace
