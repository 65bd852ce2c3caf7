#pragma once

#include "bridge/command_dispatcher.h"

namespace tomiza::host {

// Bodies of the commands behind game mode, push-to-talk, autostart and telemetry. Their rows in
// the command table declare the arguments they read.

// enabled: bool → the bool given.
CommandOutcome set_game_mode_command(CommandContext& context, const CommandArgs& args);
// enabled: bool → the bool given.
CommandOutcome set_minimize_to_tray_command(CommandContext& context, const CommandArgs& args);
// enabled: bool, keyName: string → {enabled, key_name, vk_code}.
CommandOutcome configure_ptt_command(CommandContext& context, const CommandArgs& args);
// → bool: whether the desktop shows tray icons now.
CommandOutcome get_tray_available_command(CommandContext& context, const CommandArgs& args);
// → bool.
CommandOutcome get_autostart_enabled_command(CommandContext& context, const CommandArgs& args);
// enabled: bool → the bool given, or the error text of turning autostart on.
CommandOutcome set_autostart_enabled_command(CommandContext& context, const CommandArgs& args);
// → {process_memory_mb, cpu_usage_percent, game_mode_enabled, os_name, detected_game,
//    streamer_software_detected}.
CommandOutcome get_runtime_telemetry_command(CommandContext& context, const CommandArgs& args);

}  // namespace tomiza::host
