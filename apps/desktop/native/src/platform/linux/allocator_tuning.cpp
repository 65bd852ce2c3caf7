#include "platform/allocator_tuning.h"

#include "platform/linux/allocator_tuning.h"

#include <malloc.h>

#include <array>
#include <cstdlib>

namespace tomiza::platform {
namespace linux_allocator {

std::optional<std::string> tunables_for(const std::function<const char*(const char*)>& variable) {
    constexpr std::array user_settings{tunables_variable, "MALLOC_ARENA_MAX", "MALLOC_TRIM_THRESHOLD_", "MALLOC_MMAP_THRESHOLD_", "MALLOC_TOP_PAD_"};
    for (const char* name : user_settings) {
        if (variable(name) != nullptr) return std::nullopt;
    }
    return "glibc.malloc.arena_max=" + std::to_string(arena_max) + ":glibc.malloc.trim_threshold=" + std::to_string(trim_threshold_bytes) +
           ":glibc.malloc.mmap_threshold=" + std::to_string(mmap_threshold_bytes);
}

}  // namespace linux_allocator

void tune_allocator() {
    const auto tunables = linux_allocator::tunables_for([](const char* name) { return std::getenv(name); });
    if (!tunables) return;
    // This process read its environment when it started; the setting reaches it through mallopt.
    // A fixed mmap threshold also keeps the allocator from raising it after each large free, which
    // would keep later large blocks in the heap, where a free cannot give them back.
    mallopt(M_ARENA_MAX, linux_allocator::arena_max);
    mallopt(M_TRIM_THRESHOLD, linux_allocator::trim_threshold_bytes);
    mallopt(M_MMAP_THRESHOLD, linux_allocator::mmap_threshold_bytes);
    setenv(linux_allocator::tunables_variable, tunables->c_str(), 0);
}

}  // namespace tomiza::platform
