/*
 * Drives the Windows update path with recording programs placed at the system's curl and
 * PowerShell locations. The WindowsUpdater fixture installs them and points local app data, the
 * record folder, the served files and the exit code at a scratch directory through scoped
 * environment variables. Download tests serve an installer and a signature, call
 * download_update_installer, and then read back the recorded calls, the staged files and the
 * emitted events. Private-copy tests check the locked copy that gets run. ApplyUpdate starts a
 * separate probe executable against a staged record and inspects its exit code, its answer file
 * and the PowerShell call it made.
 */
#include "platform/update_platform.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <regex>

#include "minisign_signer.h"
#include "platform/child_process.h"
#include "platform/windows/wide_text.h"
#include "updater/install_script.h"
#include "updater/staged_update.h"
#include "updater/staging.h"
#include "wine_test_support.h"

// The updater on Windows: curl at its fixed place with the exact arguments, the "MZ" check, and the
// hidden PowerShell script found through the program search. curl and PowerShell are recording
// stand-ins; the installer is signed with a key made for the test.
namespace tomiza::platform {
namespace {

using windows::from_wide;
using Args = std::vector<std::string>;

// GetSystemDirectoryW returns the length without the terminator, so the path takes exactly that
// many characters. The recorders are written here, so the tests need write access to this folder.
std::filesystem::path system_dir() {
    wchar_t buffer[MAX_PATH];
    const UINT length = GetSystemDirectoryW(buffer, MAX_PATH);
    return std::filesystem::path(std::wstring(buffer, length));
}

// Where the PowerShell recorder is put by SetUp and removed by TearDown or by the tests that
// simulate its absence.
std::filesystem::path powershell_place() { return system_dir() / L"WindowsPowerShell" / L"v1.0" / L"powershell.exe"; }

// Paths are compared as UTF-8 text, the form in which the recorded calls and records hold them.
std::string text_of(const std::filesystem::path& path) { return from_wide(path.native()); }

// Filler bytes whose first two are replaced by head, which must be two characters long. For
// example, 300000 bytes starting with 'MZ'.
std::string installer_bytes(std::size_t size, const char* head) {
    std::string bytes(size, '\x90');
    bytes.replace(0, 2, head);
    return bytes;
}

class WindowsUpdater : public testing::Test {
protected:
    // Installed for each test and removed in TearDown, so a test that deletes PowerShell does not
    // affect the next one.
    void SetUp() override {
        wine_test::install_recorder(system_dir() / L"curl.exe");
        wine_test::install_recorder(powershell_place());
    }
    void TearDown() override {
        std::error_code ignored;
        // Errors are ignored because a test may already have removed the file.
        std::filesystem::remove(system_dir() / L"curl.exe", ignored);
        std::filesystem::remove(powershell_place(), ignored);
    }

    // What the stand-in curl hands out: an installer and its signature.
    void serve(const std::string& installer, const std::string& signature) {
        wine_test::write_file(m_dir.path() / L"served.exe", installer);
        wine_test::write_file(m_dir.path() / L"served.sig", signature);
    }

    updater::UpdateDownloadJob job(const std::string& version) {
        updater::UpdateDownloadJob job;
        // Events are kept in order, so tests can check both that exactly one arrived and that none
        // did.
        job.emit = [this](std::string_view event, const std::string& payload) {
            m_events.emplace_back(std::string(event), payload);
        };
        job.version = version;
        job.download_url = "https://downloads.example/Tomiza-setup.exe";
        job.announcement = "Yeni s\xC3\xBCr\xC3\xBCm";
        job.release_key = m_signer.public_key_line();
        return job;
    }

    std::filesystem::path updates() const { return m_dir.path() / L"Tomiza" / L"updates"; }

