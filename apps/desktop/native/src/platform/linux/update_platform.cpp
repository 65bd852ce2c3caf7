#include "platform/update_platform.h"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <cstring>
#include <system_error>
#include <vector>

extern char** environ;

namespace tomiza::platform {

std::filesystem::path update_download_tool() { return "/usr/bin/curl"; }

bool is_installer_header(std::string_view first_bytes) {
    return first_bytes.starts_with("\x7f" "ELF") || first_bytes.starts_with("#!");
}

bool make_installer_runnable(const std::filesystem::path& installer) {
    // Downloads arrive without the execute bit; only the owner may run or change the installer.
    std::error_code ec;
    std::filesystem::permissions(installer,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                     std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::replace, ec);
    return !ec;
}

InstallScriptLanguage install_script_language() { return InstallScriptLanguage::posix_shell; }

Status start_install_script(const std::string& script) {
    // A session of its own keeps the script alive when this process and its terminal go away.
    // The script is reaped by init once this process has ended, which it does right after.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
    std::string shell = "/bin/sh";
    std::string flag = "-c";
    std::string text = script;
    std::vector<char*> argv{shell.data(), flag.data(), text.data(), nullptr};
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, shell.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return Failure{std::system_category().message(rc)};
    return {};
}

}  // namespace tomiza::platform
