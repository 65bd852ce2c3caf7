/*
 * Starts the desktop executable under test with a home directory of its own, stubbed helper tools,
 * an optional tray host and remote debugging on a free port, then gives tests ways to drive and
 * observe it. HostInstance reaches the page through DevToolsClient for IPC calls and event
 * recording. It uses X11 for the main window's visibility and close requests, and the process
 * itself for the exit code. TrayItem talks to a status-notifier item and its menu over the session
 * D-Bus. XEmbedTrayIcon finds the docked icon's X window and right-clicks it through FakeInput,
 * which injects XTest input.
 */
#include "host_instance.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QTcpServer>
#include <QThread>

#include <strings.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#ifndef TOMIZA_EXECUTABLE
#error "TOMIZA_EXECUTABLE names the desktop executable under test"
#endif
#ifndef STATUS_NOTIFIER_WATCHER
#error "STATUS_NOTIFIER_WATCHER names the test tray host"
#endif

namespace {

constexpr auto watcher_service = "org.kde.StatusNotifierWatcher";
constexpr auto xembed_tray_selection = "_NET_SYSTEM_TRAY_S0";
constexpr auto main_window_title = "Tomiza (Beta)";

// Port 0 lets the system pick a free port. The server closes when it goes out of scope, so the
// port is free again for the host's debugging endpoint.
int free_local_port() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

// Polls the session bus every 20 ms and returns false once timeout_ms passes without the name
// appearing.
bool wait_for_bus_name(const QString& name, int timeout_ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeout_ms) {
        if (QDBusConnection::sessionBus().interface()->isServiceRegistered(name)) return true;
        QThread::msleep(20);
    }
    return false;
}

// Stand-ins for the desktop tools the instance runs, so the test's home is all they touch.
void write_helper_stubs(const QString& bin, const QString& log) {
    // Each stub appends one line per call: its own name, then each argument in brackets. So
    // "xdg-mime default a.desktop" logs "xdg-mime [default] [a.desktop]". bin comes first on the
    // host's PATH, so these stubs are found instead of the system tools.
    for (const char* name : {"xdg-mime", "update-desktop-database"}) {
        QFile stub(bin + "/" + name);
        stub.open(QIODevice::WriteOnly);
        stub.write(QString("#!/bin/sh\n{ printf '%s' \"${0##*/}\"; for a in \"$@\"; do printf ' [%s]' \"$a\"; done; echo; } "
                           ">> '%1'\n")
                       .arg(log)
                       .toUtf8());
        stub.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

// The top-level X window with the main window's title.
class X11Windows {
public:
    // A display that fails to open leaves m_display null, and every query then reports nothing
    // found or does nothing.
    X11Windows() : m_display(XOpenDisplay(nullptr)) {}
    ~X11Windows() {
        if (m_display) XCloseDisplay(m_display);
    }
    X11Windows(const X11Windows&) = delete;
    X11Windows& operator=(const X11Windows&) = delete;

    // Only direct children of the root are checked, by exact WM_NAME match, and the first match
    // wins.
    std::optional<Window> find(const char* title) {
        if (!m_display) return std::nullopt;
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        std::optional<Window> found;
        if (XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count)) {
            for (unsigned i = 0; i < count && !found; ++i) {
                char* name = nullptr;
                if (XFetchName(m_display, children[i], &name) && name) {
                    if (std::strcmp(name, title) == 0) found = children[i];
                    XFree(name);
                }
            }
            if (children) XFree(children);
        }
        return found;
    }

    // nullopt means no such window exists or its attributes could not be read. false means the
    // window exists but is unmapped or has an unmapped ancestor.
    std::optional<bool> viewable(const char* title) {
        const auto window = find(title);
        if (!window) return std::nullopt;
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(m_display, *window, &attributes)) return std::nullopt;
        return attributes.map_state == IsViewable;
    }

    // Sends the WM_PROTOCOLS/WM_DELETE_WINDOW client message that a window manager sends for a
    // close button. Nothing happens if no window has the title.
    void send_delete_request(const char* title) {
        const auto window = find(title);
        if (!window) return;
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = *window;
        event.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(m_display, *window, False, NoEventMask, &event);
        XFlush(m_display);
    }

    bool has_tray_manager() {
        // A tray manager is present once some client owns the screen-0 system-tray selection.
        return m_display && XGetSelectionOwner(m_display, XInternAtom(m_display, xembed_tray_selection, False)) != None;
    }

    // Viewable windows of the instance (its X class names it), anywhere in the tree, with their
    // place on the screen.
    struct Placed {
        Window window;
        int x;
        int y;
        int width;
        int height;
        bool override_redirect;
        // A window of its own on the desktop, not one embedded in another program's window.
        bool top_level;
    };
    std::vector<Placed> instance_windows() {
        std::vector<Placed> found;
        if (m_display) collect(DefaultRootWindow(m_display), found);
        return found;
    }

private:
    // Matches on either the instance or the class part of WM_CLASS, ignoring case. Both strings
    // are freed whether or not they matched.
    bool is_instance(Window window) {
        XClassHint hint{};
        if (!XGetClassHint(m_display, window, &hint)) return false;
        const bool ours = (hint.res_name && strcasecmp(hint.res_name, "tomiza") == 0) ||
                          (hint.res_class && strcasecmp(hint.res_class, "tomiza") == 0);
        if (hint.res_name) XFree(hint.res_name);
        if (hint.res_class) XFree(hint.res_class);
        return ours;
    }

    void collect(Window parent, std::vector<Placed>& found) {
        // Only windows directly under the root count as top level; anything deeper, such as an
        // icon embedded in a tray, gets false.
        const bool top_level = parent == DefaultRootWindow(m_display);
        Window root = 0;
        Window up = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(m_display, parent, &root, &up, &children, &count)) return;
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes attributes{};
            // An unviewable window is skipped together with its whole subtree, since nothing
            // inside it can be viewable.
            if (!XGetWindowAttributes(m_display, children[i], &attributes) || attributes.map_state != IsViewable) continue;
            if (is_instance(children[i])) {
                int x = 0;
                int y = 0;
                Window ignored = 0;
                // The window's origin is translated into root coordinates, so nested windows also
                // get screen positions.
                XTranslateCoordinates(m_display, children[i], root, 0, 0, &x, &y, &ignored);
                found.push_back({children[i], x, y, attributes.width, attributes.height, attributes.override_redirect != 0, top_level});
            }
            // The recursion also continues below matching windows, so an instance window's own
            // children can be listed too.
            collect(children[i], found);
        }
        if (children) XFree(children);
    }

    Display* m_display;
};

