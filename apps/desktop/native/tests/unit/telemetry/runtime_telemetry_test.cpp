/*
 * Runs get_runtime_telemetry against a FakeProc tree through fixture_sources, which ties both
 * readers to the tree's root and fixes the host's own pid. The Detection cases write command lines
 * and check which game and whether streaming software is reported. The figures tests trace memory
 * and CPU from the host's own status and stat files, and check that they fall back to zero. The
 * JSON test pins the key order and how absent values are written, and the last test reads the real
 * system.
 */
#include "telemetry/runtime_telemetry.h"

#include "fake_proc.h"
#include "platform/linux/proc_snapshot.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

using tomiza::telemetry::get_runtime_telemetry;
using tomiza::game_mode::GameModeState;
using tomiza::telemetry::TelemetrySources;

// The files under this pid are the ones whose figures are reported; other pids only serve
// detection.
constexpr unsigned long own_pid = 4242;

// The fixture tree stands in for /proc; no release description is there, as on a bare system.
TelemetrySources fixture_sources(const FakeProc& proc) {
    return TelemetrySources{
        own_pid,
        [root = proc.root()](unsigned long figures_for) {
            return tomiza::platform::linux_proc::take_process_snapshot_at(root, figures_for);
        },
        [root = proc.root()] { return tomiza::platform::linux_proc::os_release_pretty_name(root / "os-release"); }};
}

struct DetectionCase {
    const char* label;
    std::vector<std::string> cmdlines;
    std::set<std::string> games;  // any one of these may be answered; empty: none
    bool streamer;
};

class Detection : public testing::TestWithParam<DetectionCase> {};

TEST_P(Detection, MatchesLowerCasedProgramNamesFromTheCommandLine) {
    const auto& c = GetParam();
    FakeProc proc;
    proc.system_cpu(1000, 2);
    proc.process(own_pid, "/usr/bin/tomiza");
    // The other processes are numbered from 100 up, well below own_pid, so none overwrites the
    // host's files.
    unsigned long pid = 100;
    for (const auto& cmdline : c.cmdlines) proc.process(pid++, cmdline);

    const auto telemetry =
        get_runtime_telemetry(GameModeState::create(), fixture_sources(proc));

    if (c.games.empty()) {
        // *detected_game is only read when the expectation fails, and then it has a value.
        EXPECT_FALSE(telemetry.detected_game.has_value()) << *telemetry.detected_game;
    } else {
        ASSERT_TRUE(telemetry.detected_game.has_value());
        // The detected game is checked against a set because the test does not fix which of
        // several matches is answered.
        EXPECT_TRUE(c.games.contains(*telemetry.detected_game)) << *telemetry.detected_game;
    }
    EXPECT_EQ(telemetry.streamer_software_detected, c.streamer);
}

// A '|' in a command line separates the program from its arguments; the empty command line has no
// program, and its comm is left at "x".
INSTANTIATE_TEST_SUITE_P(
    Processes, Detection,
    testing::Values(
        DetectionCase{"nothing_known", {"/usr/bin/bash", "/usr/lib/firefox/firefox|-contentproc"}, {}, false},
        DetectionCase{"two_games_answer_one_of_them",
                      {"C:\\Games\\Dota 2\\dota2.exe", "/usr/bin/bash", "/opt/minecraft-launcher/minecraft-launcher"},
                      {"Dota 2", "Minecraft"}, false},
        DetectionCase{"one_name_with_two_keys_takes_the_earlier_row", {"/opt/minecraft-valorant-bridge"}, {"Valorant"}, false},
        DetectionCase{"key_with_exe_needs_the_extension", {"/home/u/cs2", "Z:\\steam\\gta5"}, {}, false},
        DetectionCase{"windows_path_and_capitals", {"C:\\Program Files\\Counter-Strike\\CS2.EXE|-novid"},
                      {"Counter-Strike 2"}, false},
        DetectionCase{"name_with_blanks", {"C:\\Riot Games\\League of Legends\\Game\\League of Legends.exe"},
                      {"League of Legends"}, false},
        DetectionCase{"key_without_exe_matches_anywhere", {"/opt/games/VALORANT-Win64-Shipping.exe"}, {"Valorant"}, false},
        DetectionCase{"only_the_program_is_matched_not_its_arguments", {"/usr/bin/java|-jar|minecraft.jar"}, {}, false},
        DetectionCase{"folders_are_not_matched", {"/opt/valorant/launcher"}, {}, false},
        DetectionCase{"non_ascii_capitals_stay_unmatched", {"/opt/MİNECRAFT"}, {}, false},
        DetectionCase{"streamer_in_capitals", {"C:\\obs-studio\\bin\\64bit\\OBS64.EXE"}, {}, true},
        DetectionCase{"streamer_and_game_together", {"/usr/bin/streamlabs-desktop", "C:\\Apex\\r5apex.exe"},
                      {"Apex Legends"}, true},
        DetectionCase{"plain_obs_is_not_a_key", {"/usr/bin/obs"}, {}, false},
        DetectionCase{"kernel_thread_uses_its_short_name", {""}, {}, false}),
    [](const auto& p) { return std::string(p.param.label); });

