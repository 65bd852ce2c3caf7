#include "platform/desktop_notification.h"

#include "platform/linux/desktop_entry.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <string_view>

namespace tomiza::platform {
namespace {

const QString service_name = QStringLiteral("org.freedesktop.Notifications");
const QString object_path = QStringLiteral("/org/freedesktop/Notifications");
const QString interface_name = QStringLiteral("org.freedesktop.Notifications");
// The action a notification service reports when the notification itself is clicked.
const QString default_action = QStringLiteral("default");

QDBusMessage service_call(const QString& method) {
    return QDBusMessage::createMethodCall(service_name, object_path, interface_name, method);
}

// The desktop entry that names this program, so the desktop can show its icon and group its
// notifications with it.
QString desktop_entry_id() {
    std::string_view name = xdg::autostart_entry_name;
    constexpr std::string_view suffix = ".desktop";
    if (name.ends_with(suffix)) name.remove_suffix(suffix.size());
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

// Speaks the desktop notification protocol on the session bus. Calls go out without waiting; the
// service's answers and signals arrive on this object's event loop.
class DbusDesktopNotifier final : public QObject, public DesktopNotifier {
    Q_OBJECT
public:
    DbusDesktopNotifier(QDBusConnection bus, DesktopNotificationHandlers handlers, DesktopNotifierLimits limits)
        : m_bus(std::move(bus)), m_handlers(std::move(handlers)), m_limits(limits),
          m_service_watcher(service_name, m_bus, QDBusServiceWatcher::WatchForOwnerChange) {
        // Given the service's name, the bus connection takes these signals only from whoever
        // owns that name, never from another program that sends look-alikes.
        m_bus.connect(service_name, object_path, interface_name, QStringLiteral("ActionInvoked"), this,
                      SLOT(on_action_invoked(uint, QString)));
        m_bus.connect(service_name, object_path, interface_name, QStringLiteral("NotificationClosed"), this,
                      SLOT(on_notification_closed(uint, uint)));
        connect(&m_service_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
                [this](const QString&, const QString& old_owner, const QString&) {
                    if (!old_owner.isEmpty()) forget_all_shown();
                });
    }

    // What is still on the desktop would answer clicks to nobody once the program is gone.
    ~DbusDesktopNotifier() override {
        for (const auto& [ticket, id] : m_followed) {
            if (id) close_on_desktop(*id);
        }
    }

    std::optional<NotificationTicket> show(const DesktopNotification& notification) override {
        if (!m_bus.isConnected() || m_unanswered >= m_limits.max_followed) return std::nullopt;
        make_room();

        QDBusMessage call = service_call(QStringLiteral("Notify"));
        QVariantMap hints;
        hints.insert(QStringLiteral("desktop-entry"), desktop_entry_id());
        hints.insert(QStringLiteral("urgency"), QVariant::fromValue(static_cast<uchar>(1)));
        // app name, id to replace (none), icon name, summary, body, actions (key, label pairs),
        // hints, timeout (the service's default). The click on the notification itself is the
        // "default" action, which services show without a label.
        call << QString::fromStdString(notification.app_name) << 0u << QString()
             << QString::fromStdString(notification.title) << QString::fromStdString(notification.body)
             << QStringList{default_action, QString()} << hints << -1;
        const auto timeout = std::clamp<std::chrono::milliseconds::rep>(m_limits.answer_timeout.count(), 1,
                                                                        std::numeric_limits<int>::max());
        auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, static_cast<int>(timeout)), this);

        const NotificationTicket ticket = m_next_ticket++;
        m_followed.emplace(ticket, std::nullopt);
        ++m_unanswered;
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [this, ticket](QDBusPendingCallWatcher* finished) { on_answer(ticket, finished); });
        return ticket;
    }

    void withdraw(NotificationTicket ticket) override {
        const auto it = m_followed.find(ticket);
        if (it == m_followed.end()) return;
        // Without an id yet, the service's answer finds the ticket gone and closes it then.
        if (it->second) close_on_desktop(*it->second);
        m_followed.erase(it);
    }

private slots:
    void on_action_invoked(uint id, const QString& action) {
        if (action != default_action) return;
        if (const auto it = find_shown(id); it != m_followed.end()) report(m_handlers.clicked, it->first);
    }

    void on_notification_closed(uint id, uint /*reason*/) {
        const auto it = find_shown(id);
        if (it == m_followed.end()) return;
        const NotificationTicket ticket = it->first;
        m_followed.erase(it);
        report(m_handlers.closed, ticket);
    }

private:
    using Followed = std::map<NotificationTicket, std::optional<uint>>;

    void on_answer(NotificationTicket ticket, QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        --m_unanswered;
        const QDBusPendingReply<uint> reply = *finished;
        const auto it = m_followed.find(ticket);
        // Zero is no notification id: a service that answers it has shown nothing.
        const bool taken = !reply.isError() && reply.value() != 0;
        if (it == m_followed.end()) {
            if (taken) close_on_desktop(reply.value());
            return;
        }
        if (!taken) {
            m_followed.erase(it);
            report(m_handlers.closed, ticket);
            return;
        }
        it->second = reply.value();
        report(m_handlers.shown, ticket);
    }

    // Keeps the followed notifications under the limit: the oldest one that the desktop shows
    // goes first. While fewer than the limit wait for an answer, there is always one.
    void make_room() {
        while (m_followed.size() >= m_limits.max_followed) {
            auto oldest = m_followed.begin();
            while (oldest != m_followed.end() && !oldest->second) ++oldest;
            if (oldest == m_followed.end()) return;
            const NotificationTicket ticket = oldest->first;
            close_on_desktop(*oldest->second);
            m_followed.erase(oldest);
            report(m_handlers.closed, ticket);
        }
    }

    // A new service owner (or none) knows nothing of the old one's ids.
    void forget_all_shown() {
        for (auto it = m_followed.begin(); it != m_followed.end();) {
            if (!it->second) {
                ++it;
                continue;
            }
            const NotificationTicket ticket = it->first;
            it = m_followed.erase(it);
            report(m_handlers.closed, ticket);
        }
    }

    Followed::iterator find_shown(uint id) {
        for (auto it = m_followed.begin(); it != m_followed.end(); ++it) {
            if (it->second == id) return it;
        }
        return m_followed.end();
    }

    void close_on_desktop(uint id) {
        QDBusMessage call = service_call(QStringLiteral("CloseNotification"));
        call << id;
        m_bus.send(call);
    }

    static void report(const std::function<void(NotificationTicket)>& handler, NotificationTicket ticket) {
        if (handler) handler(ticket);
    }

    QDBusConnection m_bus;
    DesktopNotificationHandlers m_handlers;
    DesktopNotifierLimits m_limits;
    QDBusServiceWatcher m_service_watcher;
    // Notifications followed, oldest first, each with the service's id once it has answered.
    Followed m_followed;
    std::size_t m_unanswered = 0;
    NotificationTicket m_next_ticket = 1;
};

}  // namespace

std::unique_ptr<DesktopNotifier> create_desktop_notifier(DesktopNotificationHandlers handlers,
                                                         DesktopNotifierLimits limits) {
    if (limits.max_followed == 0) limits.max_followed = 1;
    return std::make_unique<DbusDesktopNotifier>(QDBusConnection::sessionBus(), std::move(handlers), limits);
}

}  // namespace tomiza::platform

#include "desktop_notification.moc"
