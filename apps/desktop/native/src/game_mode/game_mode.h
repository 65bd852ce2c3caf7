#pragma once

#include "game_mode/game_mode_state.h"

#include <atomic>
#include <chrono>
#include <memory>

namespace tomiza::game_mode {

// Gives the host's memory pages back to the system at once; they return as they are used.
void trim_working_set();

using TrimFunction = void (*)();

// Turns game mode on or off; turning it on (again) trims at once. Answers `enabled`.
bool set_game_mode(const GameModeState& state, bool enabled, TrimFunction trim = trim_working_set);

// Decides whether closing the main window only hides it. Answers `enabled`; trims nothing.
bool set_minimize_to_tray(const GameModeState& state, bool enabled);

inline constexpr std::chrono::seconds trim_period{15};

// One wake-up of the trim thread: trims while game mode is on.
void game_mode_trim_tick(const std::atomic<bool>& game_mode, TrimFunction trim = trim_working_set);

// The trim thread's body: wakes every 15 s, counted from the end of the previous wake-up.
[[noreturn]] void game_mode_trim_loop(std::shared_ptr<std::atomic<bool>> game_mode);

}  // namespace tomiza::game_mode
