#include "platform/memory_trim.h"

#include <windows.h>
#include <psapi.h>

namespace tomiza::platform {

// Every page leaves the working set at once and comes back on its next use; a failure changes
// nothing, and the next trim tries again.
void trim_process_memory() { K32EmptyWorkingSet(GetCurrentProcess()); }

// Windows takes pages out of an idle process's working set by itself when memory runs short, and
// game mode empties it outright: nothing more is asked here.
void release_clean_file_pages() {}

}  // namespace tomiza::platform
