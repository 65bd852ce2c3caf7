#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "base/result.h"

namespace tomiza::platform {

// Runs `body` on a new thread with a stack of exactly `stack_bytes` and the given name (the system
// may shorten it), and waits for the thread to end. Fails with the system's error text when the
// thread could not be started.
Status run_on_thread_with_stack(std::size_t stack_bytes, const std::string& name, const std::function<void()>& body);

}  // namespace tomiza::platform
