/*
 * Builds the host's command table, which binds each command name to the arguments it reads and the
 * body that runs it. Three small bodies live here; the others come from the integration and update
 * command files. The table is built once, on the first call, and returned by reference, so every
 * request is matched against the same rows.
 */
#include "bridge/command_table.h"

#include "bridge/app_metadata.h"
#include "integration/deep_link.h"
#include "bridge/desktop_integration_commands.h"
#include "bridge/update_commands.h"

namespace tomiza::host {
namespace {

CommandOutcome app_metadata_command(CommandContext&, const CommandArgs&) { return get_app_metadata(); }

// Reads the link from the command line stored in the context; when there is none the answer is
// JSON null, not an error.
CommandOutcome launch_deep_link_command(CommandContext& context, const CommandArgs&) {
    const auto link = get_launch_deep_link(context.launch_arguments);
    return link ? CommandValue(*link) : CommandValue(nullptr);
}

CommandOutcome ready_to_quit_command(CommandContext& context, const CommandArgs&) {
    // The context's default callback does nothing, so this check only skips a callback that was
    // set to empty. The answer is null either way.
    if (context.ready_to_quit) context.ready_to_quit();
    return CommandValue(nullptr);
}

}  // namespace

// Each row: the command's exact name, its arguments in the order they are read (camelCase keys,
// each a Bool or a String), and the body. A body reads only the keys its row declares.
const std::vector<CommandSpec>& command_table() {
    // A function-local static is built once, on first use, and the language makes that start-up
    // safe across threads. The argument order in each row is the order in which the dispatcher
    // checks them.
    static const std::vector<CommandSpec> table{
        {"get_app_metadata", {}, app_metadata_command},
        {"get_launch_deep_link", {}, launch_deep_link_command},
        {"set_game_mode", {{"enabled", ArgType::Bool}}, set_game_mode_command},
        {"set_minimize_to_tray", {{"enabled", ArgType::Bool}}, set_minimize_to_tray_command},
        {"configure_ptt", {{"enabled", ArgType::Bool}, {"keyName", ArgType::String}}, configure_ptt_command},
        {"get_runtime_telemetry", {}, get_runtime_telemetry_command},
        {"get_tray_available", {}, get_tray_available_command},
        {"get_autostart_enabled", {}, get_autostart_enabled_command},
        {"set_autostart_enabled", {{"enabled", ArgType::Bool}}, set_autostart_enabled_command},
        {"get_pending_update", {}, get_pending_update_command},
        {"stage_background_update",
         {{"version", ArgType::String}, {"downloadUrl", ArgType::String}, {"announcement", ArgType::String}},
         stage_background_update_command},
        {"apply_update_and_restart", {}, apply_update_and_restart_command},
        {"ready_to_quit", {}, ready_to_quit_command},
    };
    return table;
}

}  // namespace tomiza::host
