#pragma once

#include <filesystem>
#include <string>

namespace tomiza::platform {

// How writing the autostart registration went.
struct AutostartWrite {
    enum class Outcome {
        written,
        refused,          // the system would not store it (no permission, no place for it)
        could_not_start,  // the helper program could not be started; `system_message` says why
    };
    Outcome outcome = Outcome::written;
    std::string system_message;
};

// Registers the executable, quoted and without arguments, to start when the user signs in.
AutostartWrite add_autostart_entry(const std::filesystem::path& executable);

// Removes that registration; a missing one is no failure, and nothing is reported.
void remove_autostart_entry();

// Whether the autostart registration is there, whatever it says.
bool autostart_entry_exists();

// Makes the desktop hand every "tomiza://" link to the executable as its one argument. Every step
// is tried whatever the previous one did; nothing is reported.
void register_invite_link_handler(const std::filesystem::path& executable);

}  // namespace tomiza::platform
