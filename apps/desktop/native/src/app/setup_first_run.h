#pragma once

#include <filesystem>
#include <functional>
#include <optional>

namespace tomiza::host {

inline constexpr const char* data_folder_name = "Tomiza";
inline constexpr const char* first_run_marker_name = "autostart_initialized.flag";

// Creates the data folder inside `local_app_data` and, when the first-run marker is not there,
// turns autostart on and writes the marker ("1"). The marker is written even when autostart
// failed, so a failed first attempt is not repeated. Without a local application-data folder
// nothing happens; every failure is ignored.
void prepare_data_folder(const std::optional<std::filesystem::path>& local_app_data,
                         const std::function<void()>& turn_autostart_on);

}  // namespace tomiza::host