// Polls until the condition holds or the time is up.
template <typename Condition>
bool wait_until(Condition condition, int timeout_ms) {
    // Checks the condition about every 20 ms and returns false once timeout_ms has passed.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeout_ms) {
        if (condition()) return true;
        QThread::msleep(20);
    }
    return false;
}

}  // namespace

HostInstance::HostInstance(Options options) {
    // The stub directory and the helper log sit under the instance's home, which is also the HOME
    // handed to the host.
    const QString bin = m_home.path() + "/bin";
    QDir().mkpath(bin);
    write_helper_stubs(bin, m_home.path() + "/helper-calls.log");

    // The tray host is started and awaited before the executable, so a tray is already present
    // when the executable starts. Any other TrayHost value starts no tray host.
    if (options.tray_host == TrayHost::status_notifier) {
        m_watcher.start(STATUS_NOTIFIER_WATCHER, {});
        // Each failure records a reason in m_start_failure and returns, leaving the later steps
        // undone.
        if (!wait_for_bus_name(watcher_service, 5000)) {
            m_start_failure = "the test tray host did not come up";
            return;
        }
    } else if (options.tray_host == TrayHost::xembed) {
        // The fixed pixel width and height give the tray a known size at the top right edge.
        m_watcher.start("trayer", {"--edge", "top", "--align", "right", "--widthtype", "pixel", "--width", "120",
                                   "--heighttype", "pixel", "--height", "32"});
        if (!wait_until([] { return X11Windows().has_tray_manager(); }, 5000)) {
            m_start_failure = "the XEmbed tray (trayer) did not come up";
            return;
        }
    }

    const int port = free_local_port();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", m_home.path());
    env.insert("LOCALAPPDATA", m_home.path() + "/appdata");
    // Removing these makes config and data paths fall back to the new HOME, and keeps the outer
    // session's desktop settings from reaching the host.
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION"}) env.remove(name);
    // The stub directory comes first and only system directories follow, so the helper tools
    // resolve to the stubs.
    env.insert("PATH", bin + ":/usr/bin:/bin");
    // The web engine refuses its sandbox to root; an ordinary user (the benchmarks') runs it as installed.
    if (geteuid() == 0) env.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The web engine opens its DevTools endpoint on this address, which DevToolsClient::connect
    // then polls.
    env.insert("QTWEBENGINE_REMOTE_DEBUGGING", QString("127.0.0.1:%1").arg(port));
    m_host.setProcessEnvironment(env);
    // The web engine is talkative; its lines are kept for when a test needs them.
    m_host.setProcessChannelMode(QProcess::MergedChannels);
    m_host.setStandardOutputFile(m_home.path() + "/host.log");
    m_host.start(TOMIZA_EXECUTABLE, {});
    if (!m_host.waitForStarted(10000)) {
        m_start_failure = "the executable did not start";
        return;
    }
    // Allows up to 30 seconds for a page target, then up to 30 more for the bridge object and a
    // fully loaded document.
    m_page = DevToolsClient::connect(port, 30000);
    if (!m_page) {
        m_start_failure = "the page offered no debugging target";
        return;
    }
    if (!m_page->wait_until("typeof window.__TOMIZA_IPC__ === 'object' && document.readyState === 'complete'", 30000)) {
        m_start_failure = "the page has no native bridge";
    }
}

