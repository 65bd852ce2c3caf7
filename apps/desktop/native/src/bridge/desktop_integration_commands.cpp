/*
 * Turns checked arguments into calls on game mode, push-to-talk, the tray, autostart and
 * telemetry, and wraps each result as a JSON answer or a command error. The setters act on the
 * shared cells held in the context, so every holder of those cells sees the change.
 */
#include "bridge/desktop_integration_commands.h"

#include "game_mode/game_mode.h"
#include "telemetry/runtime_telemetry.h"
#include "integration/autostart.h"
#include "platform/tray_presence.h"
#include "ptt/ptt_controller.h"


namespace tomiza::host {

CommandOutcome set_game_mode_command(CommandContext& context, const CommandArgs& args) {
    return CommandValue(game_mode::set_game_mode(context.game_mode, args.boolean("enabled")));
}

CommandOutcome set_minimize_to_tray_command(CommandContext& context, const CommandArgs& args) {
    return CommandValue(game_mode::set_minimize_to_tray(context.game_mode, args.boolean("enabled")));
}

// Arguments arrive with camelCase keys, but the answer is written with snake_case keys, in the
// order enabled, key_name, vk_code.
CommandOutcome configure_ptt_command(CommandContext& context, const CommandArgs& args) {
    const bool enabled = args.boolean("enabled");
    const auto result = ptt::configure_ptt(context.ptt, enabled, args.string("keyName"));
    CommandValue answer;
    answer["enabled"] = result.enabled;
    answer["key_name"] = result.key_name;
    answer["vk_code"] = result.vk_code;
    return answer;
}

// Whether the desktop shows tray icons now; without one, closing the window minimises it, and the
// settings say so.
CommandOutcome get_tray_available_command(CommandContext&, const CommandArgs&) {
    return CommandValue(platform::desktop_tray_available());
}

CommandOutcome get_autostart_enabled_command(CommandContext&, const CommandArgs&) {
    return CommandValue(get_autostart_enabled());
}

CommandOutcome set_autostart_enabled_command(CommandContext&, const CommandArgs& args) {
    // A failed set_autostart becomes a CommandError carrying its text, which the page's call
    // rejects with. On success the answer is the value set_autostart returned.
    const auto answer = set_autostart(args.boolean("enabled"));
    if (!answer) return CommandError{answer.error()};
    return CommandValue(answer.value());
}

// The game mode cell and the system's sources go into one snapshot, which to_json turns into the
// answer.
CommandOutcome get_runtime_telemetry_command(CommandContext& context, const CommandArgs&) {
    return telemetry::to_json(telemetry::get_runtime_telemetry(context.game_mode, telemetry::system_telemetry_sources()));
}

}  // namespace tomiza::host
