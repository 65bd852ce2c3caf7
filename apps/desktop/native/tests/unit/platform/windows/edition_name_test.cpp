/*
 * Drives edition_name through a table of optional product and build texts. Per the cases, every
 * "Windows 10 " in the product turns into "Windows 11 " when the build, with an optional leading
 * plus, is entirely decimal digits, fits in 32 bits, and is at least 22000. Anything else,
 * including no build, leaves the product unchanged.
 */
#include "platform/windows/edition_name.h"

#include <gtest/gtest.h>

namespace tomiza::platform::windows {
namespace {

struct EditionCase {
    const char* name;
    std::optional<std::string> product;
    std::optional<std::string> build;
    std::string expected;
};

class EditionName : public testing::TestWithParam<EditionCase> {};

TEST_P(EditionName, RenamesTenToElevenFromBuild22000) {
    EXPECT_EQ(edition_name(GetParam().product, GetParam().build), GetParam().expected);
}

// 4294967295 is the largest 32-bit unsigned value and still counts, while one more overflows and
// renames nothing. "Windows 10" without a following blank is not replaced. A missing product
// yields "windows", and an empty one stays empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditionName,
    testing::Values(EditionCase{"at_22000", "Windows 10 Pro", "22000", "Windows 11 Pro"},
                    EditionCase{"before_22000", "Windows 10 Pro", "21999", "Windows 10 Pro"},
                    EditionCase{"plus_sign", "Windows 10 Home", "+22621", "Windows 11 Home"},
                    EditionCase{"every_occurrence", "Windows 10 Pro (Windows 10 N)", "26100",
                                "Windows 11 Pro (Windows 11 N)"},
                    EditionCase{"needs_the_blank", "Windows 10", "22631", "Windows 10"},
                    EditionCase{"not_a_number", "Windows 10 Pro", "22000a", "Windows 10 Pro"},
                    EditionCase{"lone_plus", "Windows 10 Pro", "+", "Windows 10 Pro"},
                    EditionCase{"blank_in_number", "Windows 10 Pro", " 22000", "Windows 10 Pro"},
                    EditionCase{"overflows", "Windows 10 Pro", "4294967296", "Windows 10 Pro"},
                    EditionCase{"largest", "Windows 10 Pro", "4294967295", "Windows 11 Pro"},
                    EditionCase{"no_build", "Windows 10 Pro", std::nullopt, "Windows 10 Pro"},
                    EditionCase{"no_product", std::nullopt, "22631", "windows"},
                    EditionCase{"empty_product", "", "22631", ""}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

}  // namespace
}  // namespace tomiza::platform::windows