HostInstance::~HostInstance() {
    // The debugging socket is closed before the processes are stopped.
    m_page.reset();
    // The host is stopped before the tray host. Each gets five seconds after terminate and is then
    // killed. A process that was never started is NotRunning and is skipped.
    for (QProcess* process : {&m_host, &m_watcher}) {
        if (process->state() == QProcess::NotRunning) continue;
        process->terminate();
        if (!process->waitForFinished(5000)) {
            process->kill();
            process->waitForFinished(5000);
        }
    }
}

QJsonValue HostInstance::invoke(const QString& command, const QString& args_json) {
    // The command is wrapped in single quotes and args_json is pasted in as a JavaScript
    // expression, so invoke("ping", "{}") calls the bridge's invoke('ping', {}). The then() turns
    // both outcomes into an object, {ok: true, value} or {ok: false, error} with the error as
    // text, so a rejection does not reach evaluate as an exception. A null JSON value means the
    // page gave no answer.
    const auto value = m_page->evaluate(QString("window.__TOMIZA_IPC__.invoke(%1, %2)"
                                                ".then(value => ({ok: true, value}), error => ({ok: false, error: String(error)}))")
                                            .arg(QString("'%1'").arg(command), args_json));
    return value.value_or(QJsonValue());
}

void HostInstance::record_events() {
    // Clears any earlier recording, then registers one listener per channel in turn. Because
    // evaluate awaits the returned promise, all listeners are in place when this returns. Each
    // event is stored as a [channel, payload] pair.
    m_page->evaluate(R"(
        (async () => {
          window.__recordedEvents = [];
          for (const name of ['tomiza://ptt-state', 'tomiza://game-mode-changed', 'tomiza://tray-action', 'tomiza://update-ready']) {
            await window.__TOMIZA_IPC__.listen(name, payload => window.__recordedEvents.push([name, payload]));
          }
          return true;
        })())");
}

QJsonArray HostInstance::events() {
    // The result is empty when recording was never started or the page did not answer.
    return m_page->evaluate("window.__recordedEvents").value_or(QJsonValue()).toArray();
}

bool HostInstance::wait_for_event_count(int count, int timeout_ms) {
    // Counts from the last record_events call, since that call resets the array.
    return m_page->wait_until(QString("window.__recordedEvents.length >= %1").arg(count), timeout_ms);
}

// Opens a fresh X connection on each call; nullopt when no top-level window has the main title.
std::optional<bool> HostInstance::window_shown() { return X11Windows().viewable(main_window_title); }

bool HostInstance::wait_for_window_shown(bool shown, int timeout_ms) {
    // When the window is missing, the optional compares unequal to both true and false. So waiting
    // for a hidden window needs the window to exist and be unmapped.
    return wait_until([this, shown] { return window_shown() == shown; }, timeout_ms);
}

