#pragma once

#include "bridge/command_dispatcher.h"

#include <vector>

namespace tomiza::host {

// The host's native commands: one row per command, looked up by exact name.
const std::vector<CommandSpec>& command_table();

}  // namespace tomiza::host
