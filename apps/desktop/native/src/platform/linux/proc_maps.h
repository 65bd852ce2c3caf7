#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace tomiza::platform::linux_proc {

struct AddressRange {
    std::uintptr_t begin = 0;
    std::uintptr_t end = 0;

    friend bool operator==(const AddressRange&, const AddressRange&) = default;
};

// The mappings of a /proc/<pid>/maps text that may be paged out: private and accessible, and not
// one of the kernel's special areas ([vvar], [vdso], [vsyscall]). Shared mappings are left alone,
// since their pages belong to other processes too; inaccessible ones hold no pages.
std::vector<AddressRange> pageout_candidates(std::string_view maps_text);

}  // namespace tomiza::platform::linux_proc
