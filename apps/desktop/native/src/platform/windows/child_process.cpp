#include "platform/child_process.h"

#include <windows.h>

#include "platform/windows/process_start.h"

namespace tomiza::platform {

std::optional<int> run_and_wait(const ChildCommand& command) {
    PROCESS_INFORMATION info{};
    if (windows::start_hidden_process(command, info) != ERROR_SUCCESS) return std::nullopt;
    CloseHandle(info.hThread);
    std::optional<int> result;
    DWORD exit_code = 0;
    if (WaitForSingleObject(info.hProcess, INFINITE) == WAIT_OBJECT_0 &&
        GetExitCodeProcess(info.hProcess, &exit_code)) {
        result = static_cast<int>(exit_code);
    }
    CloseHandle(info.hProcess);
    return result;
}

bool start_detached(const ChildCommand& command) {
    PROCESS_INFORMATION info{};
    if (windows::start_hidden_process(command, info) != ERROR_SUCCESS) return false;
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return true;
}

}  // namespace tomiza::platform
