#include "lib/notification_presenter.h"

#include "lib/main_window.h"

#include <QTimer>
#include <QWebEngineNotification>
#include <QWebEngineProfile>
#include <QWindow>

#include <functional>
#include <utility>

namespace tomiza::host {
namespace {

// Runs `action` once the window holds the focus, or after `bound` when the desktop does not give
// it; never twice, and not at all once `context` is gone.
void when_focused(QWidget* window, std::chrono::milliseconds bound, QObject* context, std::function<void()> action) {
    auto* waiter = new QObject(context);
    auto pending = std::make_shared<std::function<void()>>(std::move(action));
    auto finish = [waiter, pending] {
        if (!*pending) return;
        const auto run = std::exchange(*pending, nullptr);
        waiter->deleteLater();
        run();
    };
    if (QWindow* handle = window->windowHandle()) {
        QObject::connect(handle, &QWindow::activeChanged, waiter, [handle, finish] {
            if (handle->isActive()) finish();
        });
    }
    QTimer::singleShot(bound, waiter, finish);
}

}  // namespace

NotificationPresenter::NotificationPresenter(std::string app_name, QWidget* main_window, QObject* parent)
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
    QWidget* window = m_main_window;
    if (window == nullptr) {
        it->second.notification->click();
        return;
    }
    bring_to_front(window);
    // The page's handler acts for a user who now looks at the window, so it runs once the window
    // has the focus (its input fields can take the caret then).
    if (window->isActiveWindow()) {
        it->second.notification->click();
        return;
    }
    it->second.click_pending = true;
    when_focused(window, focus_wait, this, [this, ticket] { click(ticket); });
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
