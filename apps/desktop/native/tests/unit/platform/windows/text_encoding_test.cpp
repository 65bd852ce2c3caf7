/*
 * Checks conversions between UTF-8, UTF-16 and WTF-8 against tables of cases. Malformed UTF-8
 * turns into U+FFFD replacements. Unpaired surrogates become U+FFFD in strict UTF-8 but are kept
 * as three-byte sequences in WTF-8, and is_valid_utf16 flags exactly the inputs that needed a
 * replacement. The last test links the two directions by round-tripping valid text.
 */
#include "platform/windows/text_encoding.h"

#include <gtest/gtest.h>

namespace tomiza::platform::windows {
namespace {

struct Utf8Case {
    const char* name;
    std::string utf8;
    std::u16string utf16;
};

class Utf8ToUtf16 : public testing::TestWithParam<Utf8Case> {};

// A sequence that starts correctly but is cut short, such as E2 82 at the end, gives one U+FFFD.
// Bytes that can never begin a valid sequence give one each, so the overlong C0 AF gives two.
TEST_P(Utf8ToUtf16, ConvertsOrReplacesEachBadSequenceOnce) {
    EXPECT_EQ(utf8_to_utf16(GetParam().utf8), GetParam().utf16);
}

// The embedded NUL case passes explicit lengths, so the NUL is part of the input and conversion
// must not stop at it.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8ToUtf16,
    testing::Values(
        Utf8Case{"empty", "", u""},
        Utf8Case{"turkish_letters", "Otomatik ba\xC5\x9Flatma \xC4\xB1", u"Otomatik ba\u015Flatma \u0131"},
        Utf8Case{"three_byte", "\xE2\x82\xAC", u"\u20AC"},
        Utf8Case{"four_byte_becomes_pair", "\xF0\x9F\x8E\xAE", u"\U0001F3AE"},
        Utf8Case{"stray_continuation", "a\x80" "b", u"a\uFFFDb"},
        Utf8Case{"overlong_slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
        Utf8Case{"encoded_surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        Utf8Case{"truncated_at_end", "x\xE2\x82", u"x\uFFFD"},
        Utf8Case{"truncated_before_ascii", "\xF0\x9F\x8E" "A", u"\uFFFDA"},
        Utf8Case{"above_unicode", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        Utf8Case{"embedded_nul_kept", std::string("a\0b", 3), std::u16string(u"a\0b", 3)}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

struct Utf16Case {
    const char* name;
    std::u16string utf16;
    std::string utf8;
    // True only when no surrogate had to be replaced.
    bool valid;
};

class Utf16ToUtf8 : public testing::TestWithParam<Utf16Case> {};

TEST_P(Utf16ToUtf8, ConvertsAndReplacesUnpairedSurrogates) {
    EXPECT_EQ(utf16_to_utf8(GetParam().utf16), GetParam().utf8);
    EXPECT_EQ(is_valid_utf16(GetParam().utf16), GetParam().valid);
}

// A lone high unit, a lone low unit, a high unit at the end and a low-then-high pair each give EF
// BF BD, the UTF-8 form of U+FFFD, once per unit.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf16ToUtf8,
    testing::Values(
        Utf16Case{"ascii_path", u"C:\\Apps\\App.exe", "C:\\Apps\\App.exe", true},
        Utf16Case{"bmp_letters", u"\u00DC\u011F\u0131", "\xC3\x9C\xC4\x9F\xC4\xB1", true},
        Utf16Case{"surrogate_pair", u"\U0001F3AE", "\xF0\x9F\x8E\xAE", true},
        Utf16Case{"lone_high", std::u16string{u'a', char16_t(0xD83C), u'b'}, "a\xEF\xBF\xBD" "b", false},
        Utf16Case{"lone_low", std::u16string{char16_t(0xDF2E)}, "\xEF\xBF\xBD", false},
        Utf16Case{"high_at_end", std::u16string{u'x', char16_t(0xD800)}, "x\xEF\xBF\xBD", false},
        Utf16Case{"reversed_pair", std::u16string{char16_t(0xDC00), char16_t(0xD800)},
                  "\xEF\xBF\xBD\xEF\xBF\xBD", false}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

TEST(TextEncoding, Wtf8KeepsUnpairedSurrogatesRecognisablyInvalid) {
    // WTF-8 writes the lone unit D800 as ED A0 80, a form strict UTF-8 forbids, so the damage
    // stays visible instead of becoming U+FFFD. A proper pair still gives the ordinary four-byte
    // sequence.
    EXPECT_EQ(utf16_to_wtf8(std::u16string{u'a', char16_t(0xD800), u'b'}), "a\xED\xA0\x80" "b");
    EXPECT_EQ(utf16_to_wtf8(std::u16string{char16_t(0xDFFF)}), "\xED\xBF\xBF");
    EXPECT_EQ(utf16_to_wtf8(u"\U0001F3AE x"), "\xF0\x9F\x8E\xAE x");
    // Reading it back as UTF-8 finds the damage.
    EXPECT_EQ(utf8_to_utf16("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");
}

TEST(TextEncoding, ValidTextSurvivesTheRoundTrip) {
    const std::string text = "tomiza://invite/\xC3\x87" "ay \xF0\x9F\x8E\xAE \"x\"";
    // The round trip holds only for valid text. The lone-surrogate inputs above would come back
    // changed.
    EXPECT_EQ(utf16_to_utf8(utf8_to_utf16(text)), text);
}

}  // namespace
}  // namespace tomiza::platform::windows
