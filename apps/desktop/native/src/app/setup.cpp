#include "app/setup.h"

#include "game_mode/game_mode.h"
#include "integration/autostart.h"
#include "base/diagnostic_line.h"
#include "base/fatal_stop.h"
#include "integration/invite_protocol.h"
#include "app/setup_first_run.h"
#include "platform/paths.h"
#include "ptt/ptt_watcher.h"

#include <string>
#include <system_error>
#include <thread>

namespace tomiza::host {
namespace {

template <typename Body>
void start_detached_thread(Body body) {
    try {
        std::thread(std::move(body)).detach();
    } catch (const std::system_error& error) {
        // A thread that cannot be started is unrecoverable.
        fatal_stop(std::string("failed to spawn thread: ") + error.what());
    }
}

}  // namespace

std::unique_ptr<TrayIcon> setup_application(const SetupContext& context) {
    prepare_data_folder(platform::local_app_data_dir(), [] {
        // A first-run autostart that fails is not retried and not shown: the user can still turn
        // it on in the settings, where a failure is answered.
        if (const auto turned_on = set_autostart(true); !turned_on) {
            write_diagnostic_line("autostart could not be turned on at the first start: " + turned_on.error());
        }
    });
    register_invite_protocol();

    auto tray = build_tray(TrayContext{context.game_mode, context.main_window, context.send_event, game_mode::trim_working_set, context.quit});

    start_detached_thread([game_mode = context.game_mode.game_mode] { game_mode::game_mode_trim_loop(game_mode); });
    start_detached_thread([ptt = context.ptt, send_event = context.send_event] {
        ptt::ptt_poll_loop(ptt, [send_event](bool pressed) { send_event(std::string(ptt_state_event), pressed); });
    });
    return tray;
}

}  // namespace tomiza::host
