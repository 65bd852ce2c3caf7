#include "bridge/update_commands.h"

#include "updater/apply_update.h"
#include "updater/staged_update.h"
#include "updater/staging.h"

namespace tomiza::host {

CommandOutcome get_pending_update_command(CommandContext&, const CommandArgs&) {
    const auto staged = updater::get_pending_update();
    if (!staged) return CommandValue(nullptr);
    // Parsed back from the record's own text, so the answer keeps its field order.
    return CommandValue::parse(updater::write_staged_update_meta(*staged));
}

CommandOutcome stage_background_update_command(CommandContext& context, const CommandArgs& args) {
    // The sender keeps the event hub alive, so a download that outlives the window finds no listener
    // instead of a dangling one. The record is read back in order, so the page gets its fields as
    // the file holds them.
    auto emit = [send_event = context.send_event](std::string_view event, const std::string& payload) {
        if (send_event) send_event(std::string(event), EventPayload::parse(payload));
    };
    updater::UpdateDownloadJob job;
    job.emit = std::move(emit);
    job.version = args.string("version");
    job.download_url = args.string("downloadUrl");
    job.announcement = args.string("announcement");
    updater::run_update_staging(std::move(job));
    return CommandValue(nullptr);
}

CommandOutcome apply_update_and_restart_command(CommandContext&, const CommandArgs&) {
    const auto answer = updater::apply_update_and_restart();
    if (!answer) return CommandError{answer.error()};
    return CommandValue(answer.value());
}

}  // namespace tomiza::host
