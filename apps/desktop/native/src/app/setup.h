#pragma once

#include "game_mode/game_mode_state.h"
#include "shell/tray.h"
#include "ptt/ptt_controller.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

namespace tomiza::host {

// What the one-time setup works with: the five shared cells, the main window (which already
// exists) and the way to send native events to the page.
struct SetupContext {
    game_mode::GameModeState game_mode;
    ptt::PttController ptt;
    QPointer<QWidget> main_window;
    EmitNativeEvent send_event;
    // How the tray's quit item ends the application.
    std::function<void()> quit;
};

// Runs once when the event loop starts: data folder and first-run autostart, invite-link
// registration, the tray, then the trim and push-to-talk threads. Answers the tray icon, which the
// caller keeps until the event loop has ended; a thread that cannot be started stops the process.
std::unique_ptr<TrayIcon> setup_application(const SetupContext& context);

}  // namespace tomiza::host
