#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tomiza::updater {

// What a finished download staged: the release version as the interface named it, the
// installer's full path and the announcement to show with it.
struct StagedUpdateMeta {
    std::string version;
    std::string installer_path;
    std::string announcement;

    friend bool operator==(const StagedUpdateMeta&, const StagedUpdateMeta&) = default;
};

// The "updates" folder of the data folder, created when missing; nullopt when the system names
// no data folder. Never cached, so a changed environment is seen at once.
std::optional<std::filesystem::path> updates_dir();

// "pending_update.json" in the updates folder.
std::optional<std::filesystem::path> pending_update_path();

// The record as compact JSON in field order: the file's content and the event's payload.
std::string write_staged_update_meta(const StagedUpdateMeta& meta);

// The detached signature that travels with an installer.
std::filesystem::path signature_path_for(const std::filesystem::path& installer);

// The staged record, or nullopt when nothing usable is staged. A record that is no longer newer
// than the running version, or whose installer is gone, is deleted with its installer. An
// unreadable file is left alone so that a later read can try again.
std::optional<StagedUpdateMeta> read_pending_update();

// The staged update for the interface; never an error.
std::optional<StagedUpdateMeta> get_pending_update();

}  // namespace tomiza::updater
