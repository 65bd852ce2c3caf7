#include "app/setup_first_run.h"

#include <fstream>
#include <system_error>

namespace tomiza::host {

void prepare_data_folder(const std::optional<std::filesystem::path>& local_app_data,
                         const std::function<void()>& turn_autostart_on) {
    if (!local_app_data) return;
    const auto folder = *local_app_data / data_folder_name;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);

    const auto marker = folder / first_run_marker_name;
    // Only the marker's existence counts; one that cannot be looked at counts as missing.
    const auto status = std::filesystem::status(marker, ec);
    if (!ec && std::filesystem::exists(status)) return;

    turn_autostart_on();
    std::ofstream(marker, std::ios::binary | std::ios::trunc) << '1';
}

}  // namespace tomiza::host
