#include "shell/desktop_shell.h"

#include "shell/app_page.h"
#include "shell/app_scheme.h"
#include "shell/render_recovery.h"
#include "shell/web_profile.h"

#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineProfile>

namespace tomiza::host {
namespace {

constexpr const char* main_window_label = "main";

}  // namespace

DesktopShell::DesktopShell(const AppContext& context, BridgeHost::InvokeHandler invoke,
                           MainWindow::CloseGuard close_guard, std::shared_ptr<NativeEventHub> events)
    : m_context(context), m_events(std::move(events)) {
    m_profile = create_app_profile(context, nullptr);
    m_bridge = new BridgeHost(std::move(invoke), this);

    const WindowConfig* config = context.config.window(main_window_label);
    const WindowConfig fallback{main_window_label, "index.html", context.config.product_name, 1280, 800, 960, 640, true};
    m_window = new MainWindow(config ? *config : fallback, std::move(close_guard));
    auto* page = new AppPage(m_profile, m_window);
    // Only a window that the permission set names gets the bridge, and listening to events only
    // when the set grants the event permission.
    if (context.config.permissions.applies_to(main_window_label)) {
        install_bridge(page, m_bridge, context.config.permissions.grants(main_window_label, "core:event:default"));
    }
    m_window->setPage(page);
    m_notifications = new NotificationPresenter(context.config.product_name, m_window, this);
    present_notifications_with(m_profile, m_notifications);
    // A crashed page is loaded again rather than left blank.
    new RenderRecovery(page, m_window, [this] { load_main_page(); }, page);
    // A main-frame navigation to a blank page needs no request, so the page's navigation check never
    // sees it: a frame of another origin that sent the window there would leave it blank, the app's
    // document gone. The app is loaded again instead, once the engine has returned.
    connect(page, &QWebEnginePage::urlChanged, this, [this](const QUrl& url) {
        if (!url.isEmpty() && !is_app_address(url)) QTimer::singleShot(0, this, [this] { load_main_page(); });
    });
    connect(page, &QWebEnginePage::fullScreenRequested, m_window, [window = m_window](QWebEngineFullScreenRequest request) {
        request.accept();
        window->show_page_full_screen(request.toggleOn());
    });

    // Events from other threads are queued to this (the GUI) thread before they reach the page.
    QPointer<BridgeHost> bridge = m_bridge;
    QThread* gui_thread = thread();
    m_events->attach([bridge, gui_thread](const std::string& name, const std::string& payload) {
        const QString event_name = QString::fromStdString(name);
        const QString event_payload = QString::fromStdString(payload);
        if (QThread::currentThread() == gui_thread) {
            if (bridge) bridge->deliver_event(event_name, event_payload);
            return;
        }
        QMetaObject::invokeMethod(
            bridge.data(), [bridge, event_name, event_payload] { if (bridge) bridge->deliver_event(event_name, event_payload); },
            Qt::QueuedConnection);
    });
}

DesktopShell::~DesktopShell() {
    m_events->detach();
    delete m_notifications;  // the page's notifications, before their page
    delete m_window;  // with it its page, which must go before the profile
    delete m_profile;
}

void DesktopShell::open_main_window() {
    load_main_page();
    m_window->show();
}

void DesktopShell::load_main_page() {
    const WindowConfig* config = m_context.config.window(main_window_label);
    m_window->load(app_page_url(QString::fromStdString(config ? config->url : std::string("index.html"))));
}

QWebEnginePage* DesktopShell::page() const { return m_window->page(); }

}  // namespace tomiza::host
