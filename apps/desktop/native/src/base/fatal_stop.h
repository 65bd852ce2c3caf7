#pragma once

#include <string_view>

namespace tomiza {

// The start of the message of every failure to build or run the application.
inline constexpr std::string_view run_failure_message = "error while running Tomiza desktop application";

// Ends the whole process at once: the message goes to standard error, nothing is unwound and
// no clean-up runs. Only for what nothing can recover from (the run sequence's failures, a thread
// that cannot be started); everything else reports failures as values.
[[noreturn]] void fatal_stop(std::string_view message);

}  // namespace tomiza
