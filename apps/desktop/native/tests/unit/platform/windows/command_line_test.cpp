/*
 * Pins the exact text that quote_argument and build_command_line produce. An argument stays bare
 * unless it is empty or holds a blank, tab, line break or quote. Once quoted, every quote is
 * escaped, and backslashes before a quote or before the closing quote are doubled. Backslashes
 * anywhere else are left alone.
 */
#include "platform/windows/command_line.h"

#include <gtest/gtest.h>

namespace tomiza::platform::windows {
namespace {

struct QuoteCase {
    const char* name;
    std::string argument;
    std::string quoted;
};

class QuoteArgument : public testing::TestWithParam<QuoteCase> {};

TEST_P(QuoteArgument, QuotesOnlyWhatTheSplitterWouldChange) {
    EXPECT_EQ(quote_argument(GetParam().argument), GetParam().quoted);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QuoteArgument,
    testing::Values(
        QuoteCase{"plain", "add", "add"},
        QuoteCase{"registry_key_backslashes_bare", "HKCU\\Software\\Classes\\tomiza", "HKCU\\Software\\Classes\\tomiza"},
        QuoteCase{"empty", "", "\"\""},
        QuoteCase{"blank", "URL Protocol", "\"URL Protocol\""},
        QuoteCase{"tab", "a\tb", "\"a\tb\""},
        QuoteCase{"line_break", "a\nb", "\"a\nb\""},
        QuoteCase{"quote", "say \"hi\"", "\"say \\\"hi\\\"\""},
        QuoteCase{"quoted_path", "\"C:\\Apps\\App.exe\"", "\"\\\"C:\\Apps\\App.exe\\\"\""},
        QuoteCase{"backslashes_before_quote_doubled", "a\\\\\"b", "\"a\\\\\\\\\\\"b\""},
        QuoteCase{"trailing_backslash_in_quotes", "C:\\My Dir\\", "\"C:\\My Dir\\\\\""},
        QuoteCase{"trailing_backslash_bare", "C:\\Dir\\", "C:\\Dir\\"},
        QuoteCase{"open_command", "\"C:\\Program Files\\Tomiza\\tomiza.exe\" \"%1\"",
                  "\"\\\"C:\\Program Files\\Tomiza\\tomiza.exe\\\" \\\"%1\\\"\""}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

TEST(BuildCommandLine, ProgramWithBlanksIsQuotedWithoutEscapes) {
    // A program name with blanks is only wrapped in quotes, and an empty argument becomes "".
    EXPECT_EQ(build_command_line("C:\\Program Files\\x.exe", {"-show"}), "\"C:\\Program Files\\x.exe\" -show");
    EXPECT_EQ(build_command_line("reg", {"query", "", "a b"}), "reg query \"\" \"a b\"");
    // With no arguments the line is the program name alone, with no trailing blank.
    EXPECT_EQ(build_command_line("ie4uinit.exe", {}), "ie4uinit.exe");
}

}  // namespace
}  // namespace tomiza::platform::windows