void HostInstance::request_window_close() { X11Windows().send_delete_request(main_window_title); }

std::optional<int> HostInstance::wait_for_exit(int timeout_ms) {
    // waitForFinished also returns false for a process that has already ended, hence the extra
    // state check. nullopt means the host is still running or crashed.
    if (!m_host.waitForFinished(timeout_ms) && m_host.state() != QProcess::NotRunning) return std::nullopt;
    if (m_host.exitStatus() != QProcess::NormalExit) return std::nullopt;
    return m_host.exitCode();
}

QString HostInstance::log_tail() const {
    QFile log(m_home.path() + "/host.log");
    if (!log.open(QIODevice::ReadOnly)) return {};
    const QByteArray text = log.readAll();
    // Returns the last 4000 bytes of the merged output, or an empty string if the log cannot be
    // opened.
    return QString::fromUtf8(text.right(4000));
}

QStringList HostInstance::helper_calls() const {
    QFile log(m_home.path() + "/helper-calls.log");
    if (!log.open(QIODevice::ReadOnly)) return {};
    // Returns one entry per stub call, in call order; the list is empty if no helper was ever run.
    return QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
}

std::optional<TrayItem> TrayItem::find(int timeout_ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeout_ms) {
        // A new interface each round re-reads the watcher's property, and the first registered
        // item is taken.
        QDBusInterface watcher(watcher_service, "/StatusNotifierWatcher", watcher_service);
        const QStringList items = watcher.property("RegisteredStatusNotifierItems").toStringList();
        if (!items.isEmpty()) return TrayItem(items.first());
        QThread::msleep(50);
    }
    return std::nullopt;
}

QString TrayItem::tooltip() const {
    QDBusMessage get = QDBusMessage::createMethodCall(m_service, "/StatusNotifierItem",
                                                      "org.freedesktop.DBus.Properties", "Get");
    // A Properties.Get call takes the interface name and then the property name; the answer is a
    // variant holding the tooltip structure.
    get << "org.kde.StatusNotifierItem" << "ToolTip";
    const QDBusMessage reply = QDBusConnection::sessionBus().call(get);
    if (reply.type() != QDBusMessage::ReplyMessage) return {};
    // (icon name, icon pixmaps, title, description)
    const QDBusArgument tooltip = reply.arguments().value(0).value<QDBusVariant>().variant().value<QDBusArgument>();
    QString icon_name;
    QString title;
    tooltip.beginStructure();
    tooltip >> icon_name;
    tooltip.beginArray();
    // The pixmap array is read through only to reach the title that follows it; the description
    // after the title is not read.
    while (!tooltip.atEnd()) {
        int width = 0;
        int height = 0;
        QByteArray pixels;
        tooltip.beginStructure();
        tooltip >> width >> height >> pixels;
        tooltip.endStructure();
    }
    tooltip.endArray();
    tooltip >> title;
    tooltip.endStructure();
    return title;
}

bool TrayItem::activate() const {
    QDBusInterface item(m_service, "/StatusNotifierItem", "org.kde.StatusNotifierItem");
    // Both coordinates are zero. The result is true only when the item sends a reply rather than
    // an error.
    return item.call("Activate", 0, 0).type() == QDBusMessage::ReplyMessage;
}

bool TrayItem::context_menu() const {
    QDBusInterface item(m_service, "/StatusNotifierItem", "org.kde.StatusNotifierItem");
    return item.call("ContextMenu", 0, 0).type() == QDBusMessage::ReplyMessage;
}

