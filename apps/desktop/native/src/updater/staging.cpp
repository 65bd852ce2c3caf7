#include "updater/staging.h"

#include <chrono>
#include <fstream>
#include <system_error>
#include <thread>
#include <utility>

#include "base/diagnostic_line.h"
#include "base/fatal_stop.h"
#include "platform/child_process.h"
#include "platform/update_platform.h"
#include "updater/file_digest.h"
#include "updater/path_text.h"
#include "updater/release_version.h"

namespace tomiza::updater {
namespace {

// Anything smaller cannot be a whole installer; it is an error page or a cut-off transfer.
constexpr std::uintmax_t min_installer_bytes = 0x40000;

// Holds a version's place in the memory's running downloads for as long as its job lives.
class InFlightClaim {
public:
    InFlightClaim(std::shared_ptr<StagingMemory> memory, std::string key)
        : m_memory(std::move(memory)), m_key(std::move(key)) {}
    InFlightClaim(InFlightClaim&& other) noexcept = default;
    InFlightClaim(const InFlightClaim&) = delete;
    InFlightClaim& operator=(const InFlightClaim&) = delete;
    InFlightClaim& operator=(InFlightClaim&&) = delete;
    ~InFlightClaim() {
        if (m_memory) m_memory->release(m_key);
    }
    const std::string& key() const { return m_key; }
    StagingMemory& memory() const { return *m_memory; }

private:
    std::shared_ptr<StagingMemory> m_memory;
    std::string m_key;
};

std::uint64_t unix_seconds_now() {
    const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since_epoch).count();
    return seconds > 0 ? static_cast<std::uint64_t>(seconds) : 0;
}

void remove_quietly(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

// How often a running download's file is measured against its bound.
constexpr auto download_watch_interval = std::chrono::milliseconds(20);

std::uintmax_t size_or_zero(const std::filesystem::path& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? 0 : size;
}

enum class Download { done, failed, write_failed, too_large };

// curl refuses a transfer whose announced length passes the bound before it writes anything
// (exit code 63), but an answer without a length, or one whose body runs on, it would write to
// the end; the file is therefore watched while curl runs, and curl is stopped as soon as the file
// passes the bound. The file may overshoot by what arrives within one watch interval; it is
// deleted either way.
Download curl_download(const std::string& address, const std::filesystem::path& output, std::uintmax_t max_bytes) {
    const platform::ChildCommand command{
        utf8_from_path(platform::update_download_tool()),
        // HTTPS only, also for every redirect, and the address taken literally: "{a,b}" or "[1-4]"
        // in it would otherwise make curl fetch several addresses.
        {"-fLsS", "--proto", "=https", "--proto-redir", "=https", "--globoff", "--max-time", "180", "--max-filesize",
         std::to_string(max_bytes), "-H", "Cache-Control: no-cache", "-o", utf8_from_path(output), address},
    };
    constexpr int curl_file_too_large = 63;
    constexpr int curl_write_error = 23;
    const auto run = platform::run_and_watch(command, [&] { return size_or_zero(output) <= max_bytes; },
                                             download_watch_interval);
    if (run.end == platform::WatchedRun::End::stopped) return Download::too_large;
    if (run.end != platform::WatchedRun::End::exited) return Download::failed;
    if (run.exit_code == curl_file_too_large) return Download::too_large;
    if (run.exit_code == curl_write_error) return Download::write_failed;
    if (run.exit_code != 0) return Download::failed;
    // It may have finished between two looks.
    return size_or_zero(output) <= max_bytes ? Download::done : Download::too_large;
}

void report_failure(const std::string& version, std::string_view what) {
    write_diagnostic_line("update " + version + " not staged: " + std::string(what));
}

// Size and header of the downloaded file, as far as they can be read.
bool looks_like_installer(const std::filesystem::path& part) {
    std::ifstream in(part, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    const auto size = in.tellg();
    if (size < 0 || static_cast<std::uintmax_t>(size) < min_installer_bytes) return false;
    in.seekg(0, std::ios::beg);
    std::string head(platform::installer_header_length, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    return platform::is_installer_header(head);
}


}  // namespace

bool StagingMemory::claim(const std::string& key) {
    std::lock_guard lock(m_mutex);
    return m_in_flight.insert(key).second;
}

void StagingMemory::release(const std::string& key) {
    std::lock_guard lock(m_mutex);
    m_in_flight.erase(key);
}

bool StagingMemory::in_flight(const std::string& key) const {
    std::lock_guard lock(m_mutex);
    return m_in_flight.contains(key);
}

void StagingMemory::note(const std::string& key, DownloadResult result, Clock::time_point now) {
    std::lock_guard lock(m_mutex);
    switch (result) {
        case DownloadResult::staged: m_refused.erase(key); break;
        case DownloadResult::refused: {
            auto& refusals = m_refused[key];
            refusals.count += 1;
            refusals.until = now + rest_after(refusals.count);
            break;
        }
        case DownloadResult::transfer_failed:
        case DownloadResult::not_tried: break;
    }
}

bool StagingMemory::backing_off(const std::string& key, Clock::time_point now) const {
    std::lock_guard lock(m_mutex);
    const auto found = m_refused.find(key);
    return found != m_refused.end() && now < found->second.until;
}

StagingMemory::Clock::duration StagingMemory::rest_after(int refusals) {
    constexpr auto first = std::chrono::minutes(15);
    constexpr auto longest = std::chrono::hours(24);
    auto rest = Clock::duration(first);
    for (int i = 1; i < refusals && rest < longest; ++i) rest *= 2;
    return std::min(rest, Clock::duration(longest));
}

std::shared_ptr<StagingMemory> process_staging_memory() {
    static auto* memory = new std::shared_ptr<StagingMemory>(std::make_shared<StagingMemory>());
    return *memory;
}

void emit_update_ready(const UpdateEventEmitter& emit, const StagedUpdateMeta& meta) {
    if (emit) emit(update_ready_event, write_staged_update_meta(meta));
}

std::string sanitize_version(std::string_view version) {
    std::string kept;
    for (const char c : version) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                             c == '-' || c == '.';
        if (allowed) kept.push_back(c);
    }
    return kept;
}

std::string build_request_address(std::string_view download_url, std::string_view sanitized_version,
                                  std::uint64_t unix_seconds) {
    std::string address(download_url);
    address += download_url.find('?') == std::string_view::npos ? "?" : "&";
    address += "v=";
    address += sanitized_version;
    address += "&t=";
    address += std::to_string(unix_seconds);
    return address;
}

std::string build_signature_address(std::string_view request_address) {
    const auto scheme_end = request_address.find("://");
    const auto authority_start = scheme_end == std::string_view::npos ? 0 : scheme_end + 3;
    const auto path_end = request_address.find_first_of("?#", authority_start);
    // An address without a path ends in its host: ".sig" there would name another host.
    const bool has_path = request_address.find('/', authority_start) < path_end;
    std::string address(request_address.substr(0, path_end));
    address += has_path ? ".sig" : "/.sig";
    if (path_end != std::string_view::npos) address += request_address.substr(path_end);
    return address;
}

StagingOutcome run_update_staging(UpdateDownloadJob job, std::shared_ptr<StagingMemory> memory) {
    const std::string_view url = job.download_url;
    // An installer fetched in the clear could be held back or swapped for an older signed one on
    // the way; only HTTPS is fetched.
    if (!url.starts_with("https://")) return StagingOutcome::refused_address;
    if (!is_newer_than_running(job.version)) return StagingOutcome::refused_version;

    if (const auto staged = read_pending_update(); staged && staged->version == job.version) {
        emit_update_ready(job.emit, *staged);
        return StagingOutcome::announced_staged;
    }

    // Keyed by the file-name form, since that is what two jobs would collide on.
    auto key = sanitize_version(job.version);
    if (memory->backing_off(key, StagingMemory::Clock::now())) return StagingOutcome::backing_off;
    if (!memory->claim(key)) return StagingOutcome::already_downloading;
    InFlightClaim claim(std::move(memory), std::move(key));
    try {
        std::thread([claim = std::move(claim), job = std::move(job)]() mutable {
            const auto result = download_update_installer(std::move(job));
            claim.memory().note(claim.key(), result, StagingMemory::Clock::now());
        }).detach();
    } catch (const std::system_error& error) {
        // A thread that cannot be started is unrecoverable.
        fatal_stop(std::string("failed to spawn thread: ") + error.what());
    }
    return StagingOutcome::download_started;
}

DownloadResult download_update_installer(UpdateDownloadJob job) {
    const auto dir = updates_dir();
    if (!dir) return DownloadResult::not_tried;
    // Without a trusted key nothing could ever be installed, so nothing is fetched.
    if (!is_release_key(job.release_key)) return DownloadResult::not_tried;
    const auto version = sanitize_version(job.version);
    if (version.empty()) return DownloadResult::not_tried;
    // One staging at a time in this folder, also among programs on the same data folder: each
    // would meet the other's files half-written, or delete them. Whoever waited may find its
    // version staged by then, and only announces it.
    const auto folder_lock = lock_updates_folder(/*wait=*/true);
    if (!folder_lock) {
        report_failure(version, "the updates folder cannot be locked");
        return DownloadResult::not_tried;
    }
    if (const auto staged = read_pending_update(); staged && staged->version == job.version) {
        emit_update_ready(job.emit, *staged);
        return DownloadResult::staged;
    }

    const auto part = *dir / ("Tomiza-" + version + ".part");
    const auto signature_part = *dir / ("Tomiza-" + version + ".sig.part");
    const auto installer = *dir / ("Tomiza-" + version + "-setup.exe");
    const auto signature = signature_path_for(installer);

    const auto request = build_request_address(job.download_url, version, unix_seconds_now());
    const auto discard_downloads = [&](std::string_view why, DownloadResult result) {
        remove_quietly(part);
        remove_quietly(signature_part);
        report_failure(version, why);
        return result;
    };
    const auto refuse = [&](std::string_view why) { return discard_downloads(why, DownloadResult::refused); };
    // The small signature first: without one there is nothing to check the installer against,
    // and its download would be wasted.
    switch (curl_download(build_signature_address(request), signature_part, max_signature_bytes)) {
        case Download::done: break;
        case Download::write_failed: return refuse("the signature cannot be written");
        case Download::failed:
        case Download::too_large: return discard_downloads("the signature's download failed", DownloadResult::transfer_failed);
    }
    switch (curl_download(request, part, job.max_bytes)) {
        case Download::done: break;
        case Download::failed: return discard_downloads("the installer's download failed", DownloadResult::transfer_failed);
        case Download::write_failed: return refuse("the installer cannot be written");
        case Download::too_large: return refuse("the installer passed " + std::to_string(job.max_bytes) + " bytes");
    }
    if (!looks_like_installer(part)) return refuse("the download is no installer");
    // The signature must be the release key's and name the version being staged; the digest
    // taken right after binds the install to exactly the file that was checked.
    if (verify_release_installer(part, signature_part, job.release_key, job.version) != SignatureCheck::valid) {
        return refuse("the signature does not hold");
    }
    const auto digest = sha256_hex_of_file(part);
    if (!digest) return refuse("the installer cannot be read");
    if (!platform::make_installer_runnable(part)) return refuse("the installer cannot be made runnable");

    // An installer of the same version from before makes way for the new one.
    remove_quietly(installer);
    remove_quietly(signature);
    std::error_code ec;
    std::filesystem::rename(signature_part, signature, ec);
    if (ec) return refuse("the signature cannot be moved into place");
    std::filesystem::rename(part, installer, ec);
    if (ec) {
        report_failure(version, "the installer cannot be moved into place");
        return DownloadResult::refused;
    }

    const PendingUpdateRecord record{{job.version, utf8_from_path(installer), job.announcement}, *digest};
    if (const auto record_path = pending_update_path()) {
        std::ofstream out(*record_path, std::ios::binary | std::ios::trunc);
        out << write_pending_update_record(record);
    }
    emit_update_ready(job.emit, record.meta);
    return DownloadResult::staged;
}

}  // namespace tomiza::updater
