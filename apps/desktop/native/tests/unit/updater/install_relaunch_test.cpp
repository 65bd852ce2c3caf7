#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "local_http_server.h"
#include "minisign_signer.h"
#include "test_support.h"
#include "updater/install_script.h"
#include "updater/staging.h"

extern char** environ;

namespace tomiza::updater {
namespace {

using namespace std::chrono_literals;
using testing::MinisignSigner;
using testing::read_file;
using testing::ScopedEnv;
using testing::TempDir;
using testing::write_file;

// A silent installer stand-in: it writes down how it was called and which descriptors it holds,
// and puts the new program in place of the old one. A script's descriptors are listed from a child
// shell: the script's own redirection of the listing would otherwise show up in it.
const std::string fake_installer = testing::padded_file(
    "#!/bin/sh\n"
    "printf '%s\\n' \"$#\" \"$@\" >> \"$FAKE_ARGS_FILE\"\n"
    "sh -c 'ls -l /proc/$PPID/fd > \"$0\"' \"$FAKE_ARGS_FILE.fds\"\n"
    "cp \"$FAKE_NEW_PROGRAM\" \"$FAKE_EXE.new\"\n"
    "chmod 700 \"$FAKE_EXE.new\"\n"
    "mv -f \"$FAKE_EXE.new\" \"$FAKE_EXE\"\n"
    "exit 0\n",
    300000);

// The new program marks that it was started, from which path, and with which descriptors.
const std::string fake_new_program =
    "#!/bin/sh\n"
    "sh -c 'ls -l /proc/$PPID/fd > \"$0\"' \"$FAKE_MARK_FILE.fds\"\n"
    "printf '%s' \"$0\" > \"$FAKE_MARK_FILE\"\n";

// The descriptors of an `ls -l /proc/<pid>/fd` listing beyond the standard three whose target
// does not contain `own_file` (a script's interpreter holds its script open).
std::vector<std::string> foreign_descriptors(const std::string& listing, const std::string& own_file) {
    std::vector<std::string> foreign;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        const auto arrow = line.find(" -> ");
        if (arrow == std::string::npos) continue;
        const auto number = line.substr(line.rfind(' ', arrow - 1) + 1, arrow - line.rfind(' ', arrow - 1) - 1);
        const auto target = line.substr(arrow + 4);
        if (number == "0" || number == "1" || number == "2" || target.find(own_file) != std::string::npos) continue;
        foreign.push_back(number + " -> " + target);
    }
    return foreign;
}

bool wait_for_file(const std::filesystem::path& path, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (std::filesystem::exists(path)) return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

// Exit codes of the stand-in host: 0 when it ended inside the call, 3 when the call answered
// false, 4 when it answered an error text.
constexpr int probe_answered_false = 3;
constexpr int probe_answered_error = 4;

// A data folder and a program folder whose names need quoting, with a staged, signed installer.
class InstallTest : public ::testing::Test {
protected:
    InstallTest()
        : m_root("it's a \"tricky\" $(folder)"),
          m_local("LOCALAPPDATA", (m_root.path() / "data").string()),
          m_no_proxy("no_proxy", "127.0.0.1"),
          m_args_env("FAKE_ARGS_FILE", args_file().string()),
          m_mark_env("FAKE_MARK_FILE", mark_file().string()),
          m_exe_env("FAKE_EXE", program().string()),
          m_new_program_env("FAKE_NEW_PROGRAM", new_program().string()),
          m_held_env("FAKE_HELD_FILE", held_file().string()) {
        write_file(new_program(), fake_new_program);
        write_file(held_file(), "the old process's own file");
        server.set_route("/Tomiza-setup.exe", 200, fake_installer);
        server.set_route("/Tomiza-setup.exe.sig", 200, signer.sign_release(fake_installer, "0.4.0"));
        stage();
    }

    void stage() {
        download_update_installer(
            UpdateDownloadJob{nullptr, "0.4.0", server.url("/Tomiza-setup.exe"), "", signer.public_key_line()});
    }

    // Runs a copy of the stand-in host from the program folder, as the running program that the
    // installer will replace, and answers its exit code.
    int run_program(const std::string& key) {
        install_program();
        const std::string program_text = program().string();
        std::vector<char*> argv{const_cast<char*>(program_text.c_str()), const_cast<char*>(key.c_str()), nullptr};
        pid_t pid = -1;
        if (posix_spawn(&pid, program_text.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
        int status = 0;
        if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
        return WEXITSTATUS(status);
    }

    void install_program() {
        std::filesystem::create_directories(program().parent_path());
        std::filesystem::copy_file(UPDATER_APPLY_PROBE, program(), std::filesystem::copy_options::overwrite_existing);
    }

    // Runs the stand-in host where /proc is hidden, so that it cannot find its own executable,
    // and answers its exit code with what it printed; nullopt where the system lets no test
    // hide /proc (no root, no mount namespaces).
    std::optional<std::pair<int, std::string>> run_program_without_proc(const std::string& key) {
        install_program();
        const std::string inner = "umount -l /proc || exit 97; exec \"$0\" \"$1\"";
        const std::string command = "unshare -m --propagation private /bin/sh -c " + quote_for_posix_shell(inner) +
                                    " " + quote_for_posix_shell(program().string()) + " " +
                                    quote_for_posix_shell(key) + " 2>/dev/null";
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return std::nullopt;
        std::string output;
        char buffer[256];
        while (const auto n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
        const int status = pclose(pipe);
        if (!WIFEXITED(status)) return std::nullopt;
        const int code = WEXITSTATUS(status);
        if (code != 0 && code != probe_answered_false && code != probe_answered_error) return std::nullopt;
        return std::make_pair(code, output);
    }

    std::filesystem::path updates() const { return m_root.path() / "data" / "Tomiza" / "updates"; }
    std::filesystem::path installer() const { return updates() / "Tomiza-0.4.0-setup.exe"; }
    std::filesystem::path record() const { return updates() / "pending_update.json"; }
    std::filesystem::path program() const { return m_root.path() / "Tomiza app" / "tomiza"; }
    std::filesystem::path args_file() const { return m_root.path() / "installer-args"; }
    std::filesystem::path mark_file() const { return m_root.path() / "relaunched"; }
    std::filesystem::path new_program() const { return m_root.path() / "new-program"; }
    // The stand-in host holds this file and a socket open, as the real one holds its profile's
    // files and its connections.
    std::filesystem::path held_file() const { return m_root.path() / "held-by-the-old-process"; }

    TempDir m_root;
    ScopedEnv m_local;
    ScopedEnv m_no_proxy;
    ScopedEnv m_args_env;
    ScopedEnv m_mark_env;
    ScopedEnv m_exe_env;
    ScopedEnv m_new_program_env;
    ScopedEnv m_held_env;
    testing::LocalHttpServer server;
    ScopedEnv m_trust{"CURL_CA_BUNDLE", server.certificate_file()};
    MinisignSigner signer;
};

TEST_F(InstallTest, InstallsSilentlyAndStartsTheProgramAgainFromItsPath) {
    ASSERT_TRUE(std::filesystem::exists(record()));

    EXPECT_EQ(run_program(signer.public_key_line()), 0);

    ASSERT_TRUE(wait_for_file(mark_file(), 15s));
    EXPECT_EQ(read_file(args_file()), "1\n/S\n");
    EXPECT_EQ(read_file(mark_file()), program().string());
    EXPECT_TRUE(std::filesystem::exists(installer()));
    // The record says the install was started; to the new version it is no longer newer, and its
    // first read removes it.
    EXPECT_NE(read_file(record()).find("\"install_started\":true"), std::string::npos);
}

// An installer that fails leaves the old version, which the script starts again. It must find
// the release remembered as failed (so the interface does not install it again on its own) and
// must not fetch it again.
TEST_F(InstallTest, AFailedInstallIsRememberedAndTheReleaseIsNotFetchedAgain) {
    const std::string failing = testing::padded_file(
        "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" >> \"$FAKE_ARGS_FILE\"\nexit 1\n", 300000);
    server.set_route("/Tomiza-setup.exe", 200, failing);
    server.set_route("/Tomiza-setup.exe.sig", 200, signer.sign_release(failing, "0.4.0"));
    std::filesystem::remove(record());
    stage();
    const auto downloads = server.requests().size();

    ASSERT_EQ(run_program(signer.public_key_line()), 0);
    ASSERT_TRUE(wait_for_file(mark_file(), 15s));
    EXPECT_EQ(read_file(mark_file()), "the old version");
    EXPECT_EQ(read_file(args_file()), "1\n/S\n");

    const auto staged = read_pending_update();
    ASSERT_TRUE(staged.has_value());
    EXPECT_TRUE(staged->install_failed);
    EXPECT_TRUE(write_staged_update_meta(*staged).ends_with(",\"install_failed\":true}"));

    std::vector<std::string> announced;
    const UpdateEventEmitter emit = [&](std::string_view, const std::string& payload) { announced.push_back(payload); };
    EXPECT_EQ(run_update_staging(UpdateDownloadJob{emit, "0.4.0", server.url("/Tomiza-setup.exe"), "", signer.public_key_line()}),
              StagingOutcome::announced_staged);
    EXPECT_EQ(announced, std::vector<std::string>{write_staged_update_meta(*staged)});
    EXPECT_EQ(server.requests().size(), downloads);

    // At the user's word it is tried once more, and once only.
    std::filesystem::remove(mark_file());
    ASSERT_EQ(run_program(signer.public_key_line()), 0);
    ASSERT_TRUE(wait_for_file(mark_file(), 15s));
    EXPECT_EQ(read_file(args_file()), "1\n/S\n1\n/S\n");
}

// Whatever the old process held open (its media connections, its profile's files) must not live
// on in the installer or in the new version: the service would keep the old session alive.
TEST_F(InstallTest, TheInstallerAndTheNewProgramGetOnlyTheStandardDescriptors) {
    ASSERT_EQ(run_program(signer.public_key_line()), 0);
    ASSERT_TRUE(wait_for_file(mark_file(), 15s));

    const auto installer_fds = read_file(args_file().string() + ".fds");
    EXPECT_EQ(foreign_descriptors(installer_fds, "memfd:tomiza-installer"), std::vector<std::string>{}) << installer_fds;
    const auto program_fds = read_file(mark_file().string() + ".fds");
    EXPECT_EQ(foreign_descriptors(program_fds, program().string()), std::vector<std::string>{}) << program_fds;
}

// The staged file may be replaced after it was checked and before the detached script starts it
// (the script first waits for this process to end): what runs must be the bytes that were checked.
TEST_F(InstallTest, RunsTheCheckedBytesEvenWhenTheStagedFileIsSwappedAfterTheCheck) {
    const auto swapped_mark = m_root.path() / "swapped-ran";
    const std::string swapped = testing::padded_file(
        "#!/bin/sh\nprintf swapped > " + quote_for_posix_shell(swapped_mark.string()) + "\nexit 0\n", 300000);
    write_file(updates() / "swap.tmp", swapped);
    std::filesystem::permissions(updates() / "swap.tmp", std::filesystem::perms::owner_all);

    // The stand-in host has checked the installer and ended; the script is waiting for that.
    ASSERT_EQ(run_program(signer.public_key_line()), 0);
    std::filesystem::rename(updates() / "swap.tmp", installer());

    const auto deadline = std::chrono::steady_clock::now() + 15s;
    while (!std::filesystem::exists(mark_file()) && !std::filesystem::exists(swapped_mark) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_FALSE(std::filesystem::exists(swapped_mark)) << "the swapped file ran";
    ASSERT_TRUE(wait_for_file(mark_file(), 1s));
    EXPECT_EQ(read_file(args_file()), "1\n/S\n");
}

TEST_F(InstallTest, AnExecutablePathThatCannotBeReadAnswersTheSystemsReasonAndKeepsTheRecord) {
    const auto ran = run_program_without_proc(signer.public_key_line());
    if (!ran) GTEST_SKIP() << "this system cannot hide /proc from a test";

    EXPECT_EQ(ran->first, probe_answered_error);
    EXPECT_EQ(ran->second, "error: " + std::system_category().message(ENOENT) + "\n");
    EXPECT_TRUE(std::filesystem::exists(record()));
}

enum class Spoil {
    nothing_staged,
    installer_changed,
    signature_removed,
    signature_by_other_key,
    no_release_key,
    other_signed_content,
    record_points_at_an_older_release,
    record_points_outside_the_folder,
};

struct RefusalCase {
    std::string name;
    Spoil spoil;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class InstallRefusalTest : public InstallTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(InstallRefusalTest, NothingUnsoundIsStartedAndTheProgramRunsOn) {
    std::string key = signer.public_key_line();
    const auto signature = installer().string() + ".sig";
    std::filesystem::path refused_installer = installer();
    switch (GetParam().spoil) {
        case Spoil::nothing_staged: std::filesystem::remove(record()); break;
        case Spoil::installer_changed: {
            auto changed = fake_installer;
            changed[1000] = 'y';
            write_file(installer(), changed);
            break;
        }
        case Spoil::signature_removed: std::filesystem::remove(signature); break;
        case Spoil::signature_by_other_key:
            write_file(signature, MinisignSigner().sign_release(fake_installer, "0.4.0"));
            break;
        case Spoil::no_release_key: key.clear(); break;
        case Spoil::other_signed_content: {
            // Soundly signed for this very version, but not the file that was checked at staging.
            auto other = fake_installer;
            other[1000] = 'y';
            write_file(installer(), other);
            write_file(signature, signer.sign_release(other, "0.4.0"));
            break;
        }
        case Spoil::record_points_at_an_older_release: {
            // An edited record: an older release's signed installer, its digest, and a newer version.
            auto older = fake_installer;
            older[1000] = 'o';
            refused_installer = updates() / "Tomiza-0.2.0-setup.exe";
            write_file(refused_installer, older);
            write_file(refused_installer.string() + ".sig", signer.sign_release(older, "0.2.0"));
            write_file(record(), write_pending_update_record({{"0.4.0", refused_installer.string(), ""}, testing::sha256_hex(older)}));
            break;
        }
        case Spoil::record_points_outside_the_folder: {
            // An edited record naming a file of the user's that is no installer of ours.
            refused_installer = m_root.path() / "belge.exe";
            write_file(refused_installer, "the user's own file");
            write_file(refused_installer.string() + ".sig", "and its neighbour");
            write_file(record(), write_pending_update_record({{"0.4.0", refused_installer.string(), ""}, std::string(64, 'a')}));
            break;
        }
    }

    // The call came back with false: the program was not ended and runs on.
    EXPECT_EQ(run_program(key), probe_answered_false);

    EXPECT_FALSE(std::filesystem::exists(record()));
    if (GetParam().spoil == Spoil::record_points_outside_the_folder) {
        // Only the updates folder's own files are ever deleted.
        EXPECT_EQ(read_file(refused_installer), "the user's own file");
        EXPECT_EQ(read_file(refused_installer.string() + ".sig"), "and its neighbour");
    } else if (GetParam().spoil != Spoil::nothing_staged) {
        // A refused installer is thrown away so that the next staging request fetches a sound one.
        EXPECT_FALSE(std::filesystem::exists(refused_installer));
        EXPECT_FALSE(std::filesystem::exists(refused_installer.string() + ".sig"));
    }
    EXPECT_FALSE(std::filesystem::exists(args_file()));

    // A sound install afterwards is the marker: had the refused call started a script, that
    // script's installer run would be written down before this one's.
    stage();
    ASSERT_EQ(run_program(signer.public_key_line()), 0);
    ASSERT_TRUE(wait_for_file(mark_file(), 15s));
    EXPECT_EQ(read_file(args_file()), "1\n/S\n");
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, InstallRefusalTest,
    ::testing::Values(RefusalCase{"NothingStaged", Spoil::nothing_staged},
                      RefusalCase{"InstallerChangedAfterStaging", Spoil::installer_changed},
                      RefusalCase{"SignatureRemoved", Spoil::signature_removed},
                      RefusalCase{"SignatureByAnotherKey", Spoil::signature_by_other_key},
                      RefusalCase{"BuildWithoutReleaseKey", Spoil::no_release_key},
                      RefusalCase{"OtherSignedContentThanStaged", Spoil::other_signed_content},
                      RefusalCase{"RecordPointsAtAnOlderRelease", Spoil::record_points_at_an_older_release},
                      RefusalCase{"RecordPointsOutsideTheUpdatesFolder", Spoil::record_points_outside_the_folder}));

}  // namespace
}  // namespace tomiza::updater
