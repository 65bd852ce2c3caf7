#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace tomiza::platform {

// The download tool, by absolute path: a program found through a search path could be swapped
// by anyone who can put a file earlier on that path.
std::filesystem::path update_download_tool();

// How many leading bytes of a downloaded installer `is_installer_header` wants to see.
inline constexpr std::size_t installer_header_length = 4;

// Whether a file starting with these bytes is a program this system can start directly.
bool is_installer_header(std::string_view first_bytes);

// Makes a verified installer startable by the install script. False when that failed.
bool make_installer_runnable(const std::filesystem::path& installer);

// The language of the install-and-relaunch script this system runs.
enum class InstallScriptLanguage { powershell, posix_shell };
InstallScriptLanguage install_script_language();

// Starts the script with the system's shell, hidden and detached, so that it outlives this
// process. Fails with the system's error text when it could not be started.
Status start_install_script(const std::string& script);

}  // namespace tomiza::platform
