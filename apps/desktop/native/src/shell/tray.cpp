/*
 * Turns tray input into actions on the main window and the page. The icon's left click and the
 * menu items built from tray_menu_items pass through the two handlers, which toggle the window,
 * quit, or send events to the page. handle_close_request decides whether closing the window
 * becomes a hide.
 */
#include "shell/tray.h"

#include "shell/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QMenu>

namespace tomiza::host {

void toggle_main_window(QWidget* window, game_mode::TrimFunction trim) {
    if (window == nullptr) return;
    if (window->isVisible()) {
        window->hide();
        // Memory is trimmed only after the hide, while nothing is shown.
        trim();
        return;
    }
    bring_to_front(window);
}

void handle_tray_icon_event(const TrayContext& context, QSystemTrayIcon::ActivationReason reason) {
    if (reason == QSystemTrayIcon::Trigger) toggle_main_window(context.main_window, context.trim);
}

void handle_tray_menu_event(const TrayContext& context, std::string_view item_id) {
    if (item_id == "quit") {
        // An empty quit function falls back to ending the loop at once, so the page is not told
        // first.
        if (context.quit) context.quit(); else QCoreApplication::exit(0);
    } else if (item_id == "show_hide") {
        toggle_main_window(context.main_window, context.trim);
    } else if (item_id == "toggle_mute" || item_id == "toggle_deafen") {
        // The page acts on mute and deafen, and gets the item id as the payload.
        context.send_event(std::string(tray_action_event), std::string(item_id));
    } else if (item_id == "toggle_game_mode") {
        // Flips the shared flag. For example, off becomes on, memory is trimmed and the page hears
        // true.
        const bool now_on = !context.game_mode.game_mode->load();
        context.game_mode.game_mode->store(now_on);
        if (now_on) context.trim();
        context.send_event(std::string(game_mode_changed_event), now_on);
    }
}

bool handle_close_request(const game_mode::GameModeState& state, QWidget* window, const TrayAvailable& tray_available,
                          game_mode::TrimFunction trim) {
    if (!state.minimize_to_tray->load()) return false;
    // With no tray, a hidden window could not come back, so it is minimised instead. A null window
    // still trims and prevents the close.
    if (!tray_available()) {
        if (window != nullptr) window->showMinimized();
    } else if (window != nullptr) {
        window->hide();
    }
    trim();
    return true;
}

TrayIcon::TrayIcon(const TrayContext& context)
    : m_menu(std::make_unique<QMenu>()), m_icon(std::make_unique<QSystemTrayIcon>()) {
    m_icon->setObjectName(tray_icon_id);
    m_icon->setToolTip(QString::fromUtf8(tray_tooltip));
    for (const auto& item : tray_menu_items) {
        QAction* action = m_menu->addAction(QString::fromUtf8(item.text));
        action->setObjectName(item.id);
        const std::string id = item.id;
        // The lambda holds its own copies of the context and the id, so it does not depend on the
        // caller's objects.
        QObject::connect(action, &QAction::triggered, m_icon.get(), [context, id] { handle_tray_menu_event(context, id); });
    }
    m_icon->setContextMenu(m_menu.get());
    QObject::connect(m_icon.get(), &QSystemTrayIcon::activated, m_icon.get(),
                     [context](QSystemTrayIcon::ActivationReason reason) { handle_tray_icon_event(context, reason); });
    if (const QIcon icon = QApplication::windowIcon(); !icon.isNull()) m_icon->setIcon(icon);
    m_icon->show();
}

std::unique_ptr<TrayIcon> build_tray(const TrayContext& context) { return std::make_unique<TrayIcon>(context); }

}  // namespace tomiza::host