QList<std::pair<int, std::pair<QString, bool>>> TrayItem::layout() const {
    QDBusInterface menu(m_service, "/MenuBar", "com.canonical.dbusmenu");
    // Parent id 0, depth -1 and no property filter ask for the whole tree with all properties. The
    // reply is (revision, layout), so the layout is argument 1.
    const QDBusMessage reply = menu.call("GetLayout", 0, -1, QStringList{});
    QList<std::pair<int, std::pair<QString, bool>>> items;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() < 2) return items;
    // (id, properties, children as variants of the same structure)
    const QDBusArgument root = reply.arguments().at(1).value<QDBusArgument>();
    int root_id = 0;
    QVariantMap root_properties;
    root.beginStructure();
    root >> root_id >> root_properties;
    root.beginArray();
    // Only the root's direct children become entries; their own children are read past and
    // dropped.
    while (!root.atEnd()) {
        QDBusVariant child_variant;
        root >> child_variant;
        const QDBusArgument child = child_variant.variant().value<QDBusArgument>();
        int id = 0;
        QVariantMap properties;
        child.beginStructure();
        child >> id >> properties;
        child.beginArray();
        while (!child.atEnd()) {
            QDBusVariant ignored;
            child >> ignored;
        }
        child.endArray();
        child.endStructure();
        // Hidden items are left out. A missing visible or enabled property counts as true, and
        // separators get the label "---".
        if (properties.value("visible", true).toBool()) {
            const QString label = properties.value("type").toString() == "separator" ? QString("---")
                                                                                      : properties.value("label").toString();
            items.append({id, {label, properties.value("enabled", true).toBool()}});
        }
    }
    root.endArray();
    root.endStructure();
    return items;
}

QList<std::pair<QString, bool>> TrayItem::menu_items() const {
    QList<std::pair<QString, bool>> items;
    // Drops the ids and keeps the order from layout.
    for (const auto& [id, item] : layout()) items.append(item);
    return items;
}

bool TrayItem::click_menu_item(const QString& label) const {
    for (const auto& [id, item] : layout()) {
        if (item.first != label) continue;
        QDBusInterface menu(m_service, "/MenuBar", "com.canonical.dbusmenu");
        // The first item whose label matches gets a clicked event with zero data and timestamp 0.
        // false when no label matches or the call fails.
        return menu.call("Event", id, QString("clicked"), QVariant::fromValue(QDBusVariant(0)), 0u).type() ==
               QDBusMessage::ReplyMessage;
    }
    return false;
}

std::optional<XEmbedTrayIcon> XEmbedTrayIcon::find(int timeout_ms) {
    std::optional<XEmbedTrayIcon> icon;
    wait_until(
        [&icon] {
            // The docked icon is the instance's window inside the tray's window.
            for (const auto& placed : X11Windows().instance_windows()) {
                // The first viewable instance window not directly under the root is taken as the
                // docked icon, and its centre becomes the click point: a 24x24 icon at (1000, 4)
                // gives (1012, 16).
                if (!placed.top_level) {
                    icon = XEmbedTrayIcon(placed.x + placed.width / 2, placed.y + placed.height / 2);
                    return true;
                }
            }
            return false;
        },
        timeout_ms);
    return icon;
}

bool XEmbedTrayIcon::open_menu() const {
    // A popup counts as open once a viewable, top-level, override-redirect instance window exists.
    // The right-click below is followed by up to three seconds of polling for it.
    const auto popup_open = [] {
        for (const auto& placed : X11Windows().instance_windows()) {
            if (placed.top_level && placed.override_redirect) return true;
        }
        return false;
    };
    FakeInput input;
    input.move_pointer(m_x, m_y);
    input.button(3, true);
    input.button(3, false);
    return wait_until(popup_open, 3000);
}

// A display that fails to open makes every method do nothing.
FakeInput::FakeInput() : m_display(XOpenDisplay(nullptr)) {}

FakeInput::~FakeInput() {
    if (m_display) XCloseDisplay(m_display);
}

void FakeInput::key(const char* key, bool down) {
    if (!m_display) return;
    // key takes a keysym name such as "Return". XSync waits until the server has processed the
    // fake event before returning.
    const KeyCode code = XKeysymToKeycode(m_display, XStringToKeysym(key));
    XTestFakeKeyEvent(m_display, code, down ? True : False, CurrentTime);
    XSync(m_display, False);
}

void FakeInput::move_pointer(int x, int y) {
    if (!m_display) return;
    // Screen -1 selects the screen the pointer is on; x and y are absolute coordinates on that
    // screen.
    XTestFakeMotionEvent(m_display, -1, x, y, CurrentTime);
    XSync(m_display, False);
}

void FakeInput::button(unsigned button, bool down) {
    if (!m_display) return;
    XTestFakeButtonEvent(m_display, button, down ? True : False, CurrentTime);
    XSync(m_display, False);
}
