#pragma once

#include "game_mode/game_mode_state.h"
#include "platform/process_snapshot.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>

namespace tomiza::telemetry {

using game_mode::GameModeState;

// How the host is doing and what runs beside it, as the page's resource display and its automatic
// game and streamer switches need it.
struct RuntimeTelemetry {
    double process_memory_mb = 0;
    std::optional<float> cpu_usage_percent;
    bool game_mode_enabled = false;
    std::string os_name;
    std::optional<std::string> detected_game;
    bool streamer_software_detected = false;
};

// Builds the answer from one snapshot. `own_pid` names the host's own process; when it is not in
// the snapshot, memory and CPU are 0.
RuntimeTelemetry summarise_runtime(bool game_mode_enabled, const platform::ProcessSnapshot& snapshot,
                                   unsigned long own_pid, std::string os_name);

// Where the system is looked at.
struct TelemetrySources {
    unsigned long own_pid = 0;
    std::function<platform::ProcessSnapshot(unsigned long figures_for)> take_snapshot;
    std::function<std::string()> os_name;
};

// The running system and this process.
TelemetrySources system_telemetry_sources();

// Reads game mode first, then takes one fresh snapshot; nothing is kept between calls.
RuntimeTelemetry get_runtime_telemetry(const GameModeState& state, const TelemetrySources& sources);

// The answer's JSON object, its keys in the order the page documents them.
nlohmann::ordered_json to_json(const RuntimeTelemetry& telemetry);

}  // namespace tomiza::telemetry
