/*
 * Runs map_ptt_key over table-driven cases. Digits and letters of either case map to their
 * upper-case ASCII codes, and named keys accept several spellings in any case. Unicode white space
 * around a name is trimmed, and names are fully upper-cased before lookup. Anything left unmatched
 * gives 86, the code of 'V'.
 */
#include "ptt/ptt_key_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct KeyCase {
    std::string name;
    std::uint32_t code;
};

// Lets gtest print a failing case as its name and code instead of raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << '"' << c.name << "\" -> " << c.code; }

class MapPttKey : public testing::TestWithParam<KeyCase> {};

TEST_P(MapPttKey, MapsNameToVirtualKeyCode) {
    EXPECT_EQ(tomiza::ptt::map_ptt_key(GetParam().name), GetParam().code);
}

// Builds 62 cases: the ten digits map to 48 to 57, and each letter in both cases maps to its
// capital's ASCII code, for example "q" to 81.
std::vector<KeyCase> digit_and_letter_cases() {
    std::vector<KeyCase> cases;
    for (char c = '0'; c <= '9'; ++c) cases.push_back({std::string(1, c), static_cast<std::uint32_t>(c)});
    for (char c = 'A'; c <= 'Z'; ++c) {
        cases.push_back({std::string(1, c), static_cast<std::uint32_t>(c)});
        cases.push_back({std::string(1, static_cast<char>(c - 'A' + 'a')), static_cast<std::uint32_t>(c)});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(DigitsAndLetters, MapPttKey, testing::ValuesIn(digit_and_letter_cases()));

// F1 to F8 map to 112 to 119, one apart. F9 and later are not in the table, so they fall back to
// V.
INSTANTIATE_TEST_SUITE_P(NamedKeys, MapPttKey,
                         testing::Values(KeyCase{"F1", 112}, KeyCase{"f1", 112}, KeyCase{"F2", 113},
                                         KeyCase{"F3", 114}, KeyCase{"F4", 115}, KeyCase{"F5", 116},
                                         KeyCase{"F6", 117}, KeyCase{"F7", 118}, KeyCase{"F8", 119},
                                         KeyCase{"Alt", 18}, KeyCase{"menu", 18}, KeyCase{"RAlt", 165},
                                         KeyCase{"RightAlt", 165}, KeyCase{"Ctrl", 17},
                                         KeyCase{"CONTROL", 17}, KeyCase{"space", 32},
                                         KeyCase{"Tilde", 192}, KeyCase{"BackQuote", 192},
                                         KeyCase{"Mouse4", 5}, KeyCase{"XButton1", 5},
                                         KeyCase{"Mouse5", 6}, KeyCase{"xbutton2", 6},
                                         KeyCase{"CapsLock", 20}));

// Trimming is by Unicode white space, not only ASCII blanks; characters that merely look blank
// stay part of the name.
INSTANTIATE_TEST_SUITE_P(Trimming, MapPttKey,
                         testing::Values(KeyCase{" Mouse4 ", 5}, KeyCase{"\t\nCapsLock\r\n", 20},
                                         KeyCase{"\u00A0Mouse5\u3000", 6}, KeyCase{"\u2003f2\u2029", 113},
                                         KeyCase{"\u0085Alt\u202F", 18}, KeyCase{"Mouse 4", 86},
                                         KeyCase{"\u200BV", 86}, KeyCase{"   ", 86}));

// Full upper-casing: one character may become several, and letters outside ASCII whose capital
// form is ASCII reach the table; every other letter keeps the name unmatched.
INSTANTIATE_TEST_SUITE_P(UnicodeUpperCase, MapPttKey,
                         testing::Values(KeyCase{"ı", 73}, KeyCase{"ſpace", 32}, KeyCase{"ß", 86},
                                         KeyCase{"\uFB05", 86}, KeyCase{"İ", 86},
                                         KeyCase{"\u212A", 86}, KeyCase{"\uFF21", 86},
                                         KeyCase{"capſlock", 20}));

// "\xFF" and "\xC3" are single bytes that are not valid UTF-8 on their own. The two-argument
// std::string keeps the embedded NUL, so the name is "A" plus NUL and does not match "A".
INSTANTIATE_TEST_SUITE_P(FallBackToV, MapPttKey,
                         testing::Values(KeyCase{"", 86}, KeyCase{"F9", 86}, KeyCase{"F12", 86},
                                         KeyCase{"Shift", 86}, KeyCase{"AB", 86}, KeyCase{"F0", 86},
                                         KeyCase{"Mouse3", 86}, KeyCase{"\xFF", 86},
                                         KeyCase{"\xC3", 86}, KeyCase{std::string("A\0", 2), 86}));

}  // namespace
