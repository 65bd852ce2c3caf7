#include "platform/paths.h"

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

namespace tomiza::platform {

std::optional<std::filesystem::path> local_app_data_dir() {
    if (const char* explicit_dir = std::getenv("LOCALAPPDATA")) return std::filesystem::path(explicit_dir);
    // The desktop's base-directory rules ignore a relative XDG_DATA_HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return std::filesystem::path(xdg);
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share";
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> executable_path() {
    std::error_code ec;
    auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::nullopt;
    // Once an update has replaced the file on disk the kernel appends this marker; the path
    // that relaunches and registrations need is the one without it.
    constexpr std::string_view deleted_marker = " (deleted)";
    std::string text = path.string();
    if (text.ends_with(deleted_marker)) text.resize(text.size() - deleted_marker.size());
    return std::filesystem::path(text);
}

unsigned long current_process_id() { return static_cast<unsigned long>(getpid()); }

}  // namespace tomiza::platform
