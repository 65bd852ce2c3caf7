#include "ptt/ptt_watcher.h"

namespace tomiza::ptt {

PttWait ptt_poll_once(const PttController& controller, platform::KeyStateReader& keys, const PttStateEmitter& emit) {
    // The flag is loaded before the code (both sequentially consistent), and configure_ptt stores
    // them the other way round, so a newly enabled watcher never polls the previous key.
    if (!controller.enabled->load()) return PttWait::setting_change;
    const std::uint32_t code = controller.vk_code->load();
    const bool down = keys.is_down(code);
    const bool was_down = controller.pressed->exchange(down);
    if (down != was_down) emit(down);
    return PttWait::key_input;
}

void ptt_poll_loop(PttController controller, PttStateEmitter emit) {
    const auto keys = platform::open_key_state_reader();
    for (;;) keys->wait(*controller.changed, ptt_poll_once(controller, *keys, emit) == PttWait::key_input);
}

}  // namespace tomiza::ptt
