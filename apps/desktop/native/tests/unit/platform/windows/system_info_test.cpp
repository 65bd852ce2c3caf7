/*
 * Tests the platform layer against the live system. The OS display name is driven by temporarily
 * rewriting two machine registry values, and the process snapshot and memory trim run on this test
 * process itself. Key state is read while input is injected with SendInput, and command-line
 * splitting and deep-link selection are checked on fixed strings. ScopedMachineValue records a
 * registry value when constructed and puts it back in its destructor, so each parameterised case
 * sees only its own values. The stack-thread and launch-argument tests query the running thread
 * and process directly.
 */
#include <windows.h>
#include <psapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>

#include "integration/deep_link.h"
#include "platform/key_state.h"
#include "platform/memory_trim.h"
#include "platform/os_info.h"
#include "platform/process_snapshot.h"
#include "platform/stack_thread.h"
#include "platform/windows/launch_arguments.h"
#include "platform/windows/wide_text.h"

// Telemetry sources, the key state and the command line, against Wine's own implementations.
namespace tomiza::platform {
namespace {

constexpr const wchar_t* current_version = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";

// Replaces one HKLM value (or removes it, with nullopt) until the end of the test.
class ScopedMachineValue {
public:
    // Reads at most 1024 wide characters. If the read fails or the value is not REG_SZ, m_old
    // stays empty and the destructor deletes the value instead of restoring it.
    ScopedMachineValue(const wchar_t* name, std::optional<std::wstring> value) : m_name(name) {
        std::wstring old(1024, L'\0');
        DWORD bytes = static_cast<DWORD>(old.size() * sizeof(wchar_t));
        if (RegGetValueW(HKEY_LOCAL_MACHINE, current_version, name, RRF_RT_REG_SZ, nullptr, old.data(), &bytes) ==
            ERROR_SUCCESS) {
            // The buffer holds the string plus trailing nulls, so wcsnlen gives the real length
            // and the rest is cut off.
            old.resize(wcsnlen(old.c_str(), old.size()));
            m_old = old;
        }
        set(value);
    }
    // The destructor restores the old value even when a failed assertion leaves the test early.
    ~ScopedMachineValue() { set(m_old); }
    ScopedMachineValue(const ScopedMachineValue&) = delete;
    ScopedMachineValue& operator=(const ScopedMachineValue&) = delete;

private:
    void set(const std::optional<std::wstring>& value) {
        if (value) {
            // The byte count includes the terminating null. For 'abc' it is (3 + 1) * 2 = 8 bytes.
            RegSetKeyValueW(HKEY_LOCAL_MACHINE, current_version, m_name.c_str(), REG_SZ, value->c_str(),
                            static_cast<DWORD>((value->size() + 1) * sizeof(wchar_t)));
        } else {
            RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, current_version, m_name.c_str());
        }
    }
    std::wstring m_name;
    // Stays empty when the value did not exist beforehand, so restoring removes it again.
    std::optional<std::wstring> m_old;
};

// A nullopt product or build removes that registry value for the case.
struct EditionCase {
    const char* name;
    std::optional<std::wstring> product;
    std::optional<std::wstring> build;
    std::string expected;
};

class OsDisplayName : public testing::TestWithParam<EditionCase> {};

TEST_P(OsDisplayName, ComesFromTheRegistry) {
    // Both values are in place before the call. They are restored in reverse order of
    // construction, build first.
    ScopedMachineValue product(L"ProductName", GetParam().product);
    ScopedMachineValue build(L"CurrentBuildNumber", GetParam().build);
    EXPECT_EQ(os_display_name(), GetParam().expected);
}

// Build 22000 or higher turns a 'Windows 10' product into 'Windows 11', and 21999 does not. A
// build with trailing text, or no build at all, leaves the stored name unchanged. A missing
// product yields 'windows'. The last case expects a leading '+' build to still count as 22631 and
// non-ASCII letters to come back as UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Cases, OsDisplayName,
    testing::Values(EditionCase{"eleven_from_build_22000", L"Windows 10 Pro", L"22000", "Windows 11 Pro"},
                    EditionCase{"ten_before", L"Windows 10 Pro", L"21999", "Windows 10 Pro"},
                    EditionCase{"build_not_a_number", L"Windows 10 Home", L"22631.1", "Windows 10 Home"},
                    EditionCase{"build_missing", L"Windows 10 Home", std::nullopt, "Windows 10 Home"},
                    EditionCase{"product_missing", std::nullopt, L"22631", "windows"},
                    EditionCase{"non_ascii_kept", L"Windows 10 Pro T\u00FCrk\u00E7e", L"+22631",
                                "Windows 11 Pro T\xC3\xBCrk\xC3\xA7" "e"}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

TEST(ProcessSnapshot, FindsThisProcessWithFiniteFigures) {
    // Some CPU time of our own, so the figure is not trivially zero.
    volatile double sink = 0;
    // volatile keeps the compiler from dropping the loop, so the process has measurable CPU time
    // before the snapshot.
    for (int i = 0; i < 20'000'000; ++i) sink = sink + std::sqrt(static_cast<double>(i));

    const auto own_pid = GetCurrentProcessId();
    // own_pid names the only process whose figures are read. The loop at the end checks exactly
    // that.
    const auto snapshot = take_process_snapshot(own_pid);
    EXPECT_GE(snapshot.logical_processors, 1u);
    EXPECT_GT(snapshot.system_cpu_time, 0u);
    ASSERT_GT(snapshot.processes.size(), 1u);

    const auto own = std::find_if(snapshot.processes.begin(), snapshot.processes.end(),
                                  [&](const ProcessEntry& entry) { return entry.pid == own_pid; });
    ASSERT_NE(own, snapshot.processes.end());
    // The expected name is the test binary's file name, so renaming the target breaks this check.
    EXPECT_EQ(own->name, "windows_system_tests.exe");
    ASSERT_TRUE(own->figures.has_value());
    EXPECT_GT(own->figures->working_set_bytes, 1024u * 1024u);
    EXPECT_GT(own->figures->cpu_time, 0u);
    // With 4 processors and this process's time at one quarter of the system time, the figure is
    // 100 * 4 * 0.25 = 100. The test asks only that it be finite and positive.
    const double cpu_percent = 100.0 * snapshot.logical_processors * static_cast<double>(own->figures->cpu_time) /
                               static_cast<double>(snapshot.system_cpu_time);
    EXPECT_TRUE(std::isfinite(cpu_percent));
    EXPECT_GT(cpu_percent, 0.0);

    // Figures are read for the asked-for process only.
    for (const auto& entry : snapshot.processes) {
        if (entry.pid != own_pid) {
            EXPECT_FALSE(entry.figures.has_value()) << entry.name;
        }
    }
}

TEST(MemoryTrim, LeavesTheProcessWorking) {
    // 32 MiB, all set to 1, so the trim has touched pages to drop and the count afterwards can
    // show they kept their content.
    std::vector<char> block(32 * 1024 * 1024, 1);
    trim_process_memory();
    // Trimmed pages come back on their next use, with their content.
    EXPECT_EQ(std::count(block.begin(), block.end(), 1), static_cast<std::ptrdiff_t>(block.size()));
}

TEST(KeyState, ReportsTheSystemsHeldState) {
    auto reader = open_key_state_reader();
    ASSERT_NE(reader, nullptr);
    // Assumes nobody holds V on the machine while the tests run.
    EXPECT_FALSE(reader->is_down('V'));
    EXPECT_FALSE(reader->is_down(0x10000 + 'V'));  // beyond the key codes: never down
}

// Presses injected into the system's input queue, as a real keyboard or mouse would make them.
struct KeyCase {
    const char* name;
    std::uint32_t vk_code;
    // The press and release are stored as full INPUT records, so keyboard cases and mouse-button
    // cases share one test body.
    INPUT press;
    INPUT release;
};

INPUT key_input(WORD vk, bool down) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    // Scan code and time are left at 0. Only the key-up flag tells a release from a press.
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    return input;
}

INPUT side_button_input(DWORD button, bool down) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    // For X button events, mouseData selects which side button and dwFlags selects down or up. No
    // movement flag is set, so the pointer stays where it is.
    input.mi.mouseData = button;
    input.mi.dwFlags = down ? MOUSEEVENTF_XDOWN : MOUSEEVENTF_XUP;
    return input;
}

