#pragma once

#include "platform/key_state.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace tomiza::ptt {

// The Windows virtual-key code of the V key: the key watched until the page names another one.
inline constexpr std::uint32_t default_vk_code = 86;

// Push-to-talk's shared cells. Each cell is reference-counted on its own, so the command handler
// and the watcher thread hold the very same atomics without any lock between them.
struct PttController {
    std::shared_ptr<std::atomic<bool>> enabled;
    std::shared_ptr<std::atomic<std::uint32_t>> vk_code;
    std::shared_ptr<std::atomic<bool>> pressed;
    // Wakes the watcher after a change of the cells above, so it never sleeps on a stale setting.
    std::shared_ptr<platform::WakeSignal> changed;

    // Off, watching V, not pressed; the cells are made in the order of the fields.
    static PttController create();
};

// What `configure_ptt` answers: the key name exactly as the page sent it, and the code it became.
struct PttConfigResult {
    bool enabled = false;
    std::string key_name;
    std::uint32_t vk_code = default_vk_code;
};

// Stores the key's code before the on/off flag, so a watcher that sees push-to-talk newly on
// also sees this call's key; turning it off forgets the held state without telling the page.
// The watcher is woken to look at the new setting at once.
PttConfigResult configure_ptt(const PttController& controller, bool enabled, std::string key_name);

}  // namespace tomiza::ptt
