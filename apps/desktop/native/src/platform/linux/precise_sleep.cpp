#include "platform/precise_sleep.h"

#include <thread>

namespace tomiza::platform {

// The kernel's sleep already runs on high-resolution timers.
void precise_sleep(std::chrono::nanoseconds duration) {
    if (duration > std::chrono::nanoseconds::zero()) std::this_thread::sleep_for(duration);
}

}  // namespace tomiza::platform
