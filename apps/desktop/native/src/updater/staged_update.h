#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/update_platform.h"

namespace tomiza::updater {

// What a finished download staged: the release version as the interface named it, the
// installer's full path and the announcement to show with it. `install_failed` says that this
// very installer was already started and the program came back as the version it was meant to
// replace: the interface then offers it again only at the user's word.
struct StagedUpdateMeta {
    std::string version;
    std::string installer_path;
    std::string announcement;
    bool install_failed = false;

    friend bool operator==(const StagedUpdateMeta&, const StagedUpdateMeta&) = default;
};

// What "pending_update.json" holds: the staged update and the SHA-256 (64 lower-case hex digits)
// of the installer as it was when its signature was checked, so the install starts exactly that
// file and no other.
struct PendingUpdateRecord {
    StagedUpdateMeta meta;
    std::string installer_sha256;
    // Set just before the install script starts. A program that still finds the record newer
    // than itself is the old version started again: the install failed.
    bool install_started = false;

    friend bool operator==(const PendingUpdateRecord&, const PendingUpdateRecord&) = default;
};

// The "updates" folder of the data folder, created when missing; nullopt when the system names
// no data folder. Never cached, so a changed environment is seen at once.
std::optional<std::filesystem::path> updates_dir();

// The lock that keeps two programs (and a program's download thread and its event loop) from
// writing or deleting the same staged files at once; its file lies beside the updates folder.
// Without `wait`, nullopt while another holder has it; nullopt also when no folder is named.
std::optional<platform::StagingLock> lock_updates_folder(bool wait = false);

// "pending_update.json" in the updates folder.
std::optional<std::filesystem::path> pending_update_path();

// The staged update as compact JSON in field order: the event's payload and the command's answer;
// "install_failed":true follows the three fields when it is set.
std::string write_staged_update_meta(const StagedUpdateMeta& meta);

// The pending-update file's content: the three fields, then "installer_sha256", then
// "install_started":true when it is set.
std::string write_pending_update_record(const PendingUpdateRecord& record);

// The detached signature that travels with an installer.
std::filesystem::path signature_path_for(const std::filesystem::path& installer);

// Deletes a file of the updates folder (a download, a staged installer, its signature). A path
// whose folder, once its links and ".." are resolved, is not the updates folder is left alone, so
// an edited record can never make the updater delete anything else. Failures are ignored.
void remove_staged_file(const std::filesystem::path& file);

// The staged record, or nullopt when nothing usable is staged. A record that is no longer newer
// than the running version, or whose installer is gone, is deleted with its installer (only
// while nobody stages; else it is left for a later read). An
// unreadable file (a record without the installer's digest among them) is left alone so that a
// later read can try again.
std::optional<PendingUpdateRecord> read_pending_update_record();
std::optional<StagedUpdateMeta> read_pending_update();

// The staged update for the interface; never an error.
std::optional<StagedUpdateMeta> get_pending_update();

}  // namespace tomiza::updater
