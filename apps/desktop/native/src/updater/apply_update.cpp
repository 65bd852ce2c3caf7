#include "updater/apply_update.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "platform/paths.h"
#include "platform/update_platform.h"
#include "updater/file_digest.h"
#include "updater/install_script.h"
#include "updater/path_text.h"
#include "updater/staged_update.h"

namespace tomiza::updater {
namespace {

void remove_quietly(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

bool write_whole_file(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    return static_cast<bool>(out);
}

std::string build_script_for_this_system(unsigned long process_id, const std::string& installer,
                                         const std::string& executable) {
    switch (platform::install_script_language()) {
        case platform::InstallScriptLanguage::powershell:
            return build_install_script(process_id, installer, executable);
        case platform::InstallScriptLanguage::posix_shell:
            break;
    }
    return build_posix_install_script(process_id, installer, executable);
}

}  // namespace

Result<bool> apply_update_and_restart(std::string_view release_key) {
    // A record that is not newer than this build is never installed (reading it throws it away).
    const auto staged = read_pending_update_record();
    if (!staged) return false;
    errno = 0;
    const auto executable = platform::executable_path();
    if (!executable) {
        // The system's own description of why its path could not be read.
        return Failure{std::system_category().message(errno != 0 ? errno : ENOENT)};
    }
    const auto process_id = platform::current_process_id();

    const auto dir = updates_dir();
    if (!dir) return false;
    const auto record_path = *dir / "pending_update.json";

    // The staged file may be replaced at any moment, also after a check and before the detached
    // script starts it. So the install runs a private copy that nothing can change, and the checks
    // look at that copy: only the very bytes whose digest was taken at staging are started, and
    // only with a signature that names the recorded version, so an edited record cannot start
    // another release (an older one, say). A refused installer is thrown away so that the next
    // staging request fetches a sound one.
    const auto installer = path_from_utf8(staged->meta.installer_path);
    const auto refuse = [&] {
        remove_quietly(record_path);
        remove_staged_file(installer);
        remove_staged_file(signature_path_for(installer));
        return false;
    };
    std::error_code ec;
    if (!std::filesystem::is_regular_file(installer, ec)) return refuse();
    auto copy = platform::copy_installer_privately(installer, *dir);
    if (!copy) return Failure{copy.error()};
    if (sha256_hex_of_file(copy->readable_path()) != staged->installer_sha256 ||
        verify_release_installer(copy->readable_path(), signature_path_for(installer), release_key,
                                 staged->meta.version) != SignatureCheck::valid) {
        return refuse();
    }

    // From here on the record says that this installer was started. A program that comes back
    // as the old version finds it so and offers the release again only at the user's word, so a
    // failing installer cannot loop; without that mark the record goes, for the same reason.
    auto started_record = *staged;
    started_record.install_started = true;
    started_record.meta.install_failed = false;
    if (!write_whole_file(record_path, write_pending_update_record(started_record))) remove_quietly(record_path);

    const auto script = build_script_for_this_system(process_id, copy->script_path(), utf8_from_path(*executable));
    if (const auto started = platform::start_install_script(script, copy.value()); !started) {
        return Failure{started.error()};
    }
    std::_Exit(0);
}

}  // namespace tomiza::updater
