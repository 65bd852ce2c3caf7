/*
 * Builds the displayed Windows edition name from registry text, renaming "Windows 10 " to "Windows
 * 11 " when the build number is 22000 or more.
 */
#include "platform/windows/edition_name.h"

#include <cstdint>
#include <string_view>

namespace tomiza::platform::windows {
namespace {

std::optional<std::uint32_t> parse_u32(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        // The check after each digit stops past 4294967295, so the 64-bit value itself can never
        // overflow.
        if (value > 0xFFFFFFFFull) return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

}  // namespace

std::string edition_name(const std::optional<std::string>& product_name, const std::optional<std::string>& build) {
    if (!product_name) return "windows";
    std::string name = *product_name;
    const auto number = build ? parse_u32(*build) : std::nullopt;
    if (!number || *number < 22000) return name;
    constexpr std::string_view old_name = "Windows 10 ";
    constexpr std::string_view new_name = "Windows 11 ";
    // The search resumes after the inserted text, so a replacement is never scanned again; e.g.
    // "Windows 10 Pro" with build "22631" becomes "Windows 11 Pro".
    for (std::size_t at = name.find(old_name); at != std::string::npos; at = name.find(old_name, at + new_name.size())) {
        name.replace(at, old_name.size(), new_name);
    }
    return name;
}

}  // namespace tomiza::platform::windows
