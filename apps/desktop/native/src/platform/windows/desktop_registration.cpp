/*
 * Writes and reads the per-user autostart value and the invite-link protocol by running "reg"
 * hidden and waiting for it; each outcome comes only from whether the tool started and its exit
 * code. The protocol's open command hands the link as "%1" to the quoted executable, and an
 * Explorer refresh is then started without waiting.
 */
#include "platform/desktop_registration.h"

#include <windows.h>

#include "platform/windows/process_start.h"
#include "platform/windows/wide_text.h"

// Autostart and the "tomiza://" protocol live under HKEY_CURRENT_USER and are written by the
// registry tool "reg", each argument passed as it is.
namespace tomiza::platform {
namespace {

using windows::ChildOutput;
using windows::run_hidden_and_wait;

constexpr const char* run_key = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const char* autostart_value = "Tomiza";
constexpr const char* protocol_key = "HKCU\\Software\\Classes\\tomiza";
constexpr const char* open_command_key = "HKCU\\Software\\Classes\\tomiza\\shell\\open\\command";

// Quotes keep a folder name with blanks from splitting the command that Windows runs from the
// stored value.
std::string quoted(const std::filesystem::path& executable) {
    return "\"" + windows::from_wide(executable.native()) + "\"";
}

}  // namespace

AutostartWrite add_autostart_entry(const std::filesystem::path& executable) {
    const auto run = run_hidden_and_wait(
        {"reg", {"add", run_key, "/v", autostart_value, "/t", "REG_SZ", "/d", quoted(executable), "/f"}});
    // Only a failed start carries text; a refusal by reg returns its outcome with empty text.
    if (!run.started()) return {AutostartWrite::Outcome::could_not_start, windows::system_error_text(run.start_error)};
    if (run.exit_code != 0) return {AutostartWrite::Outcome::refused, {}};
    return {AutostartWrite::Outcome::written, {}};
}

// The result is ignored: a missing value and a failed start both leave nothing to report.
void remove_autostart_entry() { run_hidden_and_wait({"reg", {"delete", run_key, "/v", autostart_value, "/f"}}); }

bool autostart_entry_exists() {
    // Only exit code 0 after a successful start counts as present, so a tool that cannot start
    // reads as no entry.
    const auto run = run_hidden_and_wait({"reg", {"query", run_key, "/v", autostart_value}}, ChildOutput::discard);
    return run.started() && run.exit_code == 0;
}

void register_invite_link_handler(const std::filesystem::path& executable) {
    const std::string open_command = quoted(executable) + " \"%1\"";
    run_hidden_and_wait({"reg", {"add", protocol_key, "/ve", "/d", "URL:Tomiza Invite Protocol", "/f"}});
    // An empty "URL Protocol" value is what marks the key as a URL protocol for the shell.
    run_hidden_and_wait({"reg", {"add", protocol_key, "/v", "URL Protocol", "/d", "", "/f"}});
    run_hidden_and_wait({"reg", {"add", open_command_key, "/ve", "/d", open_command, "/f"}});
    // Lets Explorer pick up the new association; nobody waits for it.
    PROCESS_INFORMATION info{};
    if (windows::start_hidden_process({"ie4uinit.exe", {"-show"}}, info) == ERROR_SUCCESS) {
        CloseHandle(info.hThread);
        CloseHandle(info.hProcess);
    }
}

}  // namespace tomiza::platform
