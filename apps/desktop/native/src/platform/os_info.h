#pragma once

#include <string>

namespace tomiza::platform {

// The operating system's name for people, e.g. "Debian GNU/Linux 12 (bookworm)"; the platform's
// plain name ("linux", "windows") when the system does not say.
std::string os_display_name();

}  // namespace tomiza::platform
