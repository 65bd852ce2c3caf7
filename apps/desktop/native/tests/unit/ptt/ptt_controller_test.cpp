/*
 * Checks PttController's starting state. It also checks that configure_ptt writes the enabled flag
 * and the mapped key code into the controller's shared atomics and answers with the given name
 * unchanged. The pressed flag is cleared only when push-to-talk is turned off.
 */
#include "ptt/ptt_controller.h"

#include <gtest/gtest.h>

namespace {

using tomiza::ptt::configure_ptt;
using tomiza::ptt::PttController;

TEST(PttController, StartsOffWatchingVAndNotPressed) {
    const auto controller = PttController::create();
    EXPECT_FALSE(controller.enabled->load());
    // 86 is the code of 'V', the same value the key map gives to the letter.
    EXPECT_EQ(controller.vk_code->load(), 86u);
    EXPECT_FALSE(controller.pressed->load());
}

struct ConfigureCase {
    const char* label;
    bool was_pressed;
    bool enabled;
    const char* key_name;
    std::uint32_t code;
    bool pressed_after;
};

class ConfigurePtt : public testing::TestWithParam<ConfigureCase> {};

// The pressed flag is preset from was_pressed so each case can show whether configure_ptt keeps it
// or clears it. In the "F9" case the stored code falls back to 86, yet the answer still carries
// "F9".
TEST_P(ConfigurePtt, StoresCodeAndFlagAndAnswersTheNameUnchanged) {
    const auto& c = GetParam();
    const auto controller = PttController::create();
    controller.pressed->store(c.was_pressed);

    const auto result = configure_ptt(controller, c.enabled, c.key_name);

    EXPECT_EQ(result.enabled, c.enabled);
    EXPECT_EQ(result.key_name, c.key_name);
    EXPECT_EQ(result.vk_code, c.code);
    EXPECT_EQ(controller.enabled->load(), c.enabled);
    EXPECT_EQ(controller.vk_code->load(), c.code);
    EXPECT_EQ(controller.pressed->load(), c.pressed_after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigurePtt,
    testing::Values(ConfigureCase{"blanks_kept_in_answer", false, true, " Mouse4 ", 5, false},
                    ConfigureCase{"turning_on_keeps_held_state", true, true, "v", 86, true},
                    ConfigureCase{"turning_off_forgets_held_state", true, false, "CapsLock", 20, false},
                    ConfigureCase{"unknown_name_watches_v", false, true, "F9", 86, false}),
    [](const testing::TestParamInfo<ConfigureCase>& p) { return std::string(p.param.label); });

}  // namespace
