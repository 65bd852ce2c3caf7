/*
 * Turns release text into three 32-bit numbers so versions can be compared. Whitespace and leading
 * v's are dropped, up to three pieces split at '.' or '-' are read, and any unreadable piece
 * counts as 0.
 */
#include "updater/release_version.h"

#include "base/unicode_text.h"

#include <array>
#include <limits>

namespace tomiza::updater {
namespace {

// An optional single "+", then one or more ASCII digits, fitting in 32 bits; anything else is 0.
std::uint32_t parse_piece(std::string_view piece) {
    if (piece.starts_with('+')) piece.remove_prefix(1);
    if (piece.empty()) return 0;
    std::uint64_t value = 0;
    for (const char c : piece) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        // The check runs after each digit, so value stays below 2^36 and the 64-bit arithmetic
        // cannot wrap; "4294967296" gives 0.
        if (value > std::numeric_limits<std::uint32_t>::max()) return 0;
    }
    return static_cast<std::uint32_t>(value);
}

}  // namespace

std::string_view running_version() { return TOMIZA_RUNNING_VERSION; }

ReleaseVersion parse_version(std::string_view text) {
    text = tomiza::text::trim_unicode_white_space(text);
    while (text.starts_with('v') || text.starts_with('V')) text.remove_prefix(1);

    std::array<std::uint32_t, 3> numbers{};
    std::size_t index = 0;
    std::size_t piece_start = 0;
    // "v1.2.3-beta" gives 1, 2, 3, and the loop stops before reaching "beta"; "1.2" leaves the
    // third number at 0.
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
