#pragma once

namespace tomiza::platform {

// Hands as much of this process's resident memory back to the system as it will take: free heap
// pages, and the process's reclaimable pages, which come back on their next use. Failures change
// nothing and are not reported.
void trim_process_memory();

// Hands back the resident pages this process maps read-only from files and holds alone (its code
// and read-only data): they cost nothing to drop and are read from their files again on their
// next use. Heap, stacks and every written page stay. Meant for a window left idle; failures
// change nothing and are not reported. Does nothing where the system offers no such advice.
void release_clean_file_pages();

}  // namespace tomiza::platform
