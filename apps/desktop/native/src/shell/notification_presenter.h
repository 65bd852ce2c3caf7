#pragma once

#include "platform/desktop_notification.h"

#include <QObject>
#include <QPointer>

#include <chrono>
#include <map>
#include <memory>
#include <string>

class QWebEngineNotification;
class QWebEngineProfile;
class QWebEngineView;

namespace tomiza::host {

// Carries the page's notifications to the desktop and the desktop's answers back to the page. A
// click on a notification brings the main window to the front and, once its page can be seen and
// holds the focus, runs the page's click handler; a notification closed on either side is closed
// on the other. Lives on the GUI thread.
class NotificationPresenter : public QObject {
    Q_OBJECT
public:
    // Longest wait for the desktop to give the window the focus before the page hears the click
    // anyway: some desktops refuse to hand the focus over.
    static constexpr std::chrono::milliseconds focus_wait{500};

    NotificationPresenter(std::string app_name, QWebEngineView* main_window, QObject* parent = nullptr);
    ~NotificationPresenter() override;

    void present(std::unique_ptr<QWebEngineNotification> notification);

private:
    void on_shown(platform::NotificationTicket ticket);
    void on_clicked(platform::NotificationTicket ticket);
    void on_desktop_closed(platform::NotificationTicket ticket);
    void on_page_closed(platform::NotificationTicket ticket);
    void click(platform::NotificationTicket ticket);

    struct Followed {
        std::unique_ptr<QWebEngineNotification> notification;
        // A click waits for the page to take the focus.
        bool click_pending = false;
        // The desktop closed it meanwhile (desktops close a notification as soon as it is
        // clicked); the page hears of it after the click.
        bool close_pending = false;
    };

    void close_in_page(std::map<platform::NotificationTicket, Followed>::iterator it);

    std::string m_app_name;
    QPointer<QWebEngineView> m_main_window;
    // The page's notifications that the desktop still shows (or is about to), by ticket.
    std::map<platform::NotificationTicket, Followed> m_notifications;
    std::unique_ptr<platform::DesktopNotifier> m_notifier;
};

// Hands every notification of the profile's pages to the presenter while it lives; without it
// they are dropped.
void present_notifications_with(QWebEngineProfile* profile, NotificationPresenter* presenter);

}  // namespace tomiza::host
