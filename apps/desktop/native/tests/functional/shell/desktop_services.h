#pragma once

#include <QDBusAbstractAdaptor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <vector>

namespace tomiza::host::testing {

struct ShownNotification {
    QString app_name;
    QString summary;
    QString body;
};

// Stands in for the desktop's notification service on the test's private session bus.
class NotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // Registers on the session bus; false when there is no bus or the name is taken.
    bool registerOnSessionBus();

    std::vector<ShownNotification> shown;

public slots:
    uint Notify(const QString& app_name, uint replaces_id, const QString& app_icon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int expire_timeout);
};

// Receives what the shell hands to the system browser.
class BrowserOpener : public QObject {
    Q_OBJECT
public:
    std::vector<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.push_back(url); }
};

}  // namespace tomiza::host::testing
