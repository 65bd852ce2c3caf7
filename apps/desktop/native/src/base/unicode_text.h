#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Reading UTF-8 and trimming by the Unicode definition of white space, for the few places that
// take names and versions as text from outside. Each caller keeps its own rule for bytes that are
// not well-formed UTF-8; these pieces only tell it what it is looking at.
namespace tomiza::text {

struct Utf8Sequence {
    char32_t code_point = 0;
    std::size_t length = 0;
    // False for a sequence of the right shape that Unicode still forbids: an overlong form, an
    // encoded surrogate or a value above U+10FFFF.
    bool well_formed = false;
};

// Reads the sequence that starts at byte `at` (which must lie inside the text): a lead byte and as
// many continuation bytes as it announces. nullopt when the bytes there do not have that shape: a
// stray continuation byte, a lead byte of five or more, a sequence cut short.
std::optional<Utf8Sequence> read_utf8_sequence(std::string_view text, std::size_t at);

// The code points of the text; nullopt when any part of it is not well-formed UTF-8.
std::optional<std::u32string> decode_utf8(std::string_view text);

// The Unicode White_Space property.
bool is_unicode_white_space(char32_t code_point);

// The code points without the white space at both ends.
std::u32string_view trim_unicode_white_space(std::u32string_view text);

// The UTF-8 text without the white space at both ends. A sequence counts by its value whenever it
// has the right shape, overlong forms included; trimming stops at bytes that are no sequence, so
// they and everything beyond them stay.
std::string_view trim_unicode_white_space(std::string_view text);

}  // namespace tomiza::text
