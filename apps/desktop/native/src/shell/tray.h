#pragma once

#include "game_mode/game_mode.h"
#include "game_mode/game_mode_state.h"
#include "bridge/native_events.h"
#include "platform/tray_presence.h"

#include <QPointer>
#include <QSystemTrayIcon>
#include <QWidget>

#include <QCoreApplication>
#include <QMenu>

#include <functional>
#include <memory>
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
    // Ends the application (after the page has left its rooms).
    std::function<void()> quit = [] { QCoreApplication::exit(0); };
};

// Hides a shown window (and then trims memory), or shows a hidden one in front with the focus.
void toggle_main_window(QWidget* window, game_mode::TrimFunction trim);

// Only a click of the left button toggles the window; the menu opens by itself on the right button.
void handle_tray_icon_event(const TrayContext& context, QSystemTrayIcon::ActivationReason reason);

// Acts on one menu item by its exact id; unknown ids do nothing.
void handle_tray_menu_event(const TrayContext& context, std::string_view item_id);

// Whether the desktop shows tray icons right now; tests hand in their own answer.
using TrayAvailable = std::function<bool()>;

// Answers a close request of the main window: while minimize-to-tray is on, the window is hidden
// (and memory trimmed) instead of closed. Without a tray on the desktop a hidden window could not
// be brought back, so it is minimised instead. True when the close must be prevented.
bool handle_close_request(const game_mode::GameModeState& state, QWidget* window,
                          const TrayAvailable& tray_available = platform::desktop_tray_available,
                          game_mode::TrimFunction trim = game_mode::trim_working_set);

// The tray icon with its menu. Its owner ends it while the application object still exists: on
// the XEmbed tray the icon is a widget, which must not outlive the widget machinery.
class TrayIcon {
public:
    explicit TrayIcon(const TrayContext& context);
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    QSystemTrayIcon& icon() { return *m_icon; }

private:
    // The icon goes first, so it never refers to a menu that is already gone.
    std::unique_ptr<QMenu> m_menu;
    std::unique_ptr<QSystemTrayIcon> m_icon;
};

// Builds the tray icon with its menu and shows it. Having no tray on the desktop is not a failure.
std::unique_ptr<TrayIcon> build_tray(const TrayContext& context);

}  // namespace tomiza::host
