/*
 * Decodes UTF-8 one sequence at a time and trims Unicode white space. read_utf8_sequence is the
 * only decoder. It returns nullopt for a shape error and sets well_formed to false for a forbidden
 * value. decode_utf8 rejects both kinds, while the string trim accepts any sequence of the right
 * shape. The string trim walks forward from the start and backward from the end by whole
 * sequences.
 */
#include "base/unicode_text.h"

namespace tomiza::text {
namespace {

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The smallest value that needs a sequence of each length; anything below is an overlong form.
constexpr char32_t smallest_for_length[5] = {0, 0, 0x80, 0x800, 0x10000};

}  // namespace

std::optional<Utf8Sequence> read_utf8_sequence(std::string_view text, std::size_t at) {
    // The lead byte is read without a bounds check, so at must be below text.size().
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return Utf8Sequence{lead, 1, true};
    std::size_t length = 0;
    char32_t code_point = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code_point = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code_point = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code_point = lead & 0x07u;
    } else {
        return std::nullopt;
    }
    // A sequence that runs past the end of the text is cut short and has no valid shape.
    if (at + length > text.size()) return std::nullopt;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if (!is_continuation(next)) return std::nullopt;
        // Each continuation byte adds six bits. For example, E2 82 AC gives 0x2, then 0x82, then
        // 0x20AC.
        code_point = (code_point << 6) | (next & 0x3Fu);
    }
    // An overlong form such as C0 80 decodes to 0, which is below the 0x80 a two-byte sequence
    // needs, so it is not well-formed.
    const bool well_formed = code_point >= smallest_for_length[length] && code_point <= 0x10FFFF &&
                             !(code_point >= 0xD800 && code_point <= 0xDFFF);
    return Utf8Sequence{code_point, length, well_formed};
}

std::optional<std::u32string> decode_utf8(std::string_view text) {
    std::u32string out;
    // A text never has more code points than bytes, so one reservation is enough.
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto sequence = read_utf8_sequence(text, at);
        if (!sequence || !sequence->well_formed) return std::nullopt;
        out.push_back(sequence->code_point);
        at += sequence->length;
    }
    return out;
}

bool is_unicode_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

// Trims by code point, with no decoding needed.
std::u32string_view trim_unicode_white_space(std::u32string_view text) {
    while (!text.empty() && is_unicode_white_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_unicode_white_space(text.back())) text.remove_suffix(1);
    return text;
}

std::string_view trim_unicode_white_space(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        const auto sequence = read_utf8_sequence(text, begin);
        if (!sequence || !is_unicode_white_space(sequence->code_point)) break;
        begin += sequence->length;
    }
    std::size_t end = text.size();
    while (end > begin) {
        // Step back over continuation bytes to where the last character can start.
        std::size_t start = end - 1;
        while (start > begin && end - start < 4 && is_continuation(static_cast<unsigned char>(text[start]))) --start;
        // start stops at most four bytes before end. If it still sits on a continuation byte, or
        // the sequence found there does not end exactly at end, the trailing bytes are not a
        // sequence and trimming stops.
        const auto sequence = read_utf8_sequence(text, start);
        if (!sequence || start + sequence->length != end || !is_unicode_white_space(sequence->code_point)) break;
        end = start;
    }
    return text.substr(begin, end - begin);
}

}  // namespace tomiza::text
