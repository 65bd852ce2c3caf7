#include "integration/deep_link.h"

#include <gtest/gtest.h>

#include <vector>

namespace tomiza::host {
namespace {

struct LinkCase {
    const char* name;
    std::vector<std::string> command_line;
    std::optional<std::string> link;
};

class LaunchDeepLink : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LaunchDeepLink, IsTheFirstArgumentWithTheScheme) {
    EXPECT_EQ(get_launch_deep_link(GetParam().command_line), GetParam().link);
}

// A stray 0xff byte, an encoded surrogate, an overlong form and a cut-off sequence all count as
// invalid UTF-8. Such an argument is skipped and the scan goes on, so a valid link after it is
// still found. The bare prefix counts as a link, while a leading blank, a capital letter or a
// missing slash does not.
INSTANTIATE_TEST_SUITE_P(
    Arguments, LaunchDeepLink,
    ::testing::Values(
        LinkCase{"only_the_program", {"/opt/tomiza/tomiza"}, std::nullopt},
        LinkCase{"empty_command_line", {}, std::nullopt},
        LinkCase{"the_link", {"tomiza", "tomiza://invite/Ab12"}, "tomiza://invite/Ab12"},
        LinkCase{"program_itself_is_skipped", {"tomiza://friend/x", "--flag"}, std::nullopt},
        LinkCase{"later_argument_after_others", {"tomiza", "--minimized", "x", "tomiza://add/kuzey"}, "tomiza://add/kuzey"},
        LinkCase{"first_of_two_links", {"tomiza", "tomiza://friend/a", "tomiza://friend/b"}, "tomiza://friend/a"},
        LinkCase{"capital_scheme_is_not_the_link", {"tomiza", "TOMIZA://invite/x"}, std::nullopt},
        LinkCase{"capital_then_real", {"tomiza", "Tomiza://invite/x", "tomiza://invite/y"}, "tomiza://invite/y"},
        LinkCase{"exactly_the_prefix", {"tomiza", "tomiza://"}, "tomiza://"},
        LinkCase{"one_byte_short", {"tomiza", "tomiza:/"}, std::nullopt},
        LinkCase{"leading_blank", {"tomiza", " tomiza://invite/x"}, std::nullopt},
        LinkCase{"kept_unchanged", {"tomiza", "tomiza://friend/%C3%BC ü "}, "tomiza://friend/%C3%BC ü "},
        LinkCase{"invalid_utf8_is_never_the_link", {"tomiza", "tomiza://invite/\xff", "tomiza://invite/ok"}, "tomiza://invite/ok"},
        LinkCase{"encoded_surrogate_is_invalid", {"tomiza", "tomiza://x\xed\xa0\x80"}, std::nullopt},
        LinkCase{"overlong_form_is_invalid", {"tomiza", "tomiza://x\xc0\xaf"}, std::nullopt},
        LinkCase{"truncated_sequence_is_invalid", {"tomiza", "tomiza://x\xe2\x82"}, std::nullopt}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

}  // namespace
}  // namespace tomiza::host
