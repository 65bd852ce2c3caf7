#include "platform/memory_trim.h"

#include "platform/linux/proc_maps.h"

#include <link.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

namespace tomiza::platform {

void trim_process_memory() {
    // Free heap pages first, so that paging out does not write them to swap for nothing.
    malloc_trim(0);
    // Paging out drops file pages only of files this user owns or may write; the clean ones of
    // system libraries are unmapped here instead, for every user.
    release_clean_file_pages();
#ifdef MADV_PAGEOUT
    std::ifstream maps("/proc/self/maps");
    if (!maps) return;
    const std::string text{std::istreambuf_iterator<char>(maps), std::istreambuf_iterator<char>()};
    // MADV_PAGEOUT keeps every page's content: clean file pages are dropped and re-read on use,
    // dirty anonymous pages go to swap when there is any. Ranges the kernel refuses (locked or
    // special mappings) are simply skipped.
    for (const auto& range : linux_proc::pageout_candidates(text)) {
        madvise(reinterpret_cast<void*>(range.begin), range.end - range.begin, MADV_PAGEOUT);
    }
#endif
}

void release_clean_file_pages() {
    std::ifstream smaps("/proc/self/smaps");
    if (!smaps) return;
    const std::string text{std::istreambuf_iterator<char>(smaps), std::istreambuf_iterator<char>()};
    const auto candidates = linux_proc::clean_file_page_candidates(text);
    if (candidates.empty()) return;
    // MADV_DONTNEED only unmaps the pages: they stay in the page cache and come back from it on
    // their next use, for any user (MADV_PAGEOUT would push them out of the cache, and the kernel
    // allows that only on files the caller owns or may write, which a system-wide Qt is not).
    // On a private mapping it would also throw away copied pages and zero anonymous memory, so it
    // may only reach pages that can never have been written. Those are the read-only segments of
    // the loaded objects (the executable and its libraries), among the mappings that still held no
    // copied page a moment ago. The advice is given while the loader's list is held, so no object
    // can be unloaded, and another mapping put in its place, in between.
    struct Walk {
        const std::vector<linux_proc::AddressRange>* candidates;
        std::uintptr_t page;
    } walk{&candidates, static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE))};
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            const auto& w = *static_cast<Walk*>(data);
            std::vector<linux_proc::AddressRange> read_only;
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& segment = info->dlpi_phdr[i];
                if (segment.p_type != PT_LOAD || (segment.p_flags & PF_W) || segment.p_memsz == 0) continue;
                const std::uintptr_t begin = info->dlpi_addr + segment.p_vaddr;
                read_only.push_back({begin & ~(w.page - 1), (begin + segment.p_memsz + w.page - 1) & ~(w.page - 1)});
            }
            for (const auto& part : linux_proc::parts_within(*w.candidates, std::move(read_only))) {
                madvise(reinterpret_cast<void*>(part.begin), part.end - part.begin, MADV_DONTNEED);
            }
            return 0;
        },
        &walk);
}

}  // namespace tomiza::platform
