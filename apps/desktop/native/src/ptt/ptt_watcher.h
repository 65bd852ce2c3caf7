#pragma once

#include "platform/key_state.h"
#include "ptt/ptt_controller.h"

#include <functional>

namespace tomiza::ptt {

// Sends "tomiza://ptt-state" with the key's new state; its outcome is not looked at.
using PttStateEmitter = std::function<void(bool pressed)>;

// What the watcher sleeps on after a look at the key: while push-to-talk is off only a change of
// its setting wakes it; while it is on, key and button input wakes it too.
enum class PttWait { setting_change, key_input };

// One look at the key: reports a change of its pressed state and says what to wait for before
// the next look.
PttWait ptt_poll_once(const PttController& controller, platform::KeyStateReader& keys, const PttStateEmitter& emit);

// The watcher thread's body: looks at the key whenever input or a new setting may have changed
// its state, forever, with its own reader of the key state.
[[noreturn]] void ptt_poll_loop(PttController controller, PttStateEmitter emit);

}  // namespace tomiza::ptt
