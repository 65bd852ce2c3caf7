#pragma once

namespace tomiza::platform {

// Hands as much of this process's resident memory back to the system as it will take: free heap
// pages, and the process's reclaimable pages, which come back on their next use. Failures change
// nothing and are not reported.
void trim_process_memory();

}  // namespace tomiza::platform
