#pragma once

namespace tomiza::platform {

// Hands as much of this process's resident memory back to the system as it will take: free heap
// pages, its code and read-only data (as release_clean_file_pages), and the process's other
// reclaimable pages, which come back on their next use. Failures change nothing and are not
// reported.
void trim_process_memory();

// Unmaps the resident pages this process maps from the read-only parts of its executable and
// libraries (code and read-only data), for any user: the pages stay in the system's file cache and
// come back from it on their next use, without a read from disk while memory lasts. Heap, stacks
// and every written page stay. Meant for a window left idle, and for a process that has just
// loaded its libraries and will not need their relocations again; failures change nothing and are
// not reported. Does nothing where the system offers no such advice.
void release_clean_file_pages();

}  // namespace tomiza::platform
