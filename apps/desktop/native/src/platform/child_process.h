#pragma once

#include <chrono>
#include <functional>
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

// How a watched child went: ended with an exit code, stopped because the watcher asked to, or
// never started or did not end normally.
struct WatchedRun {
    enum class End { exited, stopped, failed };
    End end = End::failed;
    int exit_code = 0;
};

// Runs the command and asks `keep_going` every `interval` while it runs; when that answers false,
// the child is killed at once and reaped. For a child whose output must stay within a bound that
// it cannot keep itself. The child also ends when this process ends, however it ends, so that it
// never writes on after the program is gone. It inherits no descriptor but the standard three.
// The program is named by its full path; it is not searched.
WatchedRun run_and_watch(const ChildCommand& command, const std::function<bool()>& keep_going,
                         std::chrono::milliseconds interval);

// Starts the command and returns without waiting; the child is reaped by the system.
// False when it could not be started.
bool start_detached(const ChildCommand& command);

}  // namespace tomiza::platform
