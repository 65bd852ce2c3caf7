#include "desktop_services.h"

#include "page_driver.h"

#include <QCoreApplication>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>

namespace tomiza::host::testing {
namespace {

const QString service_name = QStringLiteral("org.freedesktop.Notifications");
const QString object_path = QStringLiteral("/org/freedesktop/Notifications");
const QString interface_name = QStringLiteral("org.freedesktop.Notifications");

// The message carries only the path, interface and member; its sender is whichever connection
// sends it, which is what lets the impostor's copy look different from the service's.
QDBusMessage service_signal(const QString& name) { return QDBusMessage::createSignal(object_path, interface_name, name); }

}  // namespace

NotificationService::NotificationService()
    : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("tomiza-test-notifications"))) {
    // The object stays exported on this connection's unique name even after stop() drops the
    // well-known name, which reset relies on.
    m_bus.registerObject(object_path, this, QDBusConnection::ExportAllSlots);
}

bool NotificationService::start() { return m_bus.isConnected() && m_bus.registerService(service_name); }

void NotificationService::stop() { m_bus.unregisterService(service_name); }

void NotificationService::reset() {
    // The bus keeps the order of one sender's messages, so the answer to this call comes after
    // every earlier call from the same connection has been served.
    QDBusConnection client = QDBusConnection::sessionBus();
    // The call goes to the unique base name, not the well-known one, so it still reaches the
    // service after a test has stopped it.
    if (m_bus.isConnected() && client.isConnected() && !m_bus.baseService().isEmpty()) {
        QDBusPendingCallWatcher settled(client.asyncCall(QDBusMessage::createMethodCall(
            m_bus.baseService(), object_path, interface_name, QStringLiteral("GetCapabilities"))));
        // Only the reply's arrival matters; its value is ignored, and the wait gives up after five
        // seconds.
        wait_until([&settled] { return settled.isFinished(); }, std::chrono::seconds(5));
    }
    // m_last_id is left alone, so service ids keep rising across tests in the process; tests use
    // the id that was actually shown, not the ticket number.
    answer = Answer::NewId;
    shown.clear();
    closed_on_request.clear();
}

void NotificationService::invoke_action(uint id, const QString& action) {
    m_bus.send(service_signal(QStringLiteral("ActionInvoked")) << id << action);
}

void NotificationService::close(uint id, uint reason) {
    m_bus.send(service_signal(QStringLiteral("NotificationClosed")) << id << reason);
}

void NotificationService::invoke_action_as_impostor(uint id) {
    QDBusConnection impostor = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("tomiza-test-impostor"));
    impostor.send(service_signal(QStringLiteral("ActionInvoked")) << id << QStringLiteral("default"));
}

uint NotificationService::Notify(const QString& app_name, uint, const QString&, const QString& summary,
                                 const QString& body, const QStringList& actions, const QVariantMap& hints,
                                 int expire_timeout) {
    // The id starts at 0 and keeps that value unless the NewId branch assigns one.
    ShownNotification notification{app_name, summary, body, actions, hints, expire_timeout, 0};
    switch (answer) {
    case Answer::NewId:
        // Pre-increment makes the first id 1, so a new id is never 0.
        notification.id = ++m_last_id;
        break;
    case Answer::ZeroId:
        break;
    case Answer::Error:
        sendErrorReply(QDBusError::Failed, QStringLiteral("too many notifications"));
        break;
    case Answer::Never:
        // The call stays without an answer until the caller gives up waiting.
        setDelayedReply(true);
        break;
    }
    // Every call is recorded whatever the answer, so tests can count attempts, refused ones
    // included.
    shown.push_back(notification);
    return notification.id;
}

void NotificationService::CloseNotification(uint id) {
    closed_on_request.push_back(id);
    // Reason 3 marks a close requested by a call, and the signal is what the caller sees
    // afterwards.
    close(id, 3);
}

// The answer to this call also serves as reset's ordering barrier.
QStringList NotificationService::GetCapabilities() { return {QStringLiteral("actions"), QStringLiteral("body")}; }

NotificationService* notification_service() {
    // Lives with the application, whose last tests may still be answered by it.
    static NotificationService* service = [] {
        auto* created = new NotificationService;
        created->setParent(QCoreApplication::instance());
        return created->start() ? created : nullptr;
    }();
    return service;
}

}  // namespace tomiza::host::testing
