#include "platform/child_process.h"

#include <windows.h>

#include "platform/windows/process_start.h"

namespace tomiza::platform {

std::optional<int> run_and_wait(const ChildCommand& command) {
    const auto run = windows::run_hidden_and_wait(command);
    if (!run.started()) return std::nullopt;
    return static_cast<int>(run.exit_code);
}

bool start_detached(const ChildCommand& command) {
    PROCESS_INFORMATION info{};
    if (windows::start_hidden_process(command, info) != ERROR_SUCCESS) return false;
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return true;
}

}  // namespace tomiza::platform
