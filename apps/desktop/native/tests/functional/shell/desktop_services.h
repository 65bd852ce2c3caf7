#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusContext>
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
    QStringList actions;
    QVariantMap hints;
    int expire_timeout = 0;
    // The id the service answered; 0 when it answered none.
    uint id = 0;
};

// Stands in for the desktop's notification service on the test's private session bus. It speaks
// from a bus connection of its own, so the shell's calls and the service's signals travel through
// the bus daemon as with a real service.
class NotificationService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // How the service answers Notify.
    enum class Answer { NewId, ZeroId, Error, Never };

    NotificationService();

    // Takes the service's name on the bus; false when there is no bus or the name is taken.
    bool start();
    // Gives the name up, as a notification daemon does when it ends.
    void stop();
    // Back to answering with new ids, with nothing recorded, once every call that the shell's
    // side of the bus has sent so far has arrived (those of earlier tests included).
    void reset();

    // The user clicks an action of a shown notification ("default": the notification itself).
    void invoke_action(uint id, const QString& action = QStringLiteral("default"));
    // The notification leaves the screen (reason 1 expired, 2 dismissed, 3 closed by a call).
    void close(uint id, uint reason = 2);
    // Someone else on the bus sends the signal as if it were the service.
    static void invoke_action_as_impostor(uint id);

    Answer answer = Answer::NewId;
    std::vector<ShownNotification> shown;
    std::vector<uint> closed_on_request;

public slots:
    uint Notify(const QString& app_name, uint replaces_id, const QString& app_icon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int expire_timeout);
    void CloseNotification(uint id);
    QStringList GetCapabilities();

private:
    QDBusConnection m_bus;
    uint m_last_id = 0;
};

// The one notification service of the test process, started on first use; null when the test
// runs without a session bus.
NotificationService* notification_service();

// Receives what the shell hands to the system browser.
class BrowserOpener : public QObject {
    Q_OBJECT
public:
    std::vector<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.push_back(url); }
};

}  // namespace tomiza::host::testing
