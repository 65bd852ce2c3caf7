#pragma once

#include <windows.h>

#include <vector>

#include "platform/child_process.h"

namespace tomiza::platform::windows {

// Where a child's standard output and error go.
enum class ChildOutput {
    inherit,  // this process's own streams (a GUI process normally has none)
    discard,  // the null device: for tools asked only for their exit code
};

// Starts the command without a console window (CREATE_NO_WINDOW), with its output as `output`
// says and no standard input. The program is found by the system's program search
// unless it is a path. The child inherits its standard streams and the handles in `handed_over`
// (which must be inheritable), nothing else. On success `info` holds the child's handles, which
// the caller closes. ERROR_SUCCESS, or the system's error code.
DWORD start_hidden_process(const ChildCommand& command, PROCESS_INFORMATION& info,
                           ChildOutput output = ChildOutput::inherit, const std::vector<HANDLE>& handed_over = {});

// How a child that was waited for went: either it could not be started (the system's error
// code), or it ended with an exit code.
struct ChildRun {
    DWORD start_error = ERROR_SUCCESS;
    DWORD exit_code = 0;
    bool started() const { return start_error == ERROR_SUCCESS; }
};

// Starts the command as `start_hidden_process` does and waits for it to end.
ChildRun run_hidden_and_wait(const ChildCommand& command, ChildOutput output = ChildOutput::inherit);

}  // namespace tomiza::platform::windows
