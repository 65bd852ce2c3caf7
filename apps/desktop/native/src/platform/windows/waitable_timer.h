#pragma once

#include <windows.h>

#include <chrono>

namespace tomiza::platform::windows {

// A one-shot waitable timer owned by the thread that sleeps on it.
class WaitableTimer {
public:
    // High resolution where the system offers it (Windows 10 1803 on), else a plain timer; not
    // valid() when neither can be had.
    WaitableTimer();
    ~WaitableTimer();
    WaitableTimer(const WaitableTimer&) = delete;
    WaitableTimer& operator=(const WaitableTimer&) = delete;

    bool valid() const { return m_timer != nullptr; }
    bool high_resolution() const { return m_high_resolution; }

    // Waits `duration` (rounded up to the timer's 100 ns units) on the timer; false when the
    // timer could not be set, and then nothing was waited.
    bool wait(std::chrono::nanoseconds duration);

private:
    HANDLE m_timer = nullptr;
    bool m_high_resolution = false;
};

}  // namespace tomiza::platform::windows
