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
        QCoreApplication::exit(0);
    } else if (item_id == "show_hide") {
        toggle_main_window(context.main_window, context.trim);
    } else if (item_id == "toggle_mute" || item_id == "toggle_deafen") {
        context.send_event("tomiza://tray-action", std::string(item_id));
    } else if (item_id == "toggle_game_mode") {
        const bool now_on = !context.game_mode.game_mode->load();
        context.game_mode.game_mode->store(now_on);
        if (now_on) context.trim();
        context.send_event("tomiza://game-mode-changed", now_on);
    }
}

bool handle_close_request(const game_mode::GameModeState& state, QWidget* window, game_mode::TrimFunction trim) {
    if (!state.minimize_to_tray->load()) return false;
    if (window != nullptr) window->hide();
    trim();
    return true;
}

QSystemTrayIcon* build_tray(QObject* owner, const TrayContext& context) {
    auto* tray = new QSystemTrayIcon(owner);
    tray->setObjectName(tray_icon_id);
    tray->setToolTip(QString::fromUtf8(tray_tooltip));

    // The menu has no parent widget; the tray icon owns it through its destroyed signal.
    auto* menu = new QMenu();
    QObject::connect(tray, &QObject::destroyed, menu, &QObject::deleteLater);
    for (const auto& item : tray_menu_items) {
        QAction* action = menu->addAction(QString::fromUtf8(item.text));
        action->setObjectName(item.id);
        const std::string id = item.id;
        QObject::connect(action, &QAction::triggered, tray, [context, id] { handle_tray_menu_event(context, id); });
    }
    tray->setContextMenu(menu);
    QObject::connect(tray, &QSystemTrayIcon::activated, tray,
                     [context](QSystemTrayIcon::ActivationReason reason) { handle_tray_icon_event(context, reason); });
    if (const QIcon icon = QApplication::windowIcon(); !icon.isNull()) tray->setIcon(icon);
    tray->show();
    return tray;
}

}  // namespace tomiza::host
