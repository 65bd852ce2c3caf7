#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tomiza::platform {

// A notification of the web interface, shown through the desktop's own notification service.
struct DesktopNotification {
    std::string app_name;
    std::string title;
    std::string body;
};

// Names one notification handed to a notifier, from `show` until it is reported closed or
// withdrawn. Tickets are never reused within one notifier.
using NotificationTicket = std::uint64_t;

// What the desktop reports about the notifications of one notifier, each on the thread that owns
// the notifier. Every ticket ends with one `closed`, unless the owner withdrew it first.
struct DesktopNotificationHandlers {
    // The desktop has the notification on screen.
    std::function<void(NotificationTicket)> shown;
    // The user clicked the notification itself (not one of its buttons).
    std::function<void(NotificationTicket)> clicked;
    // The notification is gone, or can no longer be followed: dismissed, expired, the service
    // refused it, never answered or went away, or the notifier had to make room for newer ones.
    std::function<void(NotificationTicket)> closed;
};

// How much a notifier keeps, so that a desktop that never answers or never reports a close
// cannot make it grow without end.
struct DesktopNotifierLimits {
    // Longest wait for the service to take a notification; it is then treated as refused.
    std::chrono::milliseconds answer_timeout{std::chrono::seconds(10)};
    // Notifications followed at once. A new one beyond this withdraws the oldest on screen;
    // while this many still wait for the service's answer, new ones are refused.
    std::size_t max_followed = 64;
};

// Shows notifications on the desktop and follows them until they close. Never waits for the
// desktop: answers arrive later through the handlers, on the owner's event loop.
class DesktopNotifier {
public:
    virtual ~DesktopNotifier() = default;
    // Hands the notification to the desktop. Answers its ticket, or nothing when it cannot be
    // handed over at all (no desktop service to reach, or too many still unanswered).
    virtual std::optional<NotificationTicket> show(const DesktopNotification& notification) = 0;
    // Takes a notification back off the desktop and stops following it; `closed` is not called
    // for it. Unknown or finished tickets are ignored.
    virtual void withdraw(NotificationTicket ticket) = 0;
};

// The desktop's notifier. Needs the desktop shell's event loop (the Linux backend speaks D-Bus
// through Qt). A desktop without a notification service refuses what is shown: `show` answers
// nothing, or `closed` follows soon after.
std::unique_ptr<DesktopNotifier> create_desktop_notifier(DesktopNotificationHandlers handlers,
                                                         DesktopNotifierLimits limits = {});

}  // namespace tomiza::platform
