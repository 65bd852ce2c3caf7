#include "platform/precise_sleep.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/windows/waitable_timer.h"

namespace tomiza::platform {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(WaitableTimer, IsHighResolutionWhereTheSystemOffersIt) {
    windows::WaitableTimer timer;
    ASSERT_TRUE(timer.valid());
    EXPECT_TRUE(timer.high_resolution());
    // One timer serves several waits in turn.
    for (int i = 0; i < 3; ++i) {
        const auto start = Clock::now();
        EXPECT_TRUE(timer.wait(5ms));
        EXPECT_GE(Clock::now() - start, 5ms);
    }
}

struct SleepCase {
    const char* label;
    std::chrono::nanoseconds duration;
    std::chrono::nanoseconds at_least;
};

class PreciseSleep : public testing::TestWithParam<SleepCase> {};

// The lower bound is what the trim period relies on; the upper bound is loose, only there to
// catch a duration read in the wrong unit.
TEST_P(PreciseSleep, WaitsAtLeastTheDurationAndNotFarLonger) {
    const auto start = Clock::now();
    precise_sleep(GetParam().duration);
    const auto elapsed = Clock::now() - start;
    EXPECT_GE(elapsed, GetParam().at_least);
    EXPECT_LT(elapsed, std::max(GetParam().duration, std::chrono::nanoseconds::zero()) + 2s);
}

INSTANTIATE_TEST_SUITE_P(
    Durations, PreciseSleep,
    testing::Values(SleepCase{"zero", 0ns, 0ns}, SleepCase{"negative", -1s, 0ns},
                    // Below the timer's 100 ns unit: rounded up, never down to no wait at all.
                    SleepCase{"sub_tick", 50ns, 50ns}, SleepCase{"odd_microseconds", 1234567ns, 1234567ns},
                    SleepCase{"below_system_tick", 3ms, 3ms}, SleepCase{"longer", 120ms, 120ms}),
    [](const auto& p) { return std::string(p.param.label); });

}  // namespace
}  // namespace tomiza::platform
