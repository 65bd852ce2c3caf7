#pragma once

namespace tomiza::platform {

// Sets the C allocator up for a long-running process that should give memory back: few heap
// arenas (each thread that allocates would otherwise get one of its own, and each keeps what it
// freed), and freed memory handed back to the system once a little of it has gathered, with large
// blocks mapped apart so they go back whole. Applies to this process and, through the environment
// they inherit, to the processes it starts (the web engine's run apart and read it themselves).
// Settings the user's environment already gives the allocator are left as they are. Call first,
// while the process still has a single thread and has started nothing.
void tune_allocator();

}  // namespace tomiza::platform
