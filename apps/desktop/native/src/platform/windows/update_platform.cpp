#include "platform/update_platform.h"

#include <windows.h>

#include "platform/windows/process_start.h"
#include "platform/windows/wide_text.h"

namespace tomiza::platform {

std::filesystem::path update_download_tool() { return std::filesystem::path(L"C:\\Windows\\System32\\curl.exe"); }

bool is_installer_header(std::string_view first_bytes) { return first_bytes.starts_with("MZ"); }

// Windows starts a program by its name and header; a downloaded file needs no change for that.
bool make_installer_runnable(const std::filesystem::path&) { return true; }

InstallScriptLanguage install_script_language() { return InstallScriptLanguage::powershell; }

Status start_install_script(const std::string& script) {
    const ChildCommand command{
        "powershell.exe",
        {"-NoProfile", "-NonInteractive", "-WindowStyle", "Hidden", "-Command", script},
    };
    PROCESS_INFORMATION info{};
    const DWORD error = windows::start_hidden_process(command, info);
    if (error != ERROR_SUCCESS) return Failure{windows::system_error_text(error)};
    // The script outlives this process, which ends right after; nothing here waits for it.
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return {};
}

}  // namespace tomiza::platform
