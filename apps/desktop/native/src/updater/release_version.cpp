#include "updater/release_version.h"

#include <array>
#include <limits>
#include <optional>

namespace tomiza::updater {
namespace {

struct DecodedChar {
    char32_t code;
    std::size_t length;
};

// Decodes the character starting at `pos`; nullopt for a broken sequence, which ends trimming.
std::optional<DecodedChar> decode_at(std::string_view text, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t length = 0;
    char32_t code = 0;
    if (lead < 0x80) return DecodedChar{lead, 1};
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return std::nullopt;
    }
    if (pos + length > text.size()) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        code = (code << 6) | (next & 0x3Fu);
    }
    return DecodedChar{code, length};
}

// The characters with the Unicode White_Space property.
bool is_unicode_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

std::string_view trim_leading(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto decoded = decode_at(text, pos);
        if (!decoded || !is_unicode_white_space(decoded->code)) break;
        pos += decoded->length;
    }
    return text.substr(pos);
}

std::string_view trim_trailing(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0) {
        // Step back over continuation bytes to the start of the last character.
        std::size_t start = end - 1;
        while (start > 0 && end - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
        const auto decoded = decode_at(text, start);
        if (!decoded || start + decoded->length != end || !is_unicode_white_space(decoded->code)) break;
        end = start;
    }
    return text.substr(0, end);
}

// An optional single "+", then one or more ASCII digits, fitting in 32 bits; anything else is 0.
std::uint32_t parse_piece(std::string_view piece) {
    if (piece.starts_with('+')) piece.remove_prefix(1);
    if (piece.empty()) return 0;
    std::uint64_t value = 0;
    for (const char c : piece) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > std::numeric_limits<std::uint32_t>::max()) return 0;
    }
    return static_cast<std::uint32_t>(value);
}

}  // namespace

std::string_view running_version() { return TOMIZA_RUNNING_VERSION; }

ReleaseVersion parse_version(std::string_view text) {
    text = trim_trailing(trim_leading(text));
    while (text.starts_with('v') || text.starts_with('V')) text.remove_prefix(1);

    std::array<std::uint32_t, 3> numbers{};
    std::size_t index = 0;
    std::size_t piece_start = 0;
    for (std::size_t pos = 0; pos <= text.size() && index < numbers.size(); ++pos) {
        if (pos == text.size() || text[pos] == '.' || text[pos] == '-') {
            numbers[index++] = parse_piece(text.substr(piece_start, pos - piece_start));
            piece_start = pos + 1;
        }
    }
    return {numbers[0], numbers[1], numbers[2]};
}

bool is_newer_than_running(std::string_view candidate) {
    return parse_version(candidate) > parse_version(running_version());
}

}  // namespace tomiza::updater
