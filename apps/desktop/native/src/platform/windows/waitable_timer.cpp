#include "platform/windows/waitable_timer.h"

namespace tomiza::platform::windows {
namespace {

// Documented for CreateWaitableTimerExW; mingw's headers do not name it yet. Systems before
// Windows 10 1803 refuse the flag with ERROR_INVALID_PARAMETER.
constexpr DWORD create_waitable_timer_high_resolution = 0x00000002;

}  // namespace

WaitableTimer::WaitableTimer() {
    m_timer = CreateWaitableTimerExW(nullptr, nullptr, create_waitable_timer_high_resolution, TIMER_ALL_ACCESS);
    m_high_resolution = m_timer != nullptr;
    if (m_timer == nullptr) m_timer = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
}

WaitableTimer::~WaitableTimer() {
    if (m_timer != nullptr) CloseHandle(m_timer);
}

bool WaitableTimer::wait(std::chrono::nanoseconds duration) {
    if (m_timer == nullptr) return false;
    using ticks = std::chrono::duration<LONGLONG, std::ratio<1, 10'000'000>>;
    LARGE_INTEGER due{};
    // A negative due time counts from now.
    due.QuadPart = -std::chrono::ceil<ticks>(duration).count();
    if (!SetWaitableTimer(m_timer, &due, 0, nullptr, nullptr, FALSE)) return false;
    return WaitForSingleObject(m_timer, INFINITE) == WAIT_OBJECT_0;
}

}  // namespace tomiza::platform::windows
