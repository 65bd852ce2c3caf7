// A minimal tray host for tests: owns the StatusNotifierWatcher name on the session bus, says that
// a host is registered, and keeps the list of registered items. Applications then put their tray
// icon on the bus, where a test can click it and open its menu.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QStringList>

#include <cstdio>

namespace {

// main registers one Watcher at /StatusNotifierWatcher and only then claims the watcher name,
// after which the Qt event loop hands each bus call for that path to handleMessage. Registration
// calls, property reads and GetAll are all answered from the single m_items list. Registering an
// item both replies and emits StatusNotifierItemRegistered, so a host that listens for the signal
// and one that reads the property see the same name. Nothing ever removes an item, and the host
// flag reads true whether or not a host registered.
constexpr auto watcher_interface = "org.kde.StatusNotifierWatcher";
constexpr auto properties_interface = "org.freedesktop.DBus.Properties";

class Watcher final : public QDBusVirtualObject {
public:
    // Returns the same description whatever path is asked, so clients that introspect before
    // calling find the methods, properties and signals handled below.
    QString introspect(const QString&) const override {
        return R"(<interface name="org.kde.StatusNotifierWatcher">
  <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
  <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
  <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
  <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
  <property name="ProtocolVersion" type="i" access="read"/>
  <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
  <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
  <signal name="StatusNotifierHostRegistered"/>
</interface>
)";
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        const QString member = message.member();
        if (message.interface() == watcher_interface && member == "RegisterStatusNotifierItem") {
            // Items give either a bus name or an object path; a path means "at the caller's name".
            QString item = message.arguments().value(0).toString();
            // For example, caller :1.42 registering /StatusNotifierItem is stored as
            // ":1.42/StatusNotifierItem", the form the item list then reports.
            if (item.startsWith('/')) item = message.service() + item;
            // A repeated registration is not listed twice, but it still gets a reply and a fresh
            // signal.
            if (!m_items.contains(item)) m_items.append(item);
            connection.send(message.createReply());
            QDBusMessage signal = QDBusMessage::createSignal("/StatusNotifierWatcher", watcher_interface,
                                                             "StatusNotifierItemRegistered");
            signal << item;
            connection.send(signal);
            return true;
        }
        if (message.interface() == watcher_interface && member == "RegisterStatusNotifierHost") {
            connection.send(message.createReply());
            return true;
        }
        if (message.interface() == properties_interface && member == "Get") {
            // Get's second argument is the property name; the interface name in the first argument
            // is not checked.
            const QVariant value = property(message.arguments().value(1).toString());
            // An unknown name yields an invalid QVariant, which becomes an InvalidArgs error
            // rather than an empty reply.
            connection.send(value.isValid()
                                ? message.createReply(QVariant::fromValue(QDBusVariant(value)))
                                : message.createErrorReply(QDBusError::InvalidArgs, "no such property"));
            return true;
        }
        if (message.interface() == properties_interface && member == "GetAll") {
            QVariantMap all;
            // The interface asked for is ignored; the three watcher properties are always
            // returned.
            for (const char* name : {"RegisteredStatusNotifierItems", "IsStatusNotifierHostRegistered", "ProtocolVersion"}) {
                all.insert(name, property(name));
            }
            connection.send(message.createReply(all));
            return true;
        }
        // Returning false tells Qt this call was not handled here.
        return false;
    }

private:
    QVariant property(const QString& name) const {
        if (name == "RegisteredStatusNotifierItems") return m_items;
        if (name == "IsStatusNotifierHostRegistered") return true;
        if (name == "ProtocolVersion") return 0;
        return {};
    }

    QStringList m_items;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    Watcher watcher;
    // The object is registered before the name, so a client that sees the name appear can call the
    // object at once; if either step fails the program ends with 1.
    if (!bus.registerVirtualObject("/StatusNotifierWatcher", &watcher) ||
        !bus.registerService(watcher_interface)) {
        std::fprintf(stderr, "status notifier watcher: the name is taken or there is no session bus\n");
        return 1;
    }
    // The Watcher on main's stack outlives the loop, since registration handed the bus its
    // address.
    return QCoreApplication::exec();
}
