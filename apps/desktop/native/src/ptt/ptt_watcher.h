#pragma once

#include "platform/key_state.h"
#include "ptt/ptt_controller.h"

#include <chrono>
#include <functional>

namespace tomiza::ptt {

// Sends "tomiza://ptt-state" with the key's new state; its outcome is not looked at.
using PttStateEmitter = std::function<void(bool pressed)>;

inline constexpr std::chrono::milliseconds poll_interval_enabled{20};
inline constexpr std::chrono::milliseconds poll_interval_disabled{150};

// One look at the key: reports a change of its pressed state and says how long to sleep before
// the next look.
std::chrono::milliseconds ptt_poll_once(const PttController& controller, platform::KeyStateReader& keys,
                                        const PttStateEmitter& emit);

// The watcher thread's body: polls forever with its own reader of the key state.
[[noreturn]] void ptt_poll_loop(PttController controller, PttStateEmitter emit);

}  // namespace tomiza::ptt
