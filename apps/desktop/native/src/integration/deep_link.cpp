/*
 * Picks the invite link out of the launch arguments: the first argument after the program name
 * that begins with the link prefix and also passes a strict UTF-8 check.
 */
#include "integration/deep_link.h"

#include <cstdint>
#include <string_view>

namespace tomiza::host {
namespace {

constexpr std::string_view link_prefix = "tomiza://";

// Well-formed UTF-8: no stray continuation bytes, no overlong forms, no surrogates, nothing past U+10FFFF.
bool is_valid_utf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xc2 && lead <= 0xdf) {
            length = 2;
            code = lead & 0x1f;
        } else if (lead >= 0xe0 && lead <= 0xef) {
            length = 3;
            code = lead & 0x0f;
        } else if (lead >= 0xf0 && lead <= 0xf4) {
            length = 4;
            code = lead & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is rejected; for example, a lone 0xe2 as the
        // last byte.
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80) return false;
            code = (code << 6) | (next & 0x3f);
        }
        // Lead bytes 0xc0 and 0xc1 are refused earlier, so only 3- and 4-byte forms need the
        // overlong check; for example, 0xe0 0x80 0x80 decodes to 0, which is below 0x800, so it
        // fails.
        if ((length == 3 && (code < 0x800 || (code >= 0xd800 && code <= 0xdfff))) ||
            (length == 4 && (code < 0x10000 || code > 0x10ffff))) {
            return false;
        }
        i += length;
    }
    return true;
}

}  // namespace

std::optional<std::string> get_launch_deep_link(std::span<const std::string> command_line) {
    // Index 0 is the program's own name and is never taken as the link.
    for (std::size_t i = 1; i < command_line.size(); ++i) {
        const std::string& argument = command_line[i];
        if (argument.starts_with(link_prefix) && is_valid_utf8(argument)) return argument;
    }
    return std::nullopt;
}

}  // namespace tomiza::host
