#include "shell/render_crash_policy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tomiza::host {
namespace {

using namespace std::chrono_literals;
using Response = RenderCrashResponse;

// A run of crashes, each at its time after the first, and what the window does after each.
struct CrashTimeline {
    std::string name;
    std::vector<std::chrono::milliseconds> crashes;
    std::vector<Response> expected;
};

void PrintTo(const CrashTimeline& c, std::ostream* os) { *os << c.name; }

class RenderCrashPolicyTest : public ::testing::TestWithParam<CrashTimeline> {};

TEST_P(RenderCrashPolicyTest, ReloadsByItselfAtMostOnceAMinute) {
    const auto start = RenderCrashPolicy::Clock::now();
    RenderCrashPolicy policy;
    std::vector<Response> responses;
    for (const auto at : GetParam().crashes) responses.push_back(policy.on_abnormal_end(start + at));
    EXPECT_EQ(responses, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Timelines, RenderCrashPolicyTest,
    ::testing::Values(
        CrashTimeline{"FirstCrashReloads", {0ms}, {Response::reload}},
        CrashTimeline{"SecondWithinAMinuteAsks", {0ms, 2s}, {Response::reload, Response::ask_before_reload}},
        CrashTimeline{"JustUnderAMinuteStillAsks", {0ms, 59999ms}, {Response::reload, Response::ask_before_reload}},
        CrashTimeline{"AMinuteLaterReloadsAgain", {0ms, 60s}, {Response::reload, Response::reload}},
        // Crashes after the user's own reloads keep asking until a minute has passed since the
        // last reload the host made by itself; then it reloads by itself once more.
        CrashTimeline{"KeepsAskingWithinTheMinute",
                      {0ms, 5s, 20s, 59s, 61s, 90s, 122s},
                      {Response::reload, Response::ask_before_reload, Response::ask_before_reload,
                       Response::ask_before_reload, Response::reload, Response::ask_before_reload, Response::reload}},
        CrashTimeline{"RareCrashesAlwaysReload", {0ms, 5min, 30min}, {Response::reload, Response::reload, Response::reload}}));

}  // namespace
}  // namespace tomiza::host
