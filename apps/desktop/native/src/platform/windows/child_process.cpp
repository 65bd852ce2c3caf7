#include "platform/child_process.h"

#include <windows.h>

#include "platform/windows/process_start.h"

namespace tomiza::platform {

std::optional<int> run_and_wait(const ChildCommand& command) {
    const auto run = windows::run_hidden_and_wait(command);
    if (!run.started()) return std::nullopt;
    return static_cast<int>(run.exit_code);
}

WatchedRun run_and_watch(const ChildCommand& command, const std::function<bool()>& keep_going,
                         std::chrono::milliseconds interval) {
    PROCESS_INFORMATION info{};
    if (windows::start_hidden_process(command, info) != ERROR_SUCCESS) return {};
    CloseHandle(info.hThread);
    // A job that kills what it holds once its last handle closes: the system closes ours when this
    // process ends, however it ends, so the child never runs on after the program is gone.
    const HANDLE job = CreateJobObjectW(nullptr, nullptr);
    if (job != nullptr) {
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof(limits));
        AssignProcessToJobObject(job, info.hProcess);
    }
    const auto wait_ms = static_cast<DWORD>(interval.count() > 0 ? interval.count() : 1);
    WatchedRun run;
    for (;;) {
        const DWORD waited = WaitForSingleObject(info.hProcess, wait_ms);
        if (waited == WAIT_OBJECT_0) {
            DWORD code = 0;
            // A child whose end cannot be read counts as a failed one.
            if (GetExitCodeProcess(info.hProcess, &code)) run = {WatchedRun::End::exited, static_cast<int>(code)};
            break;
        }
        if (waited != WAIT_TIMEOUT) break;
        if (!keep_going()) {
            TerminateProcess(info.hProcess, 1);
            WaitForSingleObject(info.hProcess, INFINITE);
            run = {WatchedRun::End::stopped, 0};
            break;
        }
    }
    CloseHandle(info.hProcess);
    if (job != nullptr) CloseHandle(job);
    return run;
}

bool start_detached(const ChildCommand& command) {
    PROCESS_INFORMATION info{};
    if (windows::start_hidden_process(command, info) != ERROR_SUCCESS) return false;
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return true;
}

}  // namespace tomiza::platform
