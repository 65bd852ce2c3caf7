/*
 * Replays sequences of activity and timer firings against IdleTrimSchedule, a pure schedule that
 * starts no real timer. It is built armed at start plus the delay; note_activity arms only when
 * nothing is armed, and on_timer decides whether to trim and when, if ever, to rearm. Each case
 * lists its steps, the expected number of trims and where the timer is left armed. Times are whole
 * seconds from a zero time point, with a 5 s delay.
 */
#include "game_mode/idle_trim.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tomiza::game_mode::IdleTrimSchedule;
using Clock = IdleTrimSchedule::Clock;
using std::chrono::seconds;

// The clock's default time point; only offsets from it matter.
const Clock::time_point start{};
constexpr seconds delay{5};

// One thing that happens to the schedule, seconds after the start: activity, or the armed timer
// firing.
struct Step {
    // activity calls note_activity at at_s; timer means the armed timer fired at at_s.
    enum Kind { activity, timer } kind;
    int at_s;
};

struct ScheduleCase {
    const char* label;
    std::vector<Step> steps;
    int trims;
    // When the timer is left armed for, seconds after the start; -1 for not armed.
    int armed_at_s;
};

class IdleTrimScheduleSteps : public testing::TestWithParam<ScheduleCase> {};

TEST_P(IdleTrimScheduleSteps, TrimsOncePerIdleStretchAndArmsOnlyWhatItNeeds) {
    IdleTrimSchedule schedule(start, delay);
    int trims = 0;
    for (const Step& step : GetParam().steps) {
        const auto now = start + seconds{step.at_s};
        if (step.kind == Step::activity) {
            const bool was_armed = schedule.armed_at().has_value();
            const auto armed = schedule.note_activity(now);
            // note_activity returns a new deadline only when nothing was armed. While armed it
            // only records the activity, which on_timer later uses to rearm.
            EXPECT_EQ(armed.has_value(), !was_armed) << "activity arms only an idle timer, at " << step.at_s << " s";
            if (armed) {
                EXPECT_EQ(*armed, now + delay);
            }
            continue;
        }
        // A timer can only fire while armed, so no case lists a timer step while the schedule is
        // unarmed.
        ASSERT_TRUE(schedule.armed_at().has_value()) << "a timer fires only when armed, at " << step.at_s << " s";
        const auto result = schedule.on_timer(now);
        trims += result.trim ? 1 : 0;
        // The rearm deadline on_timer returns must equal the schedule's own armed_at, and be
        // nullopt when it does not rearm.
        EXPECT_EQ(result.rearm_at, schedule.armed_at());
    }
    EXPECT_EQ(trims, GetParam().trims);
    const auto armed = schedule.armed_at();
    if (GetParam().armed_at_s < 0) {
        EXPECT_FALSE(armed.has_value());
    } else {
        ASSERT_TRUE(armed.has_value());
        EXPECT_EQ(*armed, start + seconds{GetParam().armed_at_s});
    }
}

// activity_pushes_the_trim_back: armed at 5, activity at 3, so the timer at 5 finds the activity
// only 2 s old, skips the trim and rearms at 3 + 5 = 8. In a_clock_that_goes_back_changes_nothing,
// activity at 4 then at 2 still rearms at 4 + 5 = 9, so an earlier time never pulls the deadline
// back.
INSTANTIATE_TEST_SUITE_P(
    Cases, IdleTrimScheduleSteps,
    testing::Values(
        ScheduleCase{"armed_from_the_start", {}, 0, 5},
        ScheduleCase{"idle_from_the_start_trims_once", {{Step::timer, 5}}, 1, -1},
        ScheduleCase{"activity_pushes_the_trim_back", {{Step::activity, 3}, {Step::timer, 5}}, 0, 8},
        ScheduleCase{"then_trims_at_the_end_of_the_stretch", {{Step::activity, 3}, {Step::timer, 5}, {Step::timer, 8}}, 1, -1},
        ScheduleCase{"a_late_timer_still_trims", {{Step::timer, 60}}, 1, -1},
        ScheduleCase{"activity_after_a_trim_arms_again", {{Step::timer, 5}, {Step::activity, 20}}, 1, 25},
        ScheduleCase{"each_idle_stretch_trims_once", {{Step::timer, 5}, {Step::activity, 20}, {Step::timer, 25}, {Step::activity, 40}, {Step::timer, 45}}, 3, -1},
        ScheduleCase{"much_activity_keeps_one_timer", {{Step::activity, 1}, {Step::activity, 2}, {Step::activity, 4}, {Step::timer, 5}, {Step::activity, 8}, {Step::timer, 9}}, 0, 13},
        ScheduleCase{"a_clock_that_goes_back_changes_nothing", {{Step::activity, 4}, {Step::activity, 2}, {Step::timer, 5}}, 0, 9}),
    [](const auto& p) { return std::string(p.param.label); });

}  // namespace
