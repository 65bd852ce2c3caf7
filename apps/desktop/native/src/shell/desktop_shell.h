#pragma once

#include "config/app_config.h"
#include "bridge/bridge.h"
#include "shell/main_window.h"
#include "bridge/native_events.h"
#include "shell/notification_presenter.h"

#include <QObject>

#include <memory>

class QWebEngineProfile;
class QWebEnginePage;

namespace tomiza::host {

// The running desktop shell: the profile, the main window "main" with its page and bridge, the
// delivery of native events to that page and of its notifications to the desktop. Needs the
// application object; lives on its thread.
class DesktopShell : public QObject {
    Q_OBJECT
public:
    DesktopShell(const AppContext& context, BridgeHost::InvokeHandler invoke, MainWindow::CloseGuard close_guard,
                 std::shared_ptr<NativeEventHub> events);
    // Stops event delivery first, then lets the page go before its profile.
    ~DesktopShell() override;

    // Shows the main window and loads its page from the embedded assets.
    void open_main_window();

    MainWindow* main_window() const { return m_window; }
    QWebEnginePage* page() const;
    QWebEngineProfile* profile() const { return m_profile; }

private:
    // Loads the interface's start page from the embedded assets into the main window.
    void load_main_page();

    const AppContext& m_context;
    std::shared_ptr<NativeEventHub> m_events;
    QWebEngineProfile* m_profile = nullptr;
    BridgeHost* m_bridge = nullptr;
    MainWindow* m_window = nullptr;
    NotificationPresenter* m_notifications = nullptr;
};

}  // namespace tomiza::host
