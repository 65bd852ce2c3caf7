#include "platform/precise_sleep.h"

#include "platform/windows/waitable_timer.h"

namespace tomiza::platform {

void precise_sleep(std::chrono::nanoseconds duration) {
    if (duration <= std::chrono::nanoseconds::zero()) return;
    windows::WaitableTimer timer;
    if (timer.wait(duration)) return;
    // Without a timer, the system's own sleep, in whole milliseconds rounded up.
    Sleep(static_cast<DWORD>(std::chrono::ceil<std::chrono::milliseconds>(duration).count()));
}

}  // namespace tomiza::platform
