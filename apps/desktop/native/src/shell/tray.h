#pragma once

#include "game_mode/game_mode.h"
#include "game_mode/game_mode_state.h"
#include "bridge/native_events.h"

#include <QPointer>
#include <QSystemTrayIcon>
#include <QWidget>

#include <functional>
#include <string>
#include <string_view>

namespace tomiza::host {

inline constexpr const char* tray_icon_id = "tomiza-tray";
inline constexpr const char* tray_tooltip = "Tomiza — Ultra Düşük Kaynaklı İletişim";

// Item ids and texts of the tray menu, in menu order.
struct TrayMenuItem {
    const char* id;
    const char* text;
};
inline constexpr TrayMenuItem tray_menu_items[] = {
    {"show_hide", "Tomiza'yı Göster / Gizle"},
    {"toggle_mute", "Mikrofonu Sustur / Aç"},
    {"toggle_deafen", "Sağırlaştır / Aç"},
    {"toggle_game_mode", "Oyun Modu Aç / Kapat"},
    {"quit", "Tomiza'dan Çık"},
};

// What the tray handlers act on. The window may be gone; the handlers then leave it alone.
struct TrayContext {
    game_mode::GameModeState game_mode;
    QPointer<QWidget> main_window;
    EmitNativeEvent send_event;
    game_mode::TrimFunction trim = game_mode::trim_working_set;
};

// Hides a shown window (and then trims memory), or shows a hidden one in front with the focus.
void toggle_main_window(QWidget* window, game_mode::TrimFunction trim);

// Only a click of the left button toggles the window; the menu opens by itself on the right button.
void handle_tray_icon_event(const TrayContext& context, QSystemTrayIcon::ActivationReason reason);

// Acts on one menu item by its exact id; unknown ids do nothing.
void handle_tray_menu_event(const TrayContext& context, std::string_view item_id);

// Answers a close request of the main window: while minimize-to-tray is on, the window is hidden
// (and memory trimmed) instead of closed. True when the close must be prevented.
bool handle_close_request(const game_mode::GameModeState& state, QWidget* window,
                          game_mode::TrimFunction trim = game_mode::trim_working_set);

// Builds the tray icon with its menu and shows it. The icon belongs to `owner` (the application),
// so it lives as long as the application does. Having no tray on the desktop is not a failure.
QSystemTrayIcon* build_tray(QObject* owner, const TrayContext& context);

}  // namespace tomiza::host
