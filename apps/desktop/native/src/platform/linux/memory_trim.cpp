#include "platform/memory_trim.h"

#include "platform/linux/proc_maps.h"

#include <malloc.h>
#include <sys/mman.h>

#include <fstream>
#include <iterator>
#include <string>

namespace tomiza::platform {

void trim_process_memory() {
    // Free heap pages first, so that paging out does not write them to swap for nothing.
    malloc_trim(0);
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
#ifdef MADV_PAGEOUT
    std::ifstream smaps("/proc/self/smaps");
    if (!smaps) return;
    const std::string text{std::istreambuf_iterator<char>(smaps), std::istreambuf_iterator<char>()};
    // The kernel pages out only the pages no other process maps, so libraries shared with the
    // web engine's helpers keep their pages for them. It also pages out only files this process
    // owns or could open for writing (so that page residency reveals nothing of others' use):
    // libraries installed for the whole system by root stay resident for an ordinary user.
    for (const auto& range : linux_proc::clean_file_page_candidates(text)) {
        madvise(reinterpret_cast<void*>(range.begin), range.end - range.begin, MADV_PAGEOUT);
    }
#endif
}

}  // namespace tomiza::platform
