#include "platform/desktop_notification.h"

namespace tomiza::platform {
namespace {

// The Windows shell is not built yet, so nothing here can reach the desktop's notifications:
// every notification is refused at once and nothing is ever followed.
class UnavailableDesktopNotifier final : public DesktopNotifier {
public:
    std::optional<NotificationTicket> show(const DesktopNotification&) override { return std::nullopt; }
    void withdraw(NotificationTicket) override {}
};

}  // namespace

std::unique_ptr<DesktopNotifier> create_desktop_notifier(DesktopNotificationHandlers, DesktopNotifierLimits) {
    return std::make_unique<UnavailableDesktopNotifier>();
}

}  // namespace tomiza::platform
