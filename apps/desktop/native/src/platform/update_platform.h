#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace tomiza::platform {

// The download tool, by absolute path: a program found through a search path could be swapped
// by anyone who can put a file earlier on that path.
std::filesystem::path update_download_tool();

// An exclusive hold on the updates folder among all processes, so that two programs on one data
// folder never write or delete the same staged files. Let go when it goes out of scope (and by
// the system when the process ends).
class StagingLock {
public:
    explicit StagingLock(std::intptr_t handle) : m_handle(handle) {}
    StagingLock(StagingLock&& other) noexcept;
    StagingLock& operator=(StagingLock&&) = delete;
    StagingLock(const StagingLock&) = delete;
    StagingLock& operator=(const StagingLock&) = delete;
    ~StagingLock();

private:
    std::intptr_t m_handle;
};

// Takes the hold through the lock file `lock_file` (created when missing). Without `wait`,
// nullopt while another holder has it; with it, waits until the holder lets go. nullopt also when
// the file cannot be opened.
std::optional<StagingLock> lock_staging(const std::filesystem::path& lock_file, bool wait);

// How many leading bytes of a downloaded installer `is_installer_header` wants to see.
inline constexpr std::size_t installer_header_length = 4;

// Whether a file starting with these bytes is a program this system can start directly.
bool is_installer_header(std::string_view first_bytes);

// Makes a verified installer startable by the install script. False when that failed.
bool make_installer_runnable(const std::filesystem::path& installer);

// The language of the install-and-relaunch script this system runs.
enum class InstallScriptLanguage { powershell, posix_shell };
InstallScriptLanguage install_script_language();

// A private copy of a staged installer, made so that the bytes that are checked are the bytes that
// run: the staged file may be replaced at any time, the copy cannot be changed while it is held
// (on Linux a sealed memory file, on Windows a file in a fresh folder of the user's own, kept open
// without sharing it for writing). The install script inherits it, so it stays held until the
// script ends. Move-only; letting it go releases the system's handle.
class InstallerCopy {
public:
    InstallerCopy(std::filesystem::path readable_path, std::string script_path, std::intptr_t handle);
    InstallerCopy(InstallerCopy&& other) noexcept;
    InstallerCopy& operator=(InstallerCopy&&) = delete;
    InstallerCopy(const InstallerCopy&) = delete;
    InstallerCopy& operator=(const InstallerCopy&) = delete;
    ~InstallerCopy();

    // Where this process reads the copy to check it.
    const std::filesystem::path& readable_path() const { return m_readable_path; }
    // How the install script names it, as UTF-8 text.
    const std::string& script_path() const { return m_script_path; }
    // The system's handle that holds it (a descriptor on Linux, a HANDLE on Windows).
    std::intptr_t handle() const { return m_handle; }

private:
    std::filesystem::path m_readable_path;
    std::string m_script_path;
    std::intptr_t m_handle;
};

// Where a POSIX install script finds the installer copy: the descriptor it inherits. The script
// lets go of it before the program starts again, so the program does not keep it alive.
inline constexpr int install_script_installer_descriptor = 9;

// Copies the staged installer, whatever it holds at this moment, into a new private copy. Where
// the copy is a file, it lives in a new folder inside `own_folder` (the updater's own folder),
// where copies of earlier installs that nothing holds any more are removed. Fails with the
// system's error text (or a plain reason) when the staged file is no regular file or the copy
// cannot be made.
Result<InstallerCopy> copy_installer_privately(const std::filesystem::path& staged,
                                               const std::filesystem::path& own_folder);

// Starts the script with the system's shell, hidden and detached, so that it outlives this
// process; the script inherits the installer copy. Fails with the system's error text when it
// could not be started.
Status start_install_script(const std::string& script, const InstallerCopy& installer);

}  // namespace tomiza::platform
