/*
 * Tests the UTF-8 helpers. `read_utf8_sequence` is expected to tell apart bytes with no valid
 * sequence shape (empty result) from sequences that decode but that Unicode forbids (`well_formed`
 * false). `decode_utf8` accepts only fully well-formed text, and both trim overloads remove white
 * space at the ends while leaving look-alikes and broken bytes. `escaped` keeps case output
 * readable when bytes are not printable.
 */
#include "base/unicode_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace {

using tomiza::text::Utf8Sequence;

// Bytes outside printable ASCII as \xNN, so that case names and failures stay readable.
std::string escaped(std::string_view bytes) {
    std::string out;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            out += c;
        } else {
            // Room for the four characters of `\xNN` and the terminating NUL.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            out += hex;
        }
    }
    return out;
}

struct SequenceCase {
    const char* label;
    std::string bytes;
    std::optional<Utf8Sequence> expected;
};

class ReadUtf8Sequence : public testing::TestWithParam<SequenceCase> {};

TEST_P(ReadUtf8Sequence, ReadsTheShapeAndJudgesTheValue) {
    const auto& [label, bytes, expected] = GetParam();
    // Only the sequence at offset 0 is read, so in `ascii_then_more` the cut-off byte after `A`
    // does not matter.
    const auto read = tomiza::text::read_utf8_sequence(bytes, 0);
    ASSERT_EQ(read.has_value(), expected.has_value()) << escaped(bytes);
    // For an expected empty result the presence check above is the whole test.
    if (!expected) return;
    EXPECT_EQ(read->code_point, expected->code_point);
    EXPECT_EQ(read->length, expected->length);
    EXPECT_EQ(read->well_formed, expected->well_formed);
}

// Worked example: `C5 9F` gives `(0x05 << 6) | 0x1F = 0x15F`; the overlong `C0 A0` still decodes
// to `0x20` but is marked not well formed.
INSTANTIATE_TEST_SUITE_P(
    Sequences, ReadUtf8Sequence,
    testing::Values(
        SequenceCase{"ascii_then_more", "A\xC3", Utf8Sequence{U'A', 1, true}},
        SequenceCase{"two_bytes", "\xC5\x9F", Utf8Sequence{0x15F, 2, true}},
        SequenceCase{"three_bytes", "\xE3\x80\x80", Utf8Sequence{0x3000, 3, true}},
        SequenceCase{"four_bytes", "\xF0\x9F\x8E\xAE", Utf8Sequence{0x1F3AE, 4, true}},
        SequenceCase{"largest_value", "\xF4\x8F\xBF\xBF", Utf8Sequence{0x10FFFF, 4, true}},
        // Right shape, but Unicode forbids them: the caller decides what they count as.
        SequenceCase{"overlong_blank", "\xC0\xA0", Utf8Sequence{0x20, 2, false}},
        SequenceCase{"overlong_three", "\xE0\x80\xA0", Utf8Sequence{0x20, 3, false}},
        SequenceCase{"overlong_four", "\xF0\x80\x80\xA0", Utf8Sequence{0x20, 4, false}},
        SequenceCase{"surrogate", "\xED\xA0\x80", Utf8Sequence{0xD800, 3, false}},
        SequenceCase{"above_range", "\xF4\x90\x80\x80", Utf8Sequence{0x110000, 4, false}},
        // No sequence at all.
        SequenceCase{"stray_continuation", "\x80" "A", std::nullopt},
        SequenceCase{"five_byte_lead", "\xF8\x88\x80\x80\x80", std::nullopt},
        SequenceCase{"lone_ff", "\xFF", std::nullopt},
        SequenceCase{"cut_short", "\xE2\x80", std::nullopt},
        SequenceCase{"continuation_missing", "\xC3" "A", std::nullopt}),
    [](const auto& p) { return std::string(p.param.label); });

