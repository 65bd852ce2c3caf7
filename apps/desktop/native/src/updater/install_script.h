#pragma once

#include <string>
#include <string_view>

namespace tomiza::updater {

// For the inside of a single-quoted PowerShell string: PowerShell ends such a string at any of
// five quote characters (' and the four typographic single quotes), so each one is doubled.
std::string quote_for_powershell(std::string_view text);

// One line of PowerShell that waits for the process to end, runs the installer silently and
// starts the program again from its old path. Both paths are quoted here.
std::string build_install_script(unsigned long process_id, std::string_view installer_path,
                                 std::string_view executable_path);

// A whole single-quoted POSIX shell word; an apostrophe becomes '\''.
std::string quote_for_posix_shell(std::string_view text);

// The same steps as `build_install_script`, as a POSIX shell script; the installer copy
// that the script inherits as a descriptor is closed for the program it starts again.
std::string build_posix_install_script(unsigned long process_id, std::string_view installer_path,
                                       std::string_view executable_path);

}  // namespace tomiza::updater
