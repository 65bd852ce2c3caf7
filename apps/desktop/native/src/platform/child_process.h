#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tomiza::platform {

// A program and its arguments, passed to the system as a vector so that no text is ever
// re-read by a shell. The child gets no console window and no inherited standard input.
struct ChildCommand {
    std::string program;
    std::vector<std::string> args;
};

// Runs the command and waits for it. The exit code, or nullopt when it could not be started
// or did not end normally.
std::optional<int> run_and_wait(const ChildCommand& command);

// Starts the command and returns without waiting; the child is reaped by the system.
// False when it could not be started.
bool start_detached(const ChildCommand& command);

}  // namespace tomiza::platform