TEST(DecodeUtf8, AnswersCodePointsOnlyForWellFormedText) {
    // Mixed lengths decode in order, one code point per sequence.
    EXPECT_EQ(tomiza::text::decode_utf8("a\xC4\xB1\xE2\x80\xA8\xF0\x9F\x8E\xAE"),
              std::u32string({U'a', 0x131, 0x2028, 0x1F3AE}));
    // Empty text is well formed and gives an empty string, not an empty optional.
    EXPECT_EQ(tomiza::text::decode_utf8(""), std::u32string());
    EXPECT_EQ(tomiza::text::decode_utf8("a\xC0\xA0"), std::nullopt);
    // `ED BF BF` decodes to `0xDFFF`, a surrogate, so the whole text is refused; the overlong case
    // above and the cut-short one below are refused the same way.
    EXPECT_EQ(tomiza::text::decode_utf8("a\xED\xBF\xBF"), std::nullopt);
    EXPECT_EQ(tomiza::text::decode_utf8("ab\xE2\x80"), std::nullopt);
}

struct TrimCase {
    const char* label;
    std::string text;
    std::string trimmed;
};

class TrimUtf8 : public testing::TestWithParam<TrimCase> {};

TEST_P(TrimUtf8, TrimsWhiteSpaceAtBothEndsOnly) {
    // Both sides go through `escaped`, so a failure prints broken bytes as `\xNN` rather than raw.
    EXPECT_EQ(escaped(tomiza::text::trim_unicode_white_space(GetParam().text)), escaped(GetParam().trimmed));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TrimUtf8,
    testing::Values(
        TrimCase{"ascii", " \t\n\v\f\rx y\r\n ", "x y"},
        TrimCase{"beyond_ascii", "\xC2\x85\xC2\xA0\xE1\x9A\x80x\xE2\x80\xAF\xE2\x81\x9F\xE3\x80\x80", "x"},
        TrimCase{"only_white_space", " \xE2\x80\x83 ", ""},
        TrimCase{"empty", "", ""},
        // Look blank but are not white space.
        TrimCase{"zero_width", "\xE2\x80\x8Bx\xEF\xBB\xBF", "\xE2\x80\x8Bx\xEF\xBB\xBF"},
        TrimCase{"mongolian_separator", "\xE1\xA0\x8Ex", "\xE1\xA0\x8Ex"},
        // Broken bytes end trimming on their side and stay.
        TrimCase{"broken_lead", " \xFF x ", "\xFF x"},
        TrimCase{"cut_short_at_end", " x\xE2\x80 ", "x\xE2\x80"},
        TrimCase{"stray_continuation_at_end", "x \x80 ", "x \x80"},
        // Overlong forms count by their value.
        TrimCase{"overlong_blank", "\xC0\xA0x\xE0\x80\xA0", "x"}),
    [](const auto& p) { return std::string(p.param.label); });

TEST(TrimCodePoints, TrimsEveryWhiteSpaceCharacterAndNothingElse) {
    // The 25 listed code points must each count as white space, and the look-alikes below,
    // including two C0 controls, must not.
    const std::u32string white_space = U"\t\n\v\f\r \x85\xA0\u1680\u2000\u2001\u2002\u2003\u2004\u2005"
                                       U"\u2006\u2007\u2008\u2009\u200A\u2028\u2029\u202F\u205F\u3000";
    for (const char32_t c : white_space) EXPECT_TRUE(tomiza::text::is_unicode_white_space(c)) << std::hex << static_cast<std::uint32_t>(c);
    const std::u32string look_alike = U"\u180E\u200B\u200C\u2060\uFEFF\u3164\x08\x1C";
    for (const char32_t c : look_alike) EXPECT_FALSE(tomiza::text::is_unicode_white_space(c)) << std::hex << static_cast<std::uint32_t>(c);

    EXPECT_EQ(tomiza::text::trim_unicode_white_space(white_space + U"a b" + white_space), U"a b");
    // A string made only of look-alikes comes back whole, and one made only of white space comes
    // back empty.
    EXPECT_EQ(tomiza::text::trim_unicode_white_space(look_alike), look_alike);
    EXPECT_EQ(tomiza::text::trim_unicode_white_space(white_space), U"");
}

}  // namespace
