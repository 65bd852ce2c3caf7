#pragma once

#include <windows.h>

#include "platform/child_process.h"

namespace tomiza::platform::windows {

// Starts the command without a console window (CREATE_NO_WINDOW), with this process's standard
// output and error and no standard input. The program is found by the system's program search
// unless it is a path. On success `info` holds the child's handles, which the caller closes.
// ERROR_SUCCESS, or the system's error code.
DWORD start_hidden_process(const ChildCommand& command, PROCESS_INFORMATION& info);

}  // namespace tomiza::platform::windows
