/*
 * Switches the sign-in autostart registration on or off through the platform layer. It turns the
 * platform's write outcome into a Result: true when the entry was written, and otherwise a failure
 * carrying a text for the user.
 */
#include "integration/autostart.h"

#include "platform/desktop_registration.h"
#include "platform/paths.h"

#include <cerrno>
#include <system_error>

namespace tomiza::host {

Result<bool> set_autostart(bool enabled) {
    if (!enabled) {
        platform::remove_autostart_entry();
        return false;
    }
    // errno is cleared so that a failing executable_path leaves only its own code; when it sets
    // none, the message for ENOENT is used instead.
    errno = 0;
    const auto executable = platform::executable_path();
    if (!executable) {
        // The system's own description of why its path could not be read.
        return Failure{std::system_category().message(errno != 0 ? errno : ENOENT)};
    }
    const auto written = platform::add_autostart_entry(*executable);
    switch (written.outcome) {
        case platform::AutostartWrite::Outcome::written: return true;
        case platform::AutostartWrite::Outcome::refused: return Failure{autostart_refused_text};
        case platform::AutostartWrite::Outcome::could_not_start: return Failure{written.system_message};
    }
    return Failure{autostart_refused_text};
}

bool get_autostart_enabled() { return platform::autostart_entry_exists(); }

}  // namespace tomiza::host
