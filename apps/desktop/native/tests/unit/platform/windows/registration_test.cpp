/*
 * Exercises autostart and invite-link registration through the registry and through reg's exact
 * arguments. The Registration fixture clears the Run value and the tomiza class key both before
 * and after each test. It also installs the ie4uinit recorder and points the records at a fresh
 * scratch folder. MissingReg renames the system reg.exe away and StandInReg puts a recorder ahead
 * of it; both undo their change when they go out of scope. The parameterised cases repeat each
 * check for paths with blanks, non-ASCII letters, a folder name ending in a blank, quotes and
 * percent signs.
 */
#include "platform/desktop_registration.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "platform/windows/wide_text.h"
#include "wine_test_support.h"

// Autostart and the invite-link protocol against Wine's own reg.exe and registry, read back
// through the registry API. ie4uinit.exe is a recording stand-in.
namespace tomiza::platform {
namespace {

using windows::from_wide;
using Args = std::vector<std::string>;

// Relative to HKEY_CURRENT_USER; it is the same key as the HKCU\... argument that reg receives
// below.
constexpr const wchar_t* run_key = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// GetSystemDirectoryW returns the length without the terminator; on failure it returns 0 and the
// path is empty.
std::filesystem::path system_dir() {
    wchar_t buffer[MAX_PATH];
    const UINT length = GetSystemDirectoryW(buffer, MAX_PATH);
    return std::filesystem::path(std::wstring(buffer, length));
}

// The value as stored, or nullopt when it is missing or not a string.
std::optional<std::string> read_value(const wchar_t* key, const wchar_t* name) {
    // The first call passes no buffer, so it only learns the type and byte size; any type but
    // REG_SZ gives nullopt.
    DWORD type = 0;
    DWORD bytes = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_ANY, &type, nullptr, &bytes) != ERROR_SUCCESS ||
        type != REG_SZ) {
        return std::nullopt;
    }
    // One character more than reported leaves room for a terminator when the stored data has none.
    std::wstring text(bytes / sizeof(wchar_t) + 1, L'\0');
    bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    // The second call accepts only REG_SZ, so a value that changed type between the calls fails
    // instead of being misread.
    if (RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_REG_SZ, nullptr, text.data(), &bytes) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    // Cuts at the first null, dropping the terminator and any padding; an empty stored string
    // comes back as "" rather than nullopt.
    text.resize(wcsnlen(text.c_str(), text.size()));
    return from_wide(text);
}

// Takes reg.exe away until the end of the test.
class MissingReg {
public:
    // rename throws on failure, so the object is never built and nothing is renamed back.
    MissingReg() : m_reg(system_dir() / L"reg.exe"), m_saved(system_dir() / L"reg.exe.saved") {
        std::filesystem::rename(m_reg, m_saved);
    }
    ~MissingReg() {
        // The error_code form keeps the destructor from throwing; a failed restore is ignored.
        std::error_code ignored;
        std::filesystem::rename(m_saved, m_reg, ignored);
    }
    // Copies are deleted so only one object renames the file back.
    MissingReg(const MissingReg&) = delete;
    MissingReg& operator=(const MissingReg&) = delete;

private:
    std::filesystem::path m_reg;
    std::filesystem::path m_saved;
};

// Puts a recording stand-in for reg where the program search looks first, the folder of the
// running program (Wine would run its built-in reg in place of a file in the system folder).
class StandInReg {
public:
    StandInReg() : m_path(wine_test::binary_dir() / L"reg.exe") { wine_test::install_recorder(m_path); }
    ~StandInReg() {
        std::error_code ignored;
        std::filesystem::remove(m_path, ignored);
    }
    StandInReg(const StandInReg&) = delete;
    StandInReg& operator=(const StandInReg&) = delete;

private:
    std::filesystem::path m_path;
};

class Registration : public testing::Test {
protected:
    void SetUp() override {
        // Clearing before as well as after keeps each test independent of leftovers from an
        // interrupted earlier run; deleting what is missing returns an error that is ignored.
        RegDeleteKeyValueW(HKEY_CURRENT_USER, run_key, L"Tomiza");
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Classes\\tomiza");
        wine_test::install_recorder(system_dir() / L"ie4uinit.exe");
    }
    void TearDown() override {
        RegDeleteKeyValueW(HKEY_CURRENT_USER, run_key, L"Tomiza");
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Classes\\tomiza");
        std::error_code ignored;
        std::filesystem::remove(system_dir() / L"ie4uinit.exe", ignored);
    }

    wine_test::ScratchDir m_dir{L"tomiza registration"};
    wine_test::ScopedEnv m_record{L"TOMIZA_RECORD_DIR", m_dir.path().native()};
    wine_test::ScopedEnv m_exit_code{L"TOMIZA_STUB_EXIT_CODE", std::nullopt};
};

struct ExecutableCase {
    const char* name;
    std::wstring path;
};

class RegisteredExecutable : public Registration, public testing::WithParamInterface<ExecutableCase> {};

TEST_P(RegisteredExecutable, AutostartStoresTheQuotedPathAndGoesAgain) {
    const std::string path = from_wide(GetParam().path);
    const auto written = add_autostart_entry(GetParam().path);
    // The system message is printed only when the outcome differs, to show why reg failed.
    EXPECT_EQ(written.outcome, AutostartWrite::Outcome::written) << written.system_message;
    // The stored data is the path wrapped in quotes, with no arguments.
    EXPECT_EQ(read_value(run_key, L"Tomiza"), "\"" + path + "\"");
    EXPECT_TRUE(autostart_entry_exists());

    // After removal the value is gone; a second removal of a missing value must neither fail nor
    // bring it back.
    remove_autostart_entry();
    EXPECT_EQ(read_value(run_key, L"Tomiza"), std::nullopt);
    EXPECT_FALSE(autostart_entry_exists());
    remove_autostart_entry();  // already gone: nothing to report
    EXPECT_FALSE(autostart_entry_exists());
}

