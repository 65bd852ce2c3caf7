#pragma once

#include <atomic>
#include <memory>

namespace tomiza::game_mode {

// Game mode's shared cells. Each cell is reference-counted on its own, so the command handler, the
// tray and close handlers and the trim thread hold the very same atomics without any lock.
struct GameModeState {
    std::shared_ptr<std::atomic<bool>> game_mode;
    std::shared_ptr<std::atomic<bool>> minimize_to_tray;

    // Game mode off, minimize-to-tray on; the cells are made in the order of the fields.
    static GameModeState create();
};

}  // namespace tomiza::game_mode
