#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tomiza::platform {

// The user's local application-data folder. A "LOCALAPPDATA" variable that is set wins, even when
// empty (the folder is then relative to the working directory); nullopt when the system names none.
std::optional<std::filesystem::path> local_app_data_dir();

// The running executable's own path, for relaunching it and for registering it.
std::optional<std::filesystem::path> executable_path();

// The id of this process.
unsigned long current_process_id();

}  // namespace tomiza::platform
