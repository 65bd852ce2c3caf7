#include "desktop_services.h"

#include <QDBusConnection>

namespace tomiza::host::testing {

bool NotificationService::registerOnSessionBus() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() && bus.registerService(QStringLiteral("org.freedesktop.Notifications")) &&
           bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this, QDBusConnection::ExportAllSlots);
}

uint NotificationService::Notify(const QString& app_name, uint, const QString&, const QString& summary,
                                 const QString& body, const QStringList&, const QVariantMap&, int) {
    shown.push_back({app_name, summary, body});
    return static_cast<uint>(shown.size());
}

}  // namespace tomiza::host::testing
