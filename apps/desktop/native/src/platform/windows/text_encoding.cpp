/*
 * Converts between UTF-8 and UTF-16 by hand, one code point at a time. Decoding checks each lead
 * byte against a per-lead table of allowed second bytes, and any invalid input becomes U+FFFD.
 * Encoding turns surrogate pairs back into four-byte UTF-8. A single shared routine handles
 * unpaired surrogates in one of two ways: it replaces them, or it keeps their own three-byte form.
 * The pairing rule that routine applies is also the rule checked by is_valid_utf16.
 */
#include "platform/windows/text_encoding.h"

#include <cstdint>

namespace tomiza::platform::windows {
namespace {

constexpr char32_t replacement_character = 0xFFFD;

bool is_high_surrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Worked example: U+1F600 leaves an offset of 0xF600, whose upper ten bits give 0xD83D and lower
// ten bits give 0xDE00.
void append_utf16(std::u16string& out, char32_t code_point) {
    if (code_point < 0x10000) {
        out.push_back(static_cast<char16_t>(code_point));
        return;
    }
    const char32_t offset = code_point - 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (offset >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
}

// A lone surrogate value passed in takes the three-byte branch. For example, 0xD800 becomes ED A0
// 80, which is the form utf16_to_wtf8 keeps.
void append_utf8(std::string& out, char32_t code_point) {
    if (code_point < 0x80) {
        out.push_back(static_cast<char>(code_point));
    } else if (code_point < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code_point >> 6)));
        out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
    } else if (code_point < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code_point >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code_point >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code_point >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
    }
}

// The valid range of the second byte depends on the lead byte (this is what rules out overlong
// forms, surrogates and values above U+10FFFF); later continuation bytes are always 80..BF.
struct LeadByte {
    int length;
    unsigned char second_min;
    unsigned char second_max;
    char32_t initial_bits;
};

// Length 0 marks a byte that never starts a valid sequence: 80..BF, C0, C1 and F5..FF. For
// example, E0 needs a second byte of A0..BF, because E0 80..9F would spell a value below U+0800.
LeadByte classify_lead(unsigned char byte) {
    if (byte >= 0xC2 && byte <= 0xDF) return {2, 0x80, 0xBF, static_cast<char32_t>(byte & 0x1F)};
    if (byte == 0xE0) return {3, 0xA0, 0xBF, 0};
    if (byte == 0xED) return {3, 0x80, 0x9F, 0xD};
    if (byte >= 0xE1 && byte <= 0xEF) return {3, 0x80, 0xBF, static_cast<char32_t>(byte & 0x0F)};
    if (byte == 0xF0) return {4, 0x90, 0xBF, 0};
    if (byte >= 0xF1 && byte <= 0xF3) return {4, 0x80, 0xBF, static_cast<char32_t>(byte & 0x07)};
    if (byte == 0xF4) return {4, 0x80, 0x8F, 4};
    return {0, 0, 0, 0};
}

}  // namespace

std::u16string utf8_to_utf16(std::string_view text) {
    std::u16string out;
    // Every sequence of n bytes yields at most n UTF-16 units, so the input length is an upper
    // bound for the output.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        const LeadByte info = classify_lead(lead);
        // A stray continuation byte or a byte that cannot lead a sequence consumes just itself.
        if (info.length == 0) {
            append_utf16(out, replacement_character);
            ++i;
            continue;
        }
        char32_t code_point = info.initial_bits;
        std::size_t consumed = 1;
        bool complete = true;
        for (int k = 1; k < info.length; ++k) {
            // A sequence cut off by the end of the input yields a single U+FFFD for the bytes it
            // had.
            if (i + consumed >= text.size()) {
                complete = false;
                break;
            }
            const auto byte = static_cast<unsigned char>(text[i + consumed]);
            const bool in_range = k == 1 ? (byte >= info.second_min && byte <= info.second_max)
                                         : is_continuation(byte);
            if (!in_range) {
                complete = false;
                break;
            }
            // Worked example: E2 82 AC starts with 2, becomes 0x82, then 0x20AC.
            code_point = (code_point << 6) | (byte & 0x3F);
            ++consumed;
        }
        append_utf16(out, complete ? code_point : replacement_character);
        // After a failure, `consumed` covers only the bytes that were valid so far. The offending
        // byte is then read again as the next lead. For example, E2 82 41 gives U+FFFD followed by
        // 'A'.
        i += consumed;
    }
    return out;
}

namespace {

// Worked example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
std::string utf16_to_8(std::u16string_view text, bool keep_unpaired) {
    std::string out;
    // Every code unit produces at least one byte, so the input length is a lower bound for the
    // output.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (is_high_surrogate(unit) && i + 1 < text.size() && is_low_surrogate(text[i + 1])) {
            const char32_t code_point =
                0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            append_utf8(out, code_point);
            ++i;
        } else if (is_high_surrogate(unit) || is_low_surrogate(unit)) {
            append_utf8(out, keep_unpaired ? unit : replacement_character);
        } else {
            append_utf8(out, unit);
        }
    }
    return out;
}

}  // namespace

std::string utf16_to_utf8(std::u16string_view text) { return utf16_to_8(text, false); }

std::string utf16_to_wtf8(std::u16string_view text) { return utf16_to_8(text, true); }

// Empty text counts as valid.
bool is_valid_utf16(std::u16string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (is_high_surrogate(text[i])) {
            if (i + 1 >= text.size() || !is_low_surrogate(text[i + 1])) return false;
            ++i;
        } else if (is_low_surrogate(text[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace tomiza::platform::windows
