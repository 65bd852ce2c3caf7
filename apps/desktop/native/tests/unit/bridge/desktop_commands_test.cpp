/*
 * Runs the desktop commands from the real command table against a fresh context and checks both
 * the answer and the shared atomic cells the commands change. `call` turns each outcome into
 * compact JSON, an `error: ` text, or a marker for a call that is not handled or not answered. The
 * table cases also show that a refused argument leaves the cells at their starting values.
 * Separate tests cover the key order of the telemetry reply and turning autostart on and off,
 * including its failure text.
 */
#include "bridge/command_table.h"

#include "temp_home.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using tomiza::host::CommandContext;
using tomiza::host::CommandError;
using tomiza::host::CommandValue;

// The command's answer as compact JSON, or "error: " and its text.
std::string call(CommandContext& context, const char* command, const char* args) {
    std::optional<std::string> answer;
    // The argument text must be valid JSON, since `parse` throws otherwise; the callback records
    // the outcome before this returns if the command answers.
    const bool handled = tomiza::host::handle_invoke(tomiza::host::command_table(), context, command,
                                                     nlohmann::json::parse(args), [&](tomiza::host::InvokeAnswer outcome) {
                                                         if (const auto* value = std::get_if<CommandValue>(&outcome)) {
                                                             answer = value->dump();
                                                         } else {
                                                             answer = "error: " + std::get<CommandError>(outcome).text;
                                                         }
                                                     });
    // `handle_invoke` answers false for a name not in the table, and `respond` is then never
    // called.
    if (!handled) return "not handled";
    return answer.value_or("no answer");
}

CommandContext fresh_context() {
    // The event callback fails the test if any command sends an event; launch arguments are left
    // empty.
    return CommandContext{tomiza::game_mode::GameModeState::create(), tomiza::ptt::PttController::create(),
                          [](const std::string&, const nlohmann::json&) { ADD_FAILURE() << "commands send no events"; },
                          {}};
}

// The defaults are the cells of a fresh context, so a case that expects `{}` asserts that nothing
// changed.
struct Cells {
    bool game_mode = false;
    bool minimize_to_tray = true;
    bool ptt_enabled = false;
    std::uint32_t vk_code = 86;
};

struct CommandCase {
    const char* label;
    const char* command;
    const char* args;
    const char* answer;  // compact JSON, or the start of "error: ..."
    Cells after;
};

class DesktopCommands : public testing::TestWithParam<CommandCase> {};

TEST_P(DesktopCommands, AnswerAndSharedCells) {
    const auto& c = GetParam();
    auto context = fresh_context();
    const std::string answer = call(context, c.command, c.args);
    // Error texts go on to describe the type received, so only their start is pinned.
    if (std::string_view(c.answer).starts_with("error: ")) {
        EXPECT_TRUE(answer.starts_with(c.answer)) << answer;
    } else {
        EXPECT_EQ(answer, c.answer);
    }
    EXPECT_EQ(context.game_mode.game_mode->load(), c.after.game_mode);
    EXPECT_EQ(context.game_mode.minimize_to_tray->load(), c.after.minimize_to_tray);
    EXPECT_EQ(context.ptt.enabled->load(), c.after.ptt_enabled);
    EXPECT_EQ(context.ptt.vk_code->load(), c.after.vk_code);
    // No command here presses the push-to-talk key, so the pressed cell stays false in every case.
    EXPECT_FALSE(context.ptt.pressed->load());
}

// The key name is kept exactly as sent, spaces included; extra keys and key order do not matter; a
// missing or non-text `keyName` changes no cell, even when `enabled` is valid.
INSTANTIATE_TEST_SUITE_P(
    Rows, DesktopCommands,
    testing::Values(
        CommandCase{"ptt_name_kept_as_sent", "configure_ptt", R"({"enabled":true,"keyName":" Mouse4 "})",
                    R"({"enabled":true,"key_name":" Mouse4 ","vk_code":5})", {false, true, true, 5}},
        CommandCase{"ptt_off_with_dotless_i", "configure_ptt", R"({"keyName":"ı","enabled":false,"extra":1})",
                    R"({"enabled":false,"key_name":"ı","vk_code":73})", {false, true, false, 73}},
        CommandCase{"ptt_without_key_name_changes_nothing", "configure_ptt", R"({"enabled":true})",
                    "error: invalid args `keyName` for command `configure_ptt`", {}},
        CommandCase{"ptt_key_name_must_be_text", "configure_ptt", R"({"enabled":true,"keyName":4})",
                    "error: invalid args `keyName` for command `configure_ptt`", {}},
        CommandCase{"game_mode_on", "set_game_mode", R"({"enabled":true})", "true", {true, true, false, 86}},
        CommandCase{"game_mode_from_text_is_refused", "set_game_mode", R"({"enabled":"true"})",
                    "error: invalid args `enabled` for command `set_game_mode`", {}},
        CommandCase{"minimize_to_tray_off", "set_minimize_to_tray", R"({"enabled":false})", "false", {false, false, false, 86}},
        CommandCase{"names_are_exact", "Set_game_mode", R"({"enabled":true})", "not handled", {}}),
    [](const auto& p) { return std::string(p.param.label); });

TEST(DesktopCommandsTelemetry, AnswersTheSixKeysInOrderWithTheCurrentGameMode) {
    auto context = fresh_context();
    context.game_mode.game_mode->store(true);
    // `ordered_json` keeps keys in the order of the reply text, so the order check below sees what
    // the command wrote.
    const auto answer = nlohmann::ordered_json::parse(call(context, "get_runtime_telemetry", "{}"));
    std::vector<std::string> keys;
    for (const auto& [key, value] : answer.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"process_memory_mb", "cpu_usage_percent", "game_mode_enabled", "os_name",
                                              "detected_game", "streamer_software_detected"}));
    EXPECT_EQ(answer["game_mode_enabled"], true);
    // Memory is read from the running process, so only a positive value is checked.
    EXPECT_GT(answer["process_memory_mb"].get<double>(), 0.0);
}

TEST(DesktopCommandsAutostart, TurnsOnAndOffAndReportsTheEntry) {
    // `TempHome` is in scope for the whole test, and the autostart entry lives under its `.config`
    // folder, as the last step shows.
    TempHome home;
    auto context = fresh_context();
    EXPECT_EQ(call(context, "get_autostart_enabled", "{}"), "false");
    EXPECT_EQ(call(context, "set_autostart_enabled", R"({"enabled":true})"), "true");
    EXPECT_EQ(call(context, "get_autostart_enabled", "{}"), "true");
    EXPECT_EQ(call(context, "set_autostart_enabled", R"({"enabled":false})"), "false");
    // Turning off an entry that is already off answers `false` again rather than failing.
    EXPECT_EQ(call(context, "set_autostart_enabled", R"({"enabled":false})"), "false");
    EXPECT_EQ(call(context, "get_autostart_enabled", "{}"), "false");

    // With a file where the `.config` folder should be, creating the entry fails and the command
    // returns its fixed error text.
    std::filesystem::remove_all(home.dir() / ".config");
    TempHome::write(home.dir() / ".config", "a file where the folder should be");
    EXPECT_EQ(call(context, "set_autostart_enabled", R"({"enabled":true})"),
              "error: Otomatik başlatma kaydı oluşturulamadı.");
}

}  // namespace
