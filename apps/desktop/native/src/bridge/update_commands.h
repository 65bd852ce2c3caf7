#pragma once

#include "bridge/command_dispatcher.h"

namespace tomiza::host {

// Bodies of the updater's commands. Their rows in the command table declare the arguments they read.

// → the staged update {version, installer_path, announcement}, or null; never an error.
CommandOutcome get_pending_update_command(CommandContext& context, const CommandArgs& args);
// version, downloadUrl, announcement: strings → null, always; the download runs on its own thread
// and reports through "tomiza://update-ready".
CommandOutcome stage_background_update_command(CommandContext& context, const CommandArgs& args);
// → false when nothing sound is staged, or the system's error text; on success the process ends.
CommandOutcome apply_update_and_restart_command(CommandContext& context, const CommandArgs& args);

}  // namespace tomiza::host
