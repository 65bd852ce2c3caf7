/*
 * Builds push-to-talk's shared cells and applies a new setting to them.
 */
#include "ptt/ptt_controller.h"

#include "ptt/ptt_key_map.h"

#include <utility>

namespace tomiza::ptt {

PttController PttController::create() {
    PttController controller;
    controller.enabled = std::make_shared<std::atomic<bool>>(false);
    controller.vk_code = std::make_shared<std::atomic<std::uint32_t>>(default_vk_code);
    controller.pressed = std::make_shared<std::atomic<bool>>(false);
    controller.changed = std::make_shared<platform::WakeSignal>();
    return controller;
}

PttConfigResult configure_ptt(const PttController& controller, bool enabled, std::string key_name) {
    const std::uint32_t code = map_ptt_key(key_name);
    // The key is stored before the flag, so a watcher that reads the flag first never pairs a
    // newly enabled state with the old key.
    controller.vk_code->store(code);
    controller.enabled->store(enabled);
    if (!enabled) controller.pressed->store(false);
    // Notified after every store, so the woken watcher reads the finished setting.
    controller.changed->notify();
    return PttConfigResult{enabled, std::move(key_name), code};
}

}  // namespace tomiza::ptt
