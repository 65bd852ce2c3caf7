#include "platform/paths.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace tomiza::platform {

std::optional<std::filesystem::path> local_app_data_dir() {
    if (const char* explicit_dir = std::getenv("LOCALAPPDATA")) return std::filesystem::path(explicit_dir);
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg);
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share";
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> executable_path() {
    std::error_code ec;
    auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::nullopt;
    return path;
}

unsigned long current_process_id() { return static_cast<unsigned long>(getpid()); }

}  // namespace tomiza::platform
