#pragma once

#include <functional>
#include <optional>
#include <string>

namespace tomiza::platform::linux_allocator {

// The arenas and thresholds the host runs with.
inline constexpr int arena_max = 2;
inline constexpr int trim_threshold_bytes = 128 * 1024;
inline constexpr int mmap_threshold_bytes = 128 * 1024;

// The environment variable that carries the same settings to started processes.
inline constexpr const char* tunables_variable = "GLIBC_TUNABLES";

// The value of GLIBC_TUNABLES for the processes the host starts, or nothing when the environment
// (read through `variable`) already tunes the allocator: by GLIBC_TUNABLES or one of its
// MALLOC_ variables.
std::optional<std::string> tunables_for(const std::function<const char*(const char*)>& variable);

}  // namespace tomiza::platform::linux_allocator
