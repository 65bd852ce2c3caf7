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

// The mappings of a /proc/<pid>/smaps text whose resident pages are all clean pages of a file:
// private, read-only (code and read-only data), backed by a file on disk, with pages resident and
// none of them copied on write. Paging these out costs no write and loses nothing; the pages are
// read from the file again on their next use. Device, memfd and deleted files are left alone.
std::vector<AddressRange> clean_file_page_candidates(std::string_view smaps_text);

// The parts of `ranges` that lie within one of `within`, in the order of `ranges`. Both lists may
// come in any order and may overlap among themselves; a part covered by several of `within` is
// answered once. Empty ranges are dropped.
std::vector<AddressRange> parts_within(const std::vector<AddressRange>& ranges, std::vector<AddressRange> within);

}  // namespace tomiza::platform::linux_proc
