#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>

#include "telemetry/runtime_telemetry.h"
#include "platform/windows/wide_text.h"
#include "wine_test_support.h"

// The telemetry command's answer as the Windows backend makes it: this process found in the
// Toolhelp list, finite figures, the edition from the registry, and other programs recognised by
// their executable names.
namespace tomiza::telemetry {
namespace {

constexpr const wchar_t* current_version = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";

std::wstring machine_value(const wchar_t* name) {
    std::wstring text(1024, L'\0');
    DWORD bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    if (RegGetValueW(HKEY_LOCAL_MACHINE, current_version, name, RRF_RT_REG_SZ, nullptr, text.data(), &bytes) !=
        ERROR_SUCCESS) {
        return {};
    }
    text.resize(wcsnlen(text.c_str(), text.size()));
    return text;
}

void set_machine_value(const wchar_t* name, const std::wstring& value) {
    RegSetKeyValueW(HKEY_LOCAL_MACHINE, current_version, name, REG_SZ, value.c_str(),
                    static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

// Stand-ins that stay in the process list for a while under the names of a game and of a
// streaming program.
class RunningPrograms {
public:
    explicit RunningPrograms(std::initializer_list<const wchar_t*> names) {
        wine_test::ScopedEnv linger(L"TOMIZA_STUB_LINGER_MS", L"30000");
        for (const auto* name : names) {
            const auto program = m_dir.path() / name;
            wine_test::install_recorder(program);
            std::wstring line = L"\"" + program.native() + L"\"";
            STARTUPINFOW startup{};
            startup.cb = sizeof(startup);
            PROCESS_INFORMATION info{};
            // Without a console of their own: a console is served by a host process that the
            // starting program spawns, and under Wine one whose stand-in was ended while still
            // starting could stay on, holding the test's output open so that its run never ended.
            if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr, nullptr,
                               &startup, &info)) {
                CloseHandle(info.hThread);
                m_processes.push_back(info.hProcess);
            }
        }
    }
    ~RunningPrograms() {
        for (const HANDLE process : m_processes) {
            TerminateProcess(process, 0);
            WaitForSingleObject(process, 5000);
            CloseHandle(process);
        }
    }
    RunningPrograms(const RunningPrograms&) = delete;
    RunningPrograms& operator=(const RunningPrograms&) = delete;
    std::size_t count() const { return m_processes.size(); }

private:
    wine_test::ScratchDir m_dir{L"tomiza telemetry"};
    std::vector<HANDLE> m_processes;
};

TEST(WindowsTelemetry, ReportsThisProcessTheEditionAndWhatRunsBeside) {
    const std::wstring old_product = machine_value(L"ProductName");
    const std::wstring old_build = machine_value(L"CurrentBuildNumber");
    set_machine_value(L"ProductName", L"Windows 10 Pro");
    set_machine_value(L"CurrentBuildNumber", L"22631");
    RunningPrograms programs{L"VALORANT-Win64-Shipping.exe", L"OBS64.EXE"};
    ASSERT_EQ(programs.count(), 2u);

    auto state = GameModeState::create();
    state.game_mode->store(true);
    const auto telemetry = get_runtime_telemetry(state, system_telemetry_sources());
    set_machine_value(L"ProductName", old_product);
    set_machine_value(L"CurrentBuildNumber", old_build);

    EXPECT_TRUE(std::isfinite(telemetry.process_memory_mb));
    EXPECT_GT(telemetry.process_memory_mb, 1.0);
    ASSERT_TRUE(telemetry.cpu_usage_percent.has_value());
    EXPECT_TRUE(std::isfinite(*telemetry.cpu_usage_percent));
    EXPECT_GE(*telemetry.cpu_usage_percent, 0.0f);
    EXPECT_TRUE(telemetry.game_mode_enabled);
    EXPECT_EQ(telemetry.os_name, "Windows 11 Pro");
    EXPECT_EQ(telemetry.detected_game, "Valorant");
    EXPECT_TRUE(telemetry.streamer_software_detected);
}

TEST(WindowsTelemetry, NothingKnownRunningIsNoGameAndNoStreamer) {
    RunningPrograms programs{L"cs2.com", L"notepad-obs.exe"};
    const auto telemetry = get_runtime_telemetry(GameModeState::create(), system_telemetry_sources());
    EXPECT_EQ(telemetry.detected_game, std::nullopt);
    EXPECT_FALSE(telemetry.streamer_software_detected);
    EXPECT_FALSE(telemetry.game_mode_enabled);
}

}  // namespace
}  // namespace tomiza::telemetry
