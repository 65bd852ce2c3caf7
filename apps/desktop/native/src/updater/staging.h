#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "base/native_event_names.h"
#include "updater/release_signature.h"
#include "updater/staged_update.h"

namespace tomiza::updater {

// Sends a native event (name, JSON payload) to every listener of the interface. Given by the
// host, which may be called from any thread; its result is of no interest to the updater.
using UpdateEventEmitter = std::function<void(std::string_view event, const std::string& payload)>;

// The largest installer the updater accepts. A release of the desktop program with its web engine
// is about 200 MB; twice that leaves room to grow, while a server that streams without end (or a
// hostile address handed in by an update notice) can fill the disk only this far.
inline constexpr std::uintmax_t max_installer_bytes = std::uintmax_t{512} << 20;
// A detached minisign signature is a few hundred bytes.
inline constexpr std::uintmax_t max_signature_bytes = 16 << 10;

// Everything one download needs; the download thread owns it.
struct UpdateDownloadJob {
    UpdateEventEmitter emit;
    std::string version;
    std::string download_url;
    std::string announcement;
    // The minisign public key every installer must be signed with.
    std::string release_key = std::string(built_in_release_key());
    // The bound of the installer's download; tests lower it.
    std::uintmax_t max_bytes = max_installer_bytes;
};

// What a staging request led to. The command answers null whatever happened; the outcome
// tells the caller's logs and tests apart.
enum class StagingOutcome {
    refused_address,      // not an https:// address
    refused_version,      // not newer than the running version
    announced_staged,     // already staged: announced again, nothing downloaded
    already_downloading,  // a download of this version is still running
    backing_off,          // this release's download was refused or aborted lately; not yet again
    download_started,
};

// What one download job came to.
enum class DownloadResult {
    staged,
    // The transfer failed (no answer, an error status, a cut connection, no signature): the next
    // request tries again.
    transfer_failed,
    // The release was refused (bad signature, no installer, too large) or its download aborted
    // (the disk full): fetching it again at once would only repeat that.
    refused,
    // Nothing was fetched: no folder, no release key, no version left, or the folder's lock failed.
    not_tried,
};

// What the updater keeps between staging requests within one process: the versions whose
// download runs, and the releases whose download was refused lately, each with the time before
// which it is not fetched again. Shared by the event loop and the download threads.
class StagingMemory {
public:
    using Clock = std::chrono::steady_clock;

    bool claim(const std::string& key);
    void release(const std::string& key);
    bool in_flight(const std::string& key) const;
    void note(const std::string& key, DownloadResult result, Clock::time_point now);
    bool backing_off(const std::string& key, Clock::time_point now) const;

    // How long a release rests after its n-th refused download in a row (n >= 1): 15 minutes,
    // doubling each time, never more than a day.
    static Clock::duration rest_after(int refusals);

private:
    struct Refusals {
        int count = 0;
        Clock::time_point until;
    };
    mutable std::mutex m_mutex;
    std::set<std::string> m_in_flight;
    std::map<std::string, Refusals> m_refused;
};

// The process's own memory; never destroyed, since a download thread may outlive `main`.
std::shared_ptr<StagingMemory> process_staging_memory();

void emit_update_ready(const UpdateEventEmitter& emit, const StagedUpdateMeta& meta);

// Checks the request and, when it stands, starts the download on a thread of its own and
// returns at once.
StagingOutcome run_update_staging(UpdateDownloadJob job,
                                  std::shared_ptr<StagingMemory> memory = process_staging_memory());

// Downloads, checks and stages one installer, then records and announces it. Reports nothing
// to the interface but the event: every failure ends the job, leaves no partial download behind
// and writes one diagnostic line. The whole job holds the updates folder's lock.
DownloadResult download_update_installer(UpdateDownloadJob job);

// Keeps ASCII letters, digits, "-" and ".", so that no path separator reaches a file name.
std::string sanitize_version(std::string_view version);

// The installer's address with "v=" and "t=" appended to its query.
std::string build_request_address(std::string_view download_url, std::string_view sanitized_version,
                                  std::uint64_t unix_seconds);

// The signature's address: ".sig" appended to the request address's path, the query kept.
std::string build_signature_address(std::string_view request_address);

}  // namespace tomiza::updater
