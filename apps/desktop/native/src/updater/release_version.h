#pragma once

#include <compare>
#include <cstdint>
#include <string_view>

namespace tomiza::updater {

// The version of this build, which every release is compared with.
std::string_view running_version();

struct ReleaseVersion {
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    std::uint32_t patch = 0;

    friend auto operator<=>(const ReleaseVersion&, const ReleaseVersion&) = default;
};

// Reads a release version text; never fails, whatever cannot be read counts as 0.
ReleaseVersion parse_version(std::string_view text);

// True only when the candidate is strictly greater than the running version.
bool is_newer_than_running(std::string_view candidate);

}  // namespace tomiza::updater
