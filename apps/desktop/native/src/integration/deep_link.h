#pragma once

#include <optional>
#include <span>
#include <string>

namespace tomiza::host {

// The invite link the program was started with: after the program's own name, the first argument
// that begins with the 9 bytes "tomiza://" (case-sensitive), unchanged. An argument that is not
// valid UTF-8 text is never the link.
std::optional<std::string> get_launch_deep_link(std::span<const std::string> command_line);

}  // namespace tomiza::host
