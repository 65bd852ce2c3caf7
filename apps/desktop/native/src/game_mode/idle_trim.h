#pragma once

#include <chrono>
#include <optional>

namespace tomiza::game_mode {

// How long the window must go without input or a focus change before its idle trim runs.
inline constexpr std::chrono::seconds idle_trim_delay{5};

// When the idle trim runs: once per idle stretch, `delay` after the last input or focus change.
// One timer serves it: activity only notes its time (and arms the timer when it is not armed),
// the timer rearms itself for the rest of the stretch, and after the trim nothing is armed until
// the next activity, so an idle window wakes nobody.
class IdleTrimSchedule {
public:
    using Clock = std::chrono::steady_clock;

    // The process has just started: that counts as activity.
    IdleTrimSchedule(Clock::time_point now, Clock::duration delay = idle_trim_delay);

    // Input or a focus change. Answers when to arm the timer, when it is not armed yet.
    std::optional<Clock::time_point> note_activity(Clock::time_point now);

    struct TimerStep {
        bool trim = false;
        std::optional<Clock::time_point> rearm_at;
    };
    // The armed time came: trim when the stretch has lasted `delay`, else wait out the rest.
    TimerStep on_timer(Clock::time_point now);

    // When the timer is armed for, if it is.
    std::optional<Clock::time_point> armed_at() const { return m_armed_at; }

private:
    Clock::duration m_delay;
    Clock::time_point m_last_activity;
    std::optional<Clock::time_point> m_armed_at;
};

}  // namespace tomiza::game_mode
