#include "telemetry/runtime_telemetry.h"

#include "platform/os_info.h"
#include "platform/paths.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>
#include <utility>

namespace tomiza::telemetry {
namespace {

struct KnownGame {
    std::string_view key;
    std::string_view display;
};

// Tested in this order; a name that holds two keys gets the earlier row.
constexpr std::array<KnownGame, 11> known_games{{
    {"valorant", "Valorant"},
    {"cs2.exe", "Counter-Strike 2"},
    {"league of legends", "League of Legends"},
    {"fc25", "EA SPORTS FC"},
    {"fc26", "EA SPORTS FC"},
    {"rustclient", "Rust"},
    {"gta5.exe", "GTA V"},
    {"minecraft", "Minecraft"},
    {"tslgame", "PUBG: Battlegrounds"},
    {"dota2.exe", "Dota 2"},
    {"r5apex.exe", "Apex Legends"},
}};

constexpr std::array<std::string_view, 3> streamer_keys{"obs64", "streamlabs", "xsplit"};

// Only ASCII letters are lower-cased: the keys are ASCII, and other characters stay as they are.
std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

constexpr double bytes_to_mebibytes = 9.5367431640625e-07;

// The CPU figure is a single-precision number; it is carried as the double that prints as the
// float's shortest form, so the page sees "0.25" rather than the float's binary expansion.
double as_json_float(float value) {
    std::array<char, 64> text{};
    const auto written = std::to_chars(text.data(), text.data() + text.size(), value);
    double widened = value;
    std::from_chars(text.data(), written.ptr, widened);
    return widened;
}

}  // namespace

RuntimeTelemetry summarise_runtime(bool game_mode_enabled, const platform::ProcessSnapshot& snapshot,
                                   unsigned long own_pid, std::string os_name) {
    RuntimeTelemetry telemetry;
    telemetry.game_mode_enabled = game_mode_enabled;
    telemetry.os_name = std::move(os_name);

    float cpu = 0;
    for (const auto& process : snapshot.processes) {
        if (process.pid != own_pid) continue;
        const auto figures = process.figures.value_or(platform::ProcessFigures{});
        telemetry.process_memory_mb = static_cast<double>(figures.working_set_bytes) * bytes_to_mebibytes;
        // CPU time so far against the time of all processors since boot, in per cent of one
        // processor: a lifetime average, not the current load.
        if (snapshot.system_cpu_time != 0) {
            cpu = static_cast<float>(100.0 * snapshot.logical_processors * static_cast<double>(figures.cpu_time) /
                                     static_cast<double>(snapshot.system_cpu_time));
        }
        break;
    }
    if (std::isfinite(cpu)) telemetry.cpu_usage_percent = cpu;

    for (const auto& process : snapshot.processes) {
        const std::string name = ascii_lower(process.name);
        for (const auto key : streamer_keys) {
            if (name.find(key) != std::string::npos) telemetry.streamer_software_detected = true;
        }
        if (telemetry.detected_game) continue;
        for (const auto& game : known_games) {
            if (name.find(game.key) != std::string::npos) {
                telemetry.detected_game = std::string(game.display);
                break;
            }
        }
    }
    return telemetry;
}

TelemetrySources system_telemetry_sources() {
    return TelemetrySources{platform::current_process_id(), platform::take_process_snapshot,
                            platform::os_display_name};
}

RuntimeTelemetry get_runtime_telemetry(const GameModeState& state, const TelemetrySources& sources) {
    const bool game_mode_enabled = state.game_mode->load();
    const auto snapshot = sources.take_snapshot(sources.own_pid);
    return summarise_runtime(game_mode_enabled, snapshot, sources.own_pid, sources.os_name());
}

nlohmann::ordered_json to_json(const RuntimeTelemetry& telemetry) {
    nlohmann::ordered_json json;
    json["process_memory_mb"] = telemetry.process_memory_mb;
    json["cpu_usage_percent"] =
        telemetry.cpu_usage_percent ? nlohmann::ordered_json(as_json_float(*telemetry.cpu_usage_percent))
                                    : nlohmann::ordered_json(nullptr);
    json["game_mode_enabled"] = telemetry.game_mode_enabled;
    json["os_name"] = telemetry.os_name;
    json["detected_game"] =
        telemetry.detected_game ? nlohmann::ordered_json(*telemetry.detected_game) : nlohmann::ordered_json(nullptr);
    json["streamer_software_detected"] = telemetry.streamer_software_detected;
    return json;
}

}  // namespace tomiza::telemetry
