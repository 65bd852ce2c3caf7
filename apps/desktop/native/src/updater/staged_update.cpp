#include "updater/staged_update.h"

#include <fstream>
#include <iterator>
#include <set>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/paths.h"
#include "updater/path_text.h"
#include "updater/release_version.h"

namespace tomiza::updater {
namespace {

std::optional<std::string> read_whole_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return std::nullopt;
    return text;
}

bool is_sha256_hex(const std::string& text) {
    return text.size() == 64 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// The record in either accepted form: an object with the four keys (others skipped) or an array
// of exactly the four fields in order; every field a string, the digest 64 lower-case hex digits.
std::optional<PendingUpdateRecord> parse_record(const std::string& text) {
    // A byte-order mark is not white space, although the JSON reader would skip it.
    if (text.starts_with("\xEF\xBB\xBF")) return std::nullopt;

    // The JSON reader lets a repeated key overwrite the first; a record written twice over is
    // not one we wrote, so it counts as unreadable.
    bool repeated_key = false;
    std::vector<std::set<std::string>> open_objects;
    const nlohmann::json::parser_callback_t watch_keys = [&](int, nlohmann::json::parse_event_t event,
                                                             nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        if (event == Event::object_start) {
            open_objects.emplace_back();
        } else if (event == Event::object_end && !open_objects.empty()) {
            open_objects.pop_back();
        } else if (event == Event::key && !open_objects.empty()) {
            if (!open_objects.back().insert(parsed.get<std::string>()).second) repeated_key = true;
        }
        return true;
    };
    const auto value = nlohmann::json::parse(text, watch_keys, /*allow_exceptions=*/false);
    if (value.is_discarded() || repeated_key) return std::nullopt;

    const nlohmann::json* fields[4] = {nullptr, nullptr, nullptr, nullptr};
    if (value.is_object()) {
        const char* keys[4] = {"version", "installer_path", "announcement", "installer_sha256"};
        for (int i = 0; i < 4; ++i) {
            const auto found = value.find(keys[i]);
            if (found == value.end()) return std::nullopt;
            fields[i] = &*found;
        }
    } else if (value.is_array() && value.size() == 4) {
        for (std::size_t i = 0; i < 4; ++i) fields[i] = &value[i];
    } else {
        return std::nullopt;
    }
    for (const auto* field : fields) {
        if (!field->is_string()) return std::nullopt;
    }
    PendingUpdateRecord record{
        {fields[0]->get<std::string>(), fields[1]->get<std::string>(), fields[2]->get<std::string>()},
        fields[3]->get<std::string>()};
    if (!is_sha256_hex(record.installer_sha256)) return std::nullopt;
    if (value.is_object()) {
        if (const auto started = value.find("install_started"); started != value.end()) {
            if (!started->is_boolean()) return std::nullopt;
            record.install_started = started->get<bool>();
        }
    }
    return record;
}

bool anything_exists_at(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

void remove_file_quietly(const std::filesystem::path& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(std::filesystem::symlink_status(path, ec))) return;
    std::filesystem::remove(path, ec);
}

// The entry `file` names, as a path whose folder part has every link and ".." resolved, when that
// folder is the updates folder itself; nullopt for anything anywhere else.
std::optional<std::filesystem::path> entry_in_updates_folder(const std::filesystem::path& file) {
    const auto folder = updates_dir();
    if (!folder) return std::nullopt;
    const auto name = file.filename();
    if (name.empty() || name == "." || name == "..") return std::nullopt;
    std::error_code ec;
    const auto own = std::filesystem::canonical(*folder, ec);
    if (ec) return std::nullopt;
    const auto parent = std::filesystem::canonical(file.has_parent_path() ? file.parent_path() : ".", ec);
    if (ec || parent != own) return std::nullopt;
    return own / name;
}

}  // namespace

void remove_staged_file(const std::filesystem::path& file) {
    // The last part is not resolved: a link in the folder is removed, never what it points at.
    if (const auto entry = entry_in_updates_folder(file)) remove_file_quietly(*entry);
}

std::optional<std::filesystem::path> updates_dir() {
    const auto base = platform::local_app_data_dir();
    if (!base) return std::nullopt;
    auto dir = *base / "Tomiza" / "updates";
    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);
    return dir;
}

std::optional<platform::StagingLock> lock_updates_folder(bool wait) {
    const auto dir = updates_dir();
    if (!dir) return std::nullopt;
    return platform::lock_staging(dir->parent_path() / "updates.lock", wait);
}

std::optional<std::filesystem::path> pending_update_path() {
    auto dir = updates_dir();
    if (!dir) return std::nullopt;
    return *dir / "pending_update.json";
}

std::string write_staged_update_meta(const StagedUpdateMeta& meta) {
    nlohmann::ordered_json record;
    record["version"] = meta.version;
    record["installer_path"] = meta.installer_path;
    record["announcement"] = meta.announcement;
    if (meta.install_failed) record["install_failed"] = true;
    return record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string write_pending_update_record(const PendingUpdateRecord& record) {
    nlohmann::ordered_json json;
    json["version"] = record.meta.version;
    json["installer_path"] = record.meta.installer_path;
    json["announcement"] = record.meta.announcement;
    json["installer_sha256"] = record.installer_sha256;
    if (record.install_started) json["install_started"] = true;
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::filesystem::path signature_path_for(const std::filesystem::path& installer) {
    auto path = installer;
    path += ".sig";
    return path;
}

std::optional<PendingUpdateRecord> read_pending_update_record() {
    const auto path = pending_update_path();
    if (!path) return std::nullopt;
    const auto text = read_whole_file(*path);
    if (!text) return std::nullopt;
    auto record = parse_record(*text);
    if (!record) return std::nullopt;

    const auto installer = path_from_utf8(record->meta.installer_path);
    if (!is_newer_than_running(record->meta.version) || !anything_exists_at(installer)) {
        // A download in progress may be moving this very installer into place.
        const auto folder_lock = lock_updates_folder();
        if (!folder_lock) return std::nullopt;
        remove_file_quietly(*path);
        // The record is text anyone may edit: only the updates folder's own files go with it.
        remove_staged_file(installer);
        remove_staged_file(signature_path_for(installer));
        return std::nullopt;
    }
    // Still newer than this program after its install was started: this is the old version,
    // started again by the script after the installer gave up.
    record->meta.install_failed = record->install_started;
    return record;
}

std::optional<StagedUpdateMeta> read_pending_update() {
    auto record = read_pending_update_record();
    if (!record) return std::nullopt;
    return std::move(record->meta);
}

std::optional<StagedUpdateMeta> get_pending_update() { return read_pending_update(); }

}  // namespace tomiza::updater
