/*
 * Drives ptt_poll_once step by step against FakeKeys, a KeyStateReader whose held keys the test
 * sets directly and which logs every code it is asked about. Each scenario mixes configure_ptt
 * calls, key changes and polls, and collects the pressed values handed to the emitter. Changes are
 * seen only at polls, so a press and release between two polls goes unreported. Further tests
 * check which PttWait a poll returns and that a real reader's wait ends after a configuration
 * change.
 */
#include "ptt/ptt_watcher.h"

#include <gtest/gtest.h>

#include <future>
#include <set>
#include <string>
#include <vector>

namespace {

using tomiza::ptt::configure_ptt;
using tomiza::ptt::ptt_poll_once;
using tomiza::ptt::PttController;
using tomiza::ptt::PttWait;

class FakeKeys final : public tomiza::platform::KeyStateReader {
public:
    // Each query is logged so a test can check which code was read, and that none was read while
    // push-to-talk was off.
    bool is_down(std::uint32_t vk_code) override {
        asked.push_back(vk_code);
        return held.contains(vk_code);
    }
    // Returns at once, so polls never block here; a real reader's sleep is covered by
    // PttWatcherWake.
    void wait(tomiza::platform::WakeSignal&, bool) override {}
    std::set<std::uint32_t> held;
    std::vector<std::uint32_t> asked;
};

struct Step {
    enum class Kind { configure, key_down, key_up, poll } kind;
    bool enabled = false;
    std::string key_name;
    std::uint32_t vk_code = 0;
};

// Fields that a kind does not use stay false, empty or 0.
Step configure(bool enabled, std::string key_name) { return {Step::Kind::configure, enabled, std::move(key_name), 0}; }
Step down(std::uint32_t vk) { return {Step::Kind::key_down, false, {}, vk}; }
Step up(std::uint32_t vk) { return {Step::Kind::key_up, false, {}, vk}; }
Step poll() { return {Step::Kind::poll, false, {}, 0}; }

struct Scenario {
    const char* label;
    std::vector<Step> steps;
    std::vector<bool> events;
};

class PttWatcher : public testing::TestWithParam<Scenario> {};

// Steps run in order on the test thread, and the whole sequence of emitted values must equal the
// expected one. An empty list means nothing was emitted.
TEST_P(PttWatcher, ReportsEachChangeOfThePressedStateOnce) {
    const auto controller = PttController::create();
    FakeKeys keys;
    std::vector<bool> events;
    const tomiza::ptt::PttStateEmitter emit = [&](bool pressed) { events.push_back(pressed); };

    for (const auto& step : GetParam().steps) {
        switch (step.kind) {
            case Step::Kind::configure: configure_ptt(controller, step.enabled, step.key_name); break;
            case Step::Kind::key_down: keys.held.insert(step.vk_code); break;
            case Step::Kind::key_up: keys.held.erase(step.vk_code); break;
            case Step::Kind::poll: ptt_poll_once(controller, keys, emit); break;
        }
    }
    EXPECT_EQ(events, GetParam().events);
}

constexpr std::uint32_t V = 86;
constexpr std::uint32_t F1 = 112;
constexpr std::uint32_t mouse4 = 5;

INSTANTIATE_TEST_SUITE_P(
    Scenarios, PttWatcher,
    testing::Values(
        Scenario{"silent_before_configure_even_with_v_held", {down(V), poll(), poll(), up(V), poll()}, {}},
        Scenario{"press_and_release", {configure(true, "Mouse4"), poll(), down(mouse4), poll(), poll(), up(mouse4), poll()},
                 {true, false}},
        Scenario{"other_keys_are_ignored", {configure(true, "Mouse4"), down(V), poll(), down(F1), poll()}, {}},
        Scenario{"tap_between_two_polls_is_not_seen",
                 {configure(true, "V"), poll(), down(V), up(V), poll()}, {}},
        Scenario{"turning_off_while_held_sends_no_release",
                 {configure(true, "V"), down(V), poll(), configure(false, "V"), poll(), up(V), poll()}, {true}},
        Scenario{"turning_on_again_while_held_reports_the_press",
                 {configure(true, "V"), down(V), poll(), configure(false, "V"), poll(), configure(true, "V"), poll()},
                 {true, true}},
        Scenario{"switching_to_a_released_key_reports_release",
                 {configure(true, "V"), down(V), poll(), configure(true, "F1"), poll(), down(F1), poll()},
                 {true, false, true}},
        Scenario{"nothing_after_turning_off",
                 {configure(true, "V"), poll(), configure(false, "V"), down(V), poll(), up(V), poll()}, {}}),
    [](const testing::TestParamInfo<Scenario>& p) { return std::string(p.param.label); });

// While off, the poll returns setting_change without reading any key. Once enabled with "F2", it
// reads code 113 exactly once and returns key_input.
TEST(PttWatcherPace, SleepsOnSettingChangesWhileOffAndOnKeyInputWhileOn) {
    const auto controller = PttController::create();
    FakeKeys keys;
    const tomiza::ptt::PttStateEmitter ignore = [](bool) {};

    EXPECT_EQ(ptt_poll_once(controller, keys, ignore), PttWait::setting_change);
    EXPECT_TRUE(keys.asked.empty()) << "the key is not read while push-to-talk is off";

    configure_ptt(controller, true, "F2");
    EXPECT_EQ(ptt_poll_once(controller, keys, ignore), PttWait::key_input);
    EXPECT_EQ(keys.asked, std::vector<std::uint32_t>{113});
}

// A setting given just before the watcher goes to sleep must end that sleep, or the watcher would
// keep the old setting until the next key press (or forever, while push-to-talk was off).
TEST(PttWatcherWake, ASettingChangeEndsTheWatchersNextSleep) {
    // Both states are tried because the sleep must end whether the watcher would next read keys or
    // wait for settings. The setting is given before the wait starts, so the wake has to survive a
    // notify that came first.
    for (const bool enabled : {true, false}) {
        const auto controller = PttController::create();
        auto keys = tomiza::platform::open_key_state_reader();
        configure_ptt(controller, enabled, "V");
        // The lambda holds controller and keys by reference. The future's destructor waits for the
        // thread, so a wait that never ends would hang the test without the notify below.
        auto slept = std::async(std::launch::async, [&] { keys->wait(*controller.changed, false); });
        const bool woke = slept.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
        if (!woke) controller.changed->notify();  // lets the thread end before the failure is reported
        EXPECT_TRUE(woke) << "enabled " << enabled;
    }
}

}  // namespace