TEST(TelemetryFigures, OwnMemoryKeepsItsFractionAndCpuIsMeasuredSinceBoot) {
    FakeProc proc;
    proc.system_cpu(100000, 4);
    proc.process(7, "/usr/bin/other");
    // Another process gets large figures, so a result taken from the wrong pid would show.
    proc.figures(7, 999999, 99999, 99999);
    proc.process(own_pid, "/usr/bin/tomiza");
    // 1536 KiB / 1024 = 1.5 MB; (200 + 50) / 100000 × 100 × 4 processors = 1.0 percent.
    proc.figures(own_pid, 1536, 200, 50);  // 1,572,864 bytes; 250 ticks of 100,000 on 4 processors

    auto state = GameModeState::create();
    // The flag is read when the telemetry is built, so setting it first makes game_mode_enabled
    // true.
    state.game_mode->store(true);
    const auto telemetry = get_runtime_telemetry(state, fixture_sources(proc));

    EXPECT_DOUBLE_EQ(telemetry.process_memory_mb, 1.5);
    ASSERT_TRUE(telemetry.cpu_usage_percent.has_value());
    EXPECT_FLOAT_EQ(*telemetry.cpu_usage_percent, 1.0f);
    EXPECT_TRUE(telemetry.game_mode_enabled);
    EXPECT_EQ(telemetry.os_name, "linux");
}

struct MissingFiguresCase {
    const char* label;
    bool own_listed;
    bool own_figures;
    unsigned long long system_ticks;
};

class TelemetryWithoutFigures : public testing::TestWithParam<MissingFiguresCase> {};

TEST_P(TelemetryWithoutFigures, AnswersZeroMemoryAndZeroCpu) {
    const auto& c = GetParam();
    FakeProc proc;
    proc.system_cpu(c.system_ticks, 8);
    proc.process(9, "/usr/bin/other");
    // pid 9 has readable figures, so zeros in the result cannot come from a process that has none.
    proc.figures(9, 2048, 10, 10);
    if (c.own_listed) proc.process(own_pid, "/usr/bin/tomiza");
    // With figures present, 1000 ticks would give a non-zero CPU share; in the system_time_zero
    // case a zero total gives 0 rather than no value.
    if (c.own_figures) proc.figures(own_pid, 0, 500, 500);

    const auto telemetry =
        get_runtime_telemetry(GameModeState::create(), fixture_sources(proc));

    EXPECT_EQ(telemetry.process_memory_mb, 0.0);
    ASSERT_TRUE(telemetry.cpu_usage_percent.has_value());
    EXPECT_EQ(*telemetry.cpu_usage_percent, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, TelemetryWithoutFigures,
                         testing::Values(MissingFiguresCase{"own_process_missing", false, false, 1000},
                                         MissingFiguresCase{"own_figures_unreadable", true, false, 1000},
                                         MissingFiguresCase{"system_time_zero", true, true, 0}),
                         [](const auto& p) { return std::string(p.param.label); });

TEST(TelemetryJson, KeysInDocumentedOrderAndCpuAsItsShortestSinglePrecisionForm) {
    tomiza::telemetry::RuntimeTelemetry telemetry;
    telemetry.process_memory_mb = 1.5;
    // 400 / 30000 in single precision is written with the fewest digits that give back the same
    // float: 0.013333334.
    telemetry.cpu_usage_percent = 100.0f * 4 * 1 / 30000;
    telemetry.game_mode_enabled = false;
    telemetry.os_name = "Debian GNU/Linux 12 (bookworm)";
    telemetry.detected_game = "PUBG: Battlegrounds";
    telemetry.streamer_software_detected = true;
    const std::string full =
        R"j({"process_memory_mb":1.5,"cpu_usage_percent":0.013333334,"game_mode_enabled":false,)j"
        R"j("os_name":"Debian GNU/Linux 12 (bookworm)","detected_game":"PUBG: Battlegrounds",)j"
        R"j("streamer_software_detected":true})j";
    EXPECT_EQ(tomiza::telemetry::to_json(telemetry).dump(), full);

    // Empty optionals keep their keys in the same place, each with the value null.
    telemetry.cpu_usage_percent.reset();
    telemetry.detected_game.reset();
    const std::string with_nulls =
        R"j({"process_memory_mb":1.5,"cpu_usage_percent":null,"game_mode_enabled":false,)j"
        R"j("os_name":"Debian GNU/Linux 12 (bookworm)","detected_game":null,"streamer_software_detected":true})j";
    EXPECT_EQ(tomiza::telemetry::to_json(telemetry).dump(), with_nulls);
}

// The real process file system: the host finds itself and its own memory.
TEST(TelemetryOnThisSystem, FindsTheOwnProcess) {
    // Real figures change from run to run, so only lower bounds and a non-empty name are checked.
    const auto telemetry = get_runtime_telemetry(GameModeState::create(), tomiza::telemetry::system_telemetry_sources());
    EXPECT_GT(telemetry.process_memory_mb, 0.0);
    ASSERT_TRUE(telemetry.cpu_usage_percent.has_value());
    EXPECT_GE(*telemetry.cpu_usage_percent, 0.0f);
    EXPECT_FALSE(telemetry.os_name.empty());
}

}  // namespace
