#pragma once

#include <string>
#include <string_view>

#include "base/result.h"
#include "updater/release_signature.h"

namespace tomiza::updater {

// Hands the staged installer to a detached script that waits for this process to end, runs the
// installer silently and starts the program again, then ends this process with exit code 0.
// Returns only when that did not happen: false when nothing sound is staged (the command's
// answer), or the system's error text.
Result<bool> apply_update_and_restart(std::string_view release_key = built_in_release_key());

}  // namespace tomiza::updater
