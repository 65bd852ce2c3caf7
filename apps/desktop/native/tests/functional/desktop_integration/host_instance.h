#pragma once

#include "devtools_client.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>

// One running instance of the desktop executable in the test's own desktop session, with a fresh
// home and data folder, driven like a user would: through its page, its window and its tray.
class HostInstance {
public:
    // Which tray the desktop offers: a status-notifier host on the session bus (the test's own),
    // an XEmbed tray (Debian's trayer), or none at all.
    enum class TrayHost { status_notifier, xembed, none };
    struct Options {
        TrayHost tray_host = TrayHost::status_notifier;
    };

    explicit HostInstance(Options options);
    ~HostInstance();
    HostInstance(const HostInstance&) = delete;
    HostInstance& operator=(const HostInstance&) = delete;

    // Empty when the instance started and its page offers the native bridge; otherwise why not.
    const QString& start_failure() const { return m_start_failure; }

    QString home() const { return m_home.path(); }
    qint64 process_id() const { return m_host.processId(); }
    DevToolsClient& page() { return *m_page; }

    // Calls a native command from the page: {"ok":true,"value":...} or {"ok":false,"error":...}.
    QJsonValue invoke(const QString& command, const QString& args_json = "{}");

    // From now on the page records every native event: [[name, payload], ...].
    void record_events();
    QJsonArray events();
    bool wait_for_event_count(int count, int timeout_ms = 3000);

    // Whether the main window is shown on the screen; nullopt when there is no such window.
    std::optional<bool> window_shown();
    bool wait_for_window_shown(bool shown, int timeout_ms = 3000);
    // Asks the main window to close, as the window manager's close button does.
    void request_window_close();

    // The exit code once the process has ended normally within the time.
    std::optional<int> wait_for_exit(int timeout_ms);

    // The end of what the instance wrote to its standard output and error.
    QString log_tail() const;

    // Programs the instance ran through PATH, one line each: "name [arg] [arg]".
    QStringList helper_calls() const;

private:
    QTemporaryDir m_home;
    QProcess m_watcher;
    QProcess m_host;
    std::unique_ptr<DevToolsClient> m_page;
    QString m_start_failure;
};

// The tray icon of the instance as the desktop's tray host sees it on the session bus.
class TrayItem {
public:
    // The first registered item; nullopt when none registered within the time.
    static std::optional<TrayItem> find(int timeout_ms = 5000);

    QString tooltip() const;
    // Left click.
    bool activate() const;
    // Right click.
    bool context_menu() const;
    // The menu's items in order, as (label, enabled).
    QList<std::pair<QString, bool>> menu_items() const;
    // Clicks the menu item with this label.
    bool click_menu_item(const QString& label) const;

private:
    explicit TrayItem(QString service) : m_service(std::move(service)) {}
    QList<std::pair<int, std::pair<QString, bool>>> layout() const;

    QString m_service;
};

// The instance's icon as an XEmbed tray shows it: a small window of the instance docked in the tray.
class XEmbedTrayIcon {
public:
    // The docked icon; nullopt when none is shown within the time.
    static std::optional<XEmbedTrayIcon> find(int timeout_ms = 5000);
    // Right-clicks the icon and waits until its menu is open.
    bool open_menu() const;

private:
    XEmbedTrayIcon(int x, int y) : m_x(x), m_y(y) {}
    int m_x;
    int m_y;
};

// Presses and releases keys and mouse buttons on the test's X server through its test extension,
// as a real device would. The server lets go of whatever a connection held when it closes, so
// the connection stays open for as long as the test holds anything.
class FakeInput {
public:
    FakeInput();
    ~FakeInput();
    FakeInput(const FakeInput&) = delete;
    FakeInput& operator=(const FakeInput&) = delete;

    // `key` is an X key name such as "v".
    void key(const char* key, bool down);
    void button(unsigned button, bool down);
    void move_pointer(int x, int y);

private:
    struct _XDisplay* m_display;
};
