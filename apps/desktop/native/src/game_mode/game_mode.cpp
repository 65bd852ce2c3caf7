/*
 * Keeps game mode's shared atomic cells and trims the process's memory while game mode is on.
 * Turning game mode on trims at once, and the loop then trims every trim_period for as long as the
 * cell stays on.
 */
#include "game_mode/game_mode.h"

#include "platform/memory_trim.h"
#include "platform/precise_sleep.h"

namespace tomiza::game_mode {

GameModeState GameModeState::create() {
    GameModeState state;
    state.game_mode = std::make_shared<std::atomic<bool>>(false);
    state.minimize_to_tray = std::make_shared<std::atomic<bool>>(true);
    return state;
}

void trim_working_set() { platform::trim_process_memory(); }

bool set_game_mode(const GameModeState& state, bool enabled, TrimFunction trim) {
    state.game_mode->store(enabled);
    if (enabled) trim();
    return enabled;
}

bool set_minimize_to_tray(const GameModeState& state, bool enabled) {
    state.minimize_to_tray->store(enabled);
    return enabled;
}

void game_mode_trim_tick(const std::atomic<bool>& game_mode, TrimFunction trim) {
    if (game_mode.load()) trim();
}

// The shared_ptr copy keeps the cell alive for the loop, which never returns.
void game_mode_trim_loop(std::shared_ptr<std::atomic<bool>> game_mode) {
    for (;;) {
        platform::precise_sleep(trim_period);
        game_mode_trim_tick(*game_mode);
    }
}

}  // namespace tomiza::game_mode
