#include "platform/desktop_notification.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace tomiza::platform {

bool show_desktop_notification(const DesktopNotification& notification) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // app name, id to replace (none), icon name, summary, body, actions, hints, timeout (server's default).
    call << QString::fromStdString(notification.app_name) << 0u << QString()
         << QString::fromStdString(notification.title) << QString::fromStdString(notification.body) << QStringList()
         << QVariantMap() << -1;
    // Sent without waiting: a slow notification daemon must not hold the window.
    return bus.send(call);
}

}  // namespace tomiza::platform
