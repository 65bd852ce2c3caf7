#include "game_mode/idle_trim.h"

namespace tomiza::game_mode {

IdleTrimSchedule::IdleTrimSchedule(Clock::time_point now, Clock::duration delay)
    : m_delay(delay), m_last_activity(now), m_armed_at(now + delay) {}

std::optional<IdleTrimSchedule::Clock::time_point> IdleTrimSchedule::note_activity(Clock::time_point now) {
    if (now > m_last_activity) m_last_activity = now;
    if (m_armed_at) return std::nullopt;
    m_armed_at = m_last_activity + m_delay;
    return m_armed_at;
}

IdleTrimSchedule::TimerStep IdleTrimSchedule::on_timer(Clock::time_point now) {
    const Clock::time_point due = m_last_activity + m_delay;
    if (now < due) {
        // Activity came since the timer was armed: wait out the rest of the new stretch.
        m_armed_at = due;
        return {false, due};
    }
    m_armed_at.reset();
    return {true, std::nullopt};
}

}  // namespace tomiza::game_mode
