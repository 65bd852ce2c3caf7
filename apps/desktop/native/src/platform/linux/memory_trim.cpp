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

}  // namespace tomiza::platform
