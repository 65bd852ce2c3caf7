#pragma once

#include <functional>

namespace tomiza::platform {

// Calls `on_request`, on a thread of its own, each time the system asks the program to end
// (on Linux: SIGTERM, SIGINT, SIGHUP), so it can close down in order instead of dying with
// unwritten data. Must run before any other thread starts. False when it could not be set up.
bool watch_termination_requests(std::function<void()> on_request);

}  // namespace tomiza::platform