TEST_P(RegisteredExecutable, ProtocolKeysHoldTheirExactDataAndTheShellIsTold) {
    const std::string path = from_wide(GetParam().path);
    register_invite_link_handler(GetParam().path);

    // A null name reads the key's default value, the one reg sets through /ve.
    EXPECT_EQ(read_value(L"Software\\Classes\\tomiza", nullptr), "URL:Tomiza Invite Protocol");
    // "URL Protocol" must exist as an empty string, which read_value tells apart from a missing
    // value.
    EXPECT_EQ(read_value(L"Software\\Classes\\tomiza", L"URL Protocol"), "");
    EXPECT_EQ(read_value(L"Software\\Classes\\tomiza\\shell\\open\\command", nullptr), "\"" + path + "\" \"%1\"");
    // The shell refresh runs exactly once, with the single argument "-show".
    const auto refresh = wine_test::wait_for_records(m_dir.path(), L"ie4uinit", 1);
    ASSERT_EQ(refresh.size(), 1u);
    EXPECT_EQ(refresh[0]["args"].get<Args>(), Args{"-show"});

    // A second start writes the same data again.
    register_invite_link_handler(GetParam().path);
    EXPECT_EQ(read_value(L"Software\\Classes\\tomiza\\shell\\open\\command", nullptr), "\"" + path + "\" \"%1\"");
}

// The paths carry a folder name that ends in a blank, Turkish letters, an apostrophe and a percent
// sign. All of them must be stored literally.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegisteredExecutable,
    testing::Values(ExecutableCase{"plain", L"C:\\Apps\\App.exe"},
                    ExecutableCase{"blanks", L"C:\\Program Files\\Tomiza App\\tomiza.exe"},
                    ExecutableCase{"trailing_blank_folder", L"C:\\Users\\Ay\u015Fe \u00D6z\\Tomiza \\tomiza.exe"},
                    ExecutableCase{"quote_and_percent", L"C:\\it's 100% \\Tomiza\\tomiza.exe"}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

// With reg.exe gone, the query reads as off, and add reports could_not_start with a non-empty
// system message. Removal reports nothing, and protocol registration still reaches the ie4uinit
// step.
TEST_F(Registration, WithoutRegAutostartReadsOffAndWritingSaysWhy) {
    MissingReg gone;
    EXPECT_FALSE(autostart_entry_exists());
    const auto written = add_autostart_entry(L"C:\\Apps\\App.exe");
    EXPECT_EQ(written.outcome, AutostartWrite::Outcome::could_not_start);
    EXPECT_FALSE(written.system_message.empty());
    remove_autostart_entry();            // reports nothing
    register_invite_link_handler(L"C:\\Apps\\App.exe");  // every step still runs
    EXPECT_EQ(wine_test::wait_for_records(m_dir.path(), L"ie4uinit", 1).size(), 1u);
}

// The recorder takes reg's place and exits 1, so add is refused and the query reads as off. That
// makes exactly two reg runs, add then query, and the whole quoted path arrives as one /d
// argument.
TEST_F(Registration, RegThatRefusesIsARefusalAndAFailedQueryIsOff) {
    StandInReg refusing;
    wine_test::ScopedEnv exit_code(L"TOMIZA_STUB_EXIT_CODE", L"1");
    EXPECT_EQ(add_autostart_entry(L"C:\\Apps\\App.exe").outcome, AutostartWrite::Outcome::refused);
    EXPECT_FALSE(autostart_entry_exists());

    const auto calls = wine_test::read_records(m_dir.path(), L"reg");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0]["args"].get<Args>(),
              (Args{"add", "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run", "/v", "Tomiza", "/t", "REG_SZ", "/d",
                    "\"C:\\Apps\\App.exe\"", "/f"}));
    EXPECT_EQ(calls[1]["args"].get<Args>(),
              (Args{"query", "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run", "/v", "Tomiza"}));
}

// The three reg steps run in a fixed order: default value, empty "URL Protocol", open command.
// ie4uinit then runs once even though every reg step failed.
TEST_F(Registration, ProtocolStepsRunInOrderWithTheirExactArguments) {
    StandInReg recording;
    wine_test::ScopedEnv exit_code(L"TOMIZA_STUB_EXIT_CODE", L"5");  // failures do not stop the steps
    register_invite_link_handler(L"C:\\Program Files\\Tomiza\\tomiza.exe");

    const auto calls = wine_test::read_records(m_dir.path(), L"reg");
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0]["args"].get<Args>(),
              (Args{"add", "HKCU\\Software\\Classes\\tomiza", "/ve", "/d", "URL:Tomiza Invite Protocol", "/f"}));
    // /d is followed by an empty argument, which the built command line must pass as "" for reg to
    // receive it.
    EXPECT_EQ(calls[1]["args"].get<Args>(), (Args{"add", "HKCU\\Software\\Classes\\tomiza", "/v", "URL Protocol", "/d", "", "/f"}));
    EXPECT_EQ(calls[2]["args"].get<Args>(),
              (Args{"add", "HKCU\\Software\\Classes\\tomiza\\shell\\open\\command", "/ve", "/d",
                    "\"C:\\Program Files\\Tomiza\\tomiza.exe\" \"%1\"", "/f"}));
    EXPECT_EQ(wine_test::wait_for_records(m_dir.path(), L"ie4uinit", 1).size(), 1u);
}

}  // namespace
}  // namespace tomiza::platform
