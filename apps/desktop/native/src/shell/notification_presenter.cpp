#include "shell/notification_presenter.h"

#include "shell/main_window.h"

#include <QPointer>
#include <QTimer>
#include <QWebEngineNotification>
#include <QWebEngineProfile>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <functional>
#include <utility>

namespace tomiza::host {
namespace {

// How often a waiting click looks whether the page has the focus yet.
constexpr std::chrono::milliseconds focus_poll{10};

// Runs an action once the view's page can be seen and holds the focus, or when the bound has
// passed without that; never twice, and not at all once its parent is gone. The page itself is
// asked, since the window's activation reaches it a moment later than the window.
class FocusWait : public QObject {
public:
    FocusWait(QWebEngineView* view, std::chrono::milliseconds bound, std::function<void()> action, QObject* parent)
        : QObject(parent), m_view(view), m_action(std::move(action)) {
        connect(&m_poll, &QTimer::timeout, this, [this] { check(); });
        QTimer::singleShot(bound, this, [this] { finish(); });
        m_poll.start(focus_poll);
        check();
    }

private:
    void check() {
        if (m_probing) return;
        if (!m_view || m_view->page() == nullptr) {
            finish();
            return;
        }
        if (!m_view->isActiveWindow()) return;
        m_probing = true;
        m_view->page()->runJavaScript(
            QStringLiteral("document.hasFocus() && document.visibilityState === 'visible'"),
            QWebEngineScript::ApplicationWorld, [self = QPointer<FocusWait>(this)](const QVariant& focused) {
                if (!self) return;
                self->m_probing = false;
                if (focused.toBool()) self->finish();
            });
    }

    void finish() {
        if (!m_action) return;
        const auto run = std::exchange(m_action, nullptr);
        m_poll.stop();
        deleteLater();
        run();
    }

    QPointer<QWebEngineView> m_view;
    std::function<void()> m_action;
    QTimer m_poll;
    bool m_probing = false;
};

}  // namespace

NotificationPresenter::NotificationPresenter(std::string app_name, QWebEngineView* main_window, QObject* parent)
    : QObject(parent), m_app_name(std::move(app_name)), m_main_window(main_window) {
    m_notifier = platform::create_desktop_notifier({
        .shown = [this](platform::NotificationTicket ticket) { on_shown(ticket); },
        .clicked = [this](platform::NotificationTicket ticket) { on_clicked(ticket); },
        .closed = [this](platform::NotificationTicket ticket) { on_desktop_closed(ticket); },
    });
}

// The notifier goes first, so that no answer of the desktop reaches a half-destroyed presenter.
NotificationPresenter::~NotificationPresenter() { m_notifier.reset(); }

void NotificationPresenter::present(std::unique_ptr<QWebEngineNotification> notification) {
    const auto ticket = m_notifier->show({m_app_name, notification->title().toStdString(),
                                          notification->message().toStdString()});
    if (!ticket) {
        // Nothing will ever show it or click it: the page may stop waiting for it.
        notification->close();
        return;
    }
    connect(notification.get(), &QWebEngineNotification::closed, this,
            [this, ticket = *ticket] { on_page_closed(ticket); });
    m_notifications.emplace(*ticket, Followed{std::move(notification)});
}

void NotificationPresenter::on_shown(platform::NotificationTicket ticket) {
    if (const auto it = m_notifications.find(ticket); it != m_notifications.end()) it->second.notification->show();
}

void NotificationPresenter::on_clicked(platform::NotificationTicket ticket) {
    const auto it = m_notifications.find(ticket);
    if (it == m_notifications.end() || it->second.click_pending) return;
    QWebEngineView* window = m_main_window;
    if (window == nullptr) {
        it->second.notification->click();
        return;
    }
    bring_to_front(window);
    // The page's handler acts for a user who now looks at the window, so it runs once the page
    // has the focus (its input fields can take the caret then).
    it->second.click_pending = true;
    new FocusWait(window, focus_wait, [this, ticket] { click(ticket); }, this);
}

void NotificationPresenter::click(platform::NotificationTicket ticket) {
    // A notification that the page closed meanwhile has no handler left to run.
    const auto it = m_notifications.find(ticket);
    if (it == m_notifications.end()) return;
    it->second.click_pending = false;
    it->second.notification->click();
    if (it->second.close_pending) close_in_page(it);
}

void NotificationPresenter::on_desktop_closed(platform::NotificationTicket ticket) {
    const auto it = m_notifications.find(ticket);
    if (it == m_notifications.end()) return;
    if (it->second.click_pending) {
        it->second.close_pending = true;
        return;
    }
    close_in_page(it);
}

void NotificationPresenter::close_in_page(std::map<platform::NotificationTicket, Followed>::iterator it) {
    const std::unique_ptr<QWebEngineNotification> notification = std::move(it->second.notification);
    m_notifications.erase(it);
    notification->disconnect(this);
    notification->close();
}

void NotificationPresenter::on_page_closed(platform::NotificationTicket ticket) {
    const auto it = m_notifications.find(ticket);
    if (it == m_notifications.end()) return;
    m_notifier->withdraw(ticket);
    // Called from the notification's own signal: it may only go once that has returned.
    it->second.notification.release()->deleteLater();
    m_notifications.erase(it);
}

void present_notifications_with(QWebEngineProfile* profile, NotificationPresenter* presenter) {
    profile->setNotificationPresenter(
        [presenter = QPointer<NotificationPresenter>(presenter)](std::unique_ptr<QWebEngineNotification> notification) {
            if (presenter) presenter->present(std::move(notification));
        });
}

}  // namespace tomiza::host
