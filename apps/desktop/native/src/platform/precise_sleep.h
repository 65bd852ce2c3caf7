#pragma once

#include <chrono>

namespace tomiza::platform {

// Blocks the calling thread for at least `duration`; nothing at all for zero or less. Where the
// system offers a high-resolution timer the thread waits on one, so that a periodic thread wakes
// on time instead of at the next coarse system tick.
void precise_sleep(std::chrono::nanoseconds duration);

}  // namespace tomiza::platform