class HeldKey : public testing::TestWithParam<KeyCase> {};

TEST_P(HeldKey, IsDownExactlyWhileHeld) {
    auto reader = open_key_state_reader();
    INPUT press = GetParam().press;
    INPUT release = GetParam().release;
    ASSERT_EQ(SendInput(1, &press, sizeof(INPUT)), 1u);
    // The check follows SendInput directly, with no message processing in between.
    EXPECT_TRUE(reader->is_down(GetParam().vk_code));
    // An unrelated key must stay up, so the reader cannot simply report that some key is held.
    EXPECT_FALSE(reader->is_down('B'));
    // Releasing before the test ends leaves no key held for the cases that follow.
    ASSERT_EQ(SendInput(1, &release, sizeof(INPUT)), 1u);
    EXPECT_FALSE(reader->is_down(GetParam().vk_code));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeldKey,
    testing::Values(KeyCase{"v", 'V', key_input('V', true), key_input('V', false)},
                    KeyCase{"f1", VK_F1, key_input(VK_F1, true), key_input(VK_F1, false)},
                    KeyCase{"alt", VK_MENU, key_input(VK_MENU, true), key_input(VK_MENU, false)},
                    KeyCase{"tilde", VK_OEM_3, key_input(VK_OEM_3, true), key_input(VK_OEM_3, false)},
                    KeyCase{"mouse4", VK_XBUTTON1, side_button_input(XBUTTON1, true), side_button_input(XBUTTON1, false)},
                    KeyCase{"mouse5", VK_XBUTTON2, side_button_input(XBUTTON2, true), side_button_input(XBUTTON2, false)}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

struct CommandLineCase {
    const char* name;
    std::wstring line;
    std::optional<std::string> link;
};

class LaunchDeepLink : public testing::TestWithParam<CommandLineCase> {};

TEST_P(LaunchDeepLink, IsTheFirstValidLinkAfterTheProgram) {
    // split_command_line turns the raw wide line into arguments. get_launch_deep_link then returns
    // the first argument after the program that is a valid link, or nullopt if there is none.
    EXPECT_EQ(host::get_launch_deep_link(windows::split_command_line(GetParam().line)), GetParam().link);
}

// The prefix match is case-sensitive, so the upper-case scheme is skipped. The bare prefix counts
// on its own, and argument 0 is never taken even when it looks like a link. An argument holding an
// unpaired surrogate is passed over in favour of the next valid link.
INSTANTIATE_TEST_SUITE_P(
    Cases, LaunchDeepLink,
    testing::Values(
        CommandLineCase{"quoted_link_with_blanks", L"\"C:\\Program Files\\Tomiza\\tomiza.exe\" \"tomiza://invite/a b\"",
                        "tomiza://invite/a b"},
        CommandLineCase{"skips_other_arguments", L"tomiza.exe --x TOMIZA://friend/a tomiza://friend/b tomiza://c",
                        "tomiza://friend/b"},
        CommandLineCase{"bare_prefix", L"tomiza.exe tomiza://", "tomiza://"},
        CommandLineCase{"program_is_not_the_link", L"tomiza://x", std::nullopt},
        CommandLineCase{"none", L"tomiza.exe", std::nullopt},
        CommandLineCase{"non_ascii_kept", L"tomiza.exe tomiza://friend/Ay\u015Fe", "tomiza://friend/Ay\xC5\x9F" "e"},
        CommandLineCase{"unpaired_surrogate_never_the_link",
                        std::wstring(L"tomiza.exe tomiza://invite/") + wchar_t(0xD800) + L" tomiza://invite/ok",
                        "tomiza://invite/ok"}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

TEST(StackThread, RunsTheBodyOnANamedThreadWithExactlyThatStack) {
    const DWORD caller = GetCurrentThreadId();
    DWORD runner = caller;
    ULONG_PTR low = 0, high = 0;
    std::wstring name;
    // Asks for an 8 MiB stack and a thread name. The body captures by reference, so the checks
    // below depend on it having run before run_on_thread_with_stack returns.
    const auto started = run_on_thread_with_stack(8 * 1024 * 1024, "tomiza-config", [&] {
        runner = GetCurrentThreadId();
        GetCurrentThreadStackLimits(&low, &high);
        using GetDescription = HRESULT(WINAPI*)(HANDLE, PWSTR*);
        // GetThreadDescription is looked up at run time, so the test still builds and runs where
        // kernel32 lacks it. In that case name stays empty and the last check fails.
        const auto get_description = reinterpret_cast<GetDescription>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetThreadDescription")));
        PWSTR description = nullptr;
        if (get_description != nullptr && SUCCEEDED(get_description(GetCurrentThread(), &description))) {
            name = description;
            // The description string is allocated by the system and must be freed with LocalFree.
            LocalFree(description);
        }
    });
    EXPECT_TRUE(started.ok());
    EXPECT_NE(runner, caller);
    // The limits span the thread's whole stack, so their difference must equal the requested 8 MiB
    // exactly.
    EXPECT_EQ(high - low, 8u * 1024u * 1024u);
    EXPECT_EQ(name, L"tomiza-config");
}

TEST(LaunchArguments, AreThisProcesssCommandLine) {
    const auto arguments = windows::launch_arguments();
    ASSERT_FALSE(arguments.empty());
    // Argument 0 is the program path, so it contains the test executable's name.
    EXPECT_NE(arguments[0].find("windows_system_tests"), std::string::npos);
}

}  // namespace
}  // namespace tomiza::platform