    // Members are built in declaration order: the scratch directory first, then the variables
    // pointing into it. They are undone in reverse order, so the variables are restored before the
    // directory goes.
    wine_test::ScratchDir m_dir{L"tomiza updater"};
    wine_test::ScopedEnv m_app_data{L"LOCALAPPDATA", m_dir.path().native()};
    wine_test::ScopedEnv m_record{L"TOMIZA_RECORD_DIR", m_dir.path().native()};
    wine_test::ScopedEnv m_body{L"TOMIZA_CURL_BODY", (m_dir.path() / L"served.exe").native()};
    wine_test::ScopedEnv m_signature{L"TOMIZA_CURL_SIGNATURE", (m_dir.path() / L"served.sig").native()};
    // nullopt clears the variable, so the recorders get no exit code unless a case sets one.
    wine_test::ScopedEnv m_exit_code{L"TOMIZA_STUB_EXIT_CODE", std::nullopt};
    updater::testing::MinisignSigner m_signer;
    std::vector<std::pair<std::string, std::string>> m_events;
};

TEST_F(WindowsUpdater, SignedExecutableIsStagedWithCurlsExactArguments) {
    const std::string installer = installer_bytes(300000, "MZ");
    serve(installer, m_signer.sign_release(installer, "0.4.0"));

    updater::download_update_installer(job("0.4.0"));

    // The signature first, then the installer; HTTPS only, redirects included, the address literal.
    const auto calls = wine_test::read_records(m_dir.path(), L"curl");
    // Two calls are expected: index 0 fetches the signature and index 1 fetches the installer.
    ASSERT_EQ(calls.size(), 2u);
    const Args installer_call = calls[1]["args"].get<Args>();
    // 15 arguments in all: 13 fixed options ending with -o, then the output path, then the
    // address.
    ASSERT_EQ(installer_call.size(), 15u);
    // --max-filesize 536870912 is 512 MiB. --globoff keeps brackets in the address from being
    // treated as patterns, and --proto and --proto-redir restrict the transfer and any redirect to
    // https.
    EXPECT_EQ(Args(installer_call.begin(), installer_call.begin() + 13),
              (Args{"-fLsS", "--proto", "=https", "--proto-redir", "=https", "--globoff", "--max-time", "180",
                    "--max-filesize", "536870912", "-H", "Cache-Control: no-cache", "-o"}));
    // The download goes to a .part file first. That file must be gone once the installer is
    // staged.
    EXPECT_EQ(installer_call[13], text_of(updates() / L"Tomiza-0.4.0.part"));
    // The query carries the version and a numeric t value. \d+ matches t because its value changes
    // from run to run.
    EXPECT_TRUE(std::regex_match(installer_call[14], std::regex(R"(https://downloads\.example/Tomiza-setup\.exe\?v=0\.4\.0&t=\d+)")))
        << installer_call[14];
    EXPECT_TRUE(calls[0]["args"].get<Args>().back().starts_with("https://downloads.example/Tomiza-setup.exe.sig?"));
    // Started from its fixed place, not found through a search (Wine spells the folders in lower case).
    EXPECT_EQ(CompareStringOrdinal(windows::to_wide(calls[0]["exe"].get<std::string>()).c_str(), -1,
                                   L"C:\\Windows\\System32\\curl.exe", -1, TRUE),
              CSTR_EQUAL);

    const auto staged = updates() / L"Tomiza-0.4.0-setup.exe";
    EXPECT_EQ(wine_test::read_file(staged), installer);
    EXPECT_FALSE(std::filesystem::exists(updates() / L"Tomiza-0.4.0.part"));
    const updater::StagedUpdateMeta expected{"0.4.0", text_of(staged), "Yeni s\xC3\xBCr\xC3\xBCm"};
    // The pending record holds the staged metadata together with the SHA-256 of the installer
    // bytes.
    EXPECT_EQ(wine_test::read_file(updates() / L"pending_update.json"),
              updater::write_pending_update_record({expected, updater::testing::sha256_hex(installer)}));
    ASSERT_EQ(m_events.size(), 1u);
    // Exactly one event is sent, and its payload is the staged metadata without the hash.
    EXPECT_EQ(m_events[0].first, "tomiza://update-ready");
    EXPECT_EQ(m_events[0].second, updater::write_staged_update_meta(expected));
}

struct RefusedDownload {
    const char* name;
    std::string served;
    bool sign;
    const wchar_t* curl_exit_code;
};

// Takes over the fixture's setup and adds the parameter interface.
class RefusedDownloads : public WindowsUpdater, public testing::WithParamInterface<RefusedDownload> {};

TEST_P(RefusedDownloads, LeaveNothingStagedAndSendNoEvent) {
    const auto& param = GetParam();
    serve(param.served, param.sign ? m_signer.sign_release(param.served, "0.4.0") : std::string("not a signature"));
    // This scoped override lasts only for this test. The fixture's own member restores the
    // variable afterwards.
    wine_test::ScopedEnv exit_code(L"TOMIZA_STUB_EXIT_CODE", param.curl_exit_code);

    updater::download_update_installer(job("0.4.0"));

    // Every refusal leaves no .part file, no staged installer and no record.
    EXPECT_FALSE(std::filesystem::exists(updates() / L"Tomiza-0.4.0.part"));
    EXPECT_FALSE(std::filesystem::exists(updates() / L"Tomiza-0.4.0-setup.exe"));
    EXPECT_FALSE(std::filesystem::exists(updates() / L"pending_update.json"));
    EXPECT_TRUE(m_events.empty());
}

// The refused cases are: a 'PK' head instead of 'MZ', a file of 0x40000 - 1 = 262143 bytes, a
// signature that does not verify, and curl exiting with code 22.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedDownloads,
    testing::Values(RefusedDownload{"not_an_executable", installer_bytes(300000, "PK"), true, L"0"},
                    RefusedDownload{"too_small", installer_bytes(0x40000 - 1, "MZ"), true, L"0"},
                    RefusedDownload{"unsigned", installer_bytes(300000, "MZ"), false, L"0"},
                    RefusedDownload{"curl_failed", installer_bytes(300000, "MZ"), true, L"22"}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

TEST(InstallerHeader, OnlyTheWindowsExecutableSignatureCounts) {
    EXPECT_TRUE(is_installer_header("MZ\x90\x00"));
    // Case matters, since only upper-case 'MZ' counts, and a one-byte input is too short.
    EXPECT_FALSE(is_installer_header("mz\x90\x00"));
    EXPECT_FALSE(is_installer_header("ZM"));
    EXPECT_FALSE(is_installer_header("\x7f" "ELF"));
    EXPECT_FALSE(is_installer_header("M"));
    // The download tool is a fixed absolute path, not a name looked up at run time.
    EXPECT_EQ(update_download_tool(), std::filesystem::path(L"C:\\Windows\\System32\\curl.exe"));
}

TEST_F(WindowsUpdater, InstallScriptGoesToPowerShellWithTheExactArguments) {
    std::filesystem::create_directories(updates());
    wine_test::write_file(updates() / L"Tomiza-0.4.0-setup.exe", installer_bytes(1000, "MZ"));
    // The script is started against a private copy, so a copy is made first.
    const auto copy = copy_installer_privately(updates() / L"Tomiza-0.4.0-setup.exe", updates());
    ASSERT_TRUE(copy.ok()) << copy.error();
    // The apostrophe in the path tests quoting inside the built script. The recorded argument must
    // still equal the script exactly.
    const std::string script = updater::build_install_script(4242, "C:\\Users\\O'Neil\\Tomiza-0.4.0-setup.exe",
                                                            "C:\\Program Files\\Tomiza\\tomiza.exe");
    EXPECT_TRUE(start_install_script(script, copy.value()).ok());

    // Waits for one record, because the script runs in its own process.
    const auto calls = wine_test::wait_for_records(m_dir.path(), L"powershell", 1);
    ASSERT_EQ(calls.size(), 1u);
    // -Command receives the whole script as one unchanged argument.
    EXPECT_EQ(calls[0]["args"].get<Args>(),
              (Args{"-NoProfile", "-NonInteractive", "-WindowStyle", "Hidden", "-Command", script}));
}

TEST_F(WindowsUpdater, MissingPowerShellIsTheSystemsErrorText) {
    std::filesystem::remove(powershell_place());
    std::filesystem::create_directories(updates());
    wine_test::write_file(updates() / L"Tomiza-0.4.0-setup.exe", installer_bytes(1000, "MZ"));
    const auto copy = copy_installer_privately(updates() / L"Tomiza-0.4.0-setup.exe", updates());
    ASSERT_TRUE(copy.ok()) << copy.error();
    // The start fails because PowerShell was removed. Its error must carry some text.
    const auto started = start_install_script("exit", copy.value());
    ASSERT_FALSE(started.ok());
    EXPECT_FALSE(started.error().empty());
}

// The copy that is checked and run: the staged bytes as they were, in a new folder of its own
// beside the staged file, and held so that nothing can write, rename or delete it.
TEST_F(WindowsUpdater, PrivateCopyHoldsTheStagedBytesAndCannotBeChanged) {
    std::filesystem::create_directories(updates());
    const auto staged = updates() / L"Tomiza-0.4.0-setup.exe";
    const std::string bytes = installer_bytes(300000, "MZ");
    wine_test::write_file(staged, bytes);

    auto copy = copy_installer_privately(staged, updates());
    ASSERT_TRUE(copy.ok()) << copy.error();
    const auto copied = copy->readable_path();
    // The copy keeps the file name but sits in its own install-* folder directly under the updates
    // folder.
    EXPECT_EQ(copied.filename(), staged.filename());
    EXPECT_EQ(copied.parent_path().parent_path(), updates());
    EXPECT_TRUE(copied.parent_path().filename().native().starts_with(L"install-"));
    // script_path is the copy's path as UTF-8 text.
    EXPECT_EQ(copy->script_path(), text_of(copied));

    // A later change of the staged file does not reach the copy.
    wine_test::write_file(staged, installer_bytes(300000, "MZ") + "swapped");
    EXPECT_EQ(wine_test::read_file(copied), bytes);

    // While it is held, nobody can write it, rename it or delete it.
    const HANDLE writer = CreateFileW(copied.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_EQ(writer, INVALID_HANDLE_VALUE);
    if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);
    // Rename and delete fail as well, and the bytes are unchanged afterwards.
    EXPECT_FALSE(MoveFileW(copied.c_str(), (updates() / L"moved.exe").c_str()));
    EXPECT_FALSE(DeleteFileW(copied.c_str()));
    EXPECT_EQ(wine_test::read_file(copied), bytes);

    // The next install's copy takes a new folder; the earlier copy, no longer held, goes.
    const auto earlier_folder = copied.parent_path();
    { const auto released = std::move(copy.value()); }
    // Moving the value into a block that ends releases the hold above. The next copy then takes a
    // new folder and the earlier folder is removed.
    const auto next = copy_installer_privately(staged, updates());
    ASSERT_TRUE(next.ok()) << next.error();
    EXPECT_NE(next->readable_path().parent_path(), earlier_folder);
    EXPECT_FALSE(std::filesystem::exists(earlier_folder));
}

TEST_F(WindowsUpdater, PrivateCopyOfAFolderOrNothingFails) {
    std::filesystem::create_directories(updates() / L"a folder");
    // A directory in place of a file and a path that does not exist both fail.
    EXPECT_FALSE(copy_installer_privately(updates() / L"a folder", updates()).ok());
    EXPECT_FALSE(copy_installer_privately(updates() / L"missing.exe", updates()).ok());
}

// The whole step in a stand-in host: the record is marked started, PowerShell gets the script naming the staged
// installer and the stand-in's own path, and the stand-in ends with exit code 0.
class ApplyUpdate : public WindowsUpdater {
protected:
    // Writes the installer, its signature next to it and a pending record holding its hash and an
    // empty announcement.
    void stage(const std::string& version) {
        std::filesystem::create_directories(updates());
        const auto installer = updates() / (L"Tomiza-" + windows::to_wide(version) + L"-setup.exe");
        const std::string bytes = installer_bytes(300000, "MZ");
        wine_test::write_file(installer, bytes);
        wine_test::write_file(updater::signature_path_for(installer), m_signer.sign_release(bytes, version));
        m_installer = text_of(installer);
        wine_test::write_file(updates() / L"pending_update.json",
                              updater::write_pending_update_record({{version, m_installer, ""}, updater::testing::sha256_hex(bytes)}));
    }

    // Passes the signer's public key and an answer-file path to the probe through its environment.
    // Returns whatever run_and_wait gives for the probe started with no arguments.
    std::optional<int> run_probe() {
        wine_test::ScopedEnv key(L"TOMIZA_PROBE_KEY", windows::to_wide(m_signer.public_key_line()));
        wine_test::ScopedEnv answer(L"TOMIZA_PROBE_ANSWER", (m_dir.path() / L"answer.txt").native());
        return run_and_wait({text_of(probe()), {}});
    }

    std::filesystem::path probe() const { return wine_test::binary_dir() / L"apply_update_probe.exe"; }
    std::string answer() const { return wine_test::read_file(m_dir.path() / L"answer.txt"); }

    std::string m_installer;
};

TEST_F(ApplyUpdate, HandsTheScriptToPowerShellAndEnds) {
    stage("0.4.0");
    // Exit code 0 means the script was handed to PowerShell. On failure the answer file is shown.
    ASSERT_EQ(run_probe(), 0) << answer();
    // Replaced after the check, as someone racing the install would: it is not what the script runs.
    const std::string checked = wine_test::read_file(windows::to_wide(m_installer));
    // Overwriting the staged file now must not change what the script runs, because the script
    // points at the private copy taken earlier.
    wine_test::write_file(windows::to_wide(m_installer), installer_bytes(300000, "MZ") + "swapped");

    // The record now says the install was started, so the old version, should it come back,
    // does not install it again on its own.
    EXPECT_NE(wine_test::read_file(updates() / L"pending_update.json").find("\"install_started\":true"), std::string::npos);
    const auto calls = wine_test::wait_for_records(m_dir.path(), L"powershell", 1);
    ASSERT_EQ(calls.size(), 1u);
    const Args args = calls[0]["args"].get<Args>();
    ASSERT_EQ(args.size(), 6u);
    EXPECT_EQ(Args(args.begin(), args.begin() + 5), (Args{"-NoProfile", "-NonInteractive", "-WindowStyle", "Hidden", "-Command"}));
    std::smatch pid;
    // The pid comes from the Get-Process clause and the path from the single-quoted Start-Process
    // clause. With both in hand, the whole script can be rebuilt with build_install_script and
    // compared exactly.
    ASSERT_TRUE(std::regex_search(args[5], pid, std::regex(R"(Get-Process -Id (\d+) )")));
    std::smatch started;
    ASSERT_TRUE(std::regex_search(args[5], started, std::regex(R"(Start-Process -FilePath '([^']+)' -ArgumentList)")));
    const std::filesystem::path run = windows::to_wide(started[1].str());
    // The file run is the private copy under an install-* folder, and its bytes are the ones read
    // before the overwrite.
    EXPECT_EQ(run.filename(), L"Tomiza-0.4.0-setup.exe");
    EXPECT_EQ(run.parent_path().parent_path(), updates());
    EXPECT_EQ(wine_test::read_file(run), checked);
    // The last argument is the probe's own path.
    EXPECT_EQ(args[5], updater::build_install_script(std::stoul(pid[1]), started[1].str(), text_of(probe())));
}

// An edited record naming a file of the user's: it is refused and left where it is.
TEST_F(ApplyUpdate, ARecordNamingAFileOutsideTheUpdatesFolderDeletesNothingThere) {
    std::filesystem::create_directories(updates());
    const auto outside = m_dir.path() / L"belge.exe";
    wine_test::write_file(outside, "the user's own file");
    wine_test::write_file(updater::signature_path_for(outside), "and its neighbour");
    // Named like the updater's copies, but not in its folder.
    std::filesystem::create_directories(m_dir.path() / L"install-1");
    // The hash is 64 'a' characters, the length of a SHA-256 hex digest. The test depends on the
    // path being refused, not on the hash.
    wine_test::write_file(updates() / L"pending_update.json",
                          updater::write_pending_update_record({{"0.4.0", text_of(outside), ""}, std::string(64, 'a')}));

    // Exit code 3 with the answer 'false' is also what the probe gives when nothing is staged, as
    // the last test shows.
    EXPECT_EQ(run_probe(), 3);
    EXPECT_EQ(answer(), "false");
    EXPECT_EQ(wine_test::read_file(outside), "the user's own file");
    EXPECT_EQ(wine_test::read_file(updater::signature_path_for(outside)), "and its neighbour");
    // A folder named like a private copy but outside the updates folder is left in place.
    EXPECT_TRUE(std::filesystem::is_directory(m_dir.path() / L"install-1"));
    EXPECT_TRUE(wine_test::read_records(m_dir.path(), L"powershell").empty());
}

// The install could not start: the update is offered again as one whose install failed, only at
// the user's word.
TEST_F(ApplyUpdate, WithoutPowerShellAnswersTheErrorAndTheUpdateCountsAsFailed) {
    std::filesystem::remove(powershell_place());
    stage("0.4.0");
    // Exit code 4 and an 'error: ' answer with text after it mark a failed start. The pending
    // record stays and is marked install_failed.
    EXPECT_EQ(run_probe(), 4);
    EXPECT_TRUE(answer().starts_with("error: ")) << answer();
    EXPECT_GT(answer().size(), std::string("error: ").size());
    const auto pending = updater::get_pending_update();
    ASSERT_TRUE(pending.has_value());
    EXPECT_TRUE(pending->install_failed);
    EXPECT_TRUE(wine_test::read_records(m_dir.path(), L"powershell").empty());
}

TEST_F(ApplyUpdate, NothingStagedAnswersFalseAndStartsNothing) {
    EXPECT_EQ(run_probe(), 3);
    EXPECT_EQ(answer(), "false");
    EXPECT_TRUE(wine_test::read_records(m_dir.path(), L"powershell").empty());
}

}  // namespace
}  // namespace tomiza::platform
