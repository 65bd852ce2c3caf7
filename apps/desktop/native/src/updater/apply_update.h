#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "updater/release_signature.h"

namespace tomiza::updater {

// Hands the staged installer to a detached script that waits for this process to end, runs the
// installer silently and starts the program again, then ends this process with exit code 0.
// Returns only when that did not happen: nullopt when nothing sound is staged (the command
// answers false), or the system's error text.
std::optional<std::string> apply_update_and_restart(std::string_view release_key = built_in_release_key());

}  // namespace tomiza::updater
