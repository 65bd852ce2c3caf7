#include "platform/paths.h"

#include <windows.h>

#include "platform/windows/module_file_name.h"
#include "platform/windows/wide_text.h"

namespace tomiza::platform {

std::optional<std::filesystem::path> local_app_data_dir() {
    // Only the variable counts, as it does for the updates folder: a set but empty value means
    // the working directory, an unset one means no folder at all.
    SetLastError(ERROR_SUCCESS);
    DWORD needed = GetEnvironmentVariableW(L"LOCALAPPDATA", nullptr, 0);
    if (needed == 0) {
        if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
        return std::filesystem::path();
    }
    std::wstring value;
    while (true) {
        value.resize(needed);
        const DWORD written = GetEnvironmentVariableW(L"LOCALAPPDATA", value.data(), needed);
        if (written == 0) {
            if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
            return std::filesystem::path();
        }
        if (written < needed) {
            value.resize(written);
            return std::filesystem::path(value);
        }
        needed = written;  // it grew in between; try again with the new size
    }
}

std::optional<std::filesystem::path> executable_path() {
    const auto name = windows::module_file_name(nullptr);
    if (!name) return std::nullopt;
    // Text is what the registry and the install script receive, so the path is carried as its
    // text form: a unit that is not valid UTF-16 reads as U+FFFD there, as everywhere else.
    return std::filesystem::path(windows::to_wide(windows::from_wide(*name)));
}

unsigned long current_process_id() { return GetCurrentProcessId(); }

}  // namespace tomiza::platform
