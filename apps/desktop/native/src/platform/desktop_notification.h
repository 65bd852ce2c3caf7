#pragma once

#include <string>

namespace tomiza::platform {

// A notification of the web interface, shown through the desktop's own notification service.
struct DesktopNotification {
    std::string app_name;
    std::string title;
    std::string body;
};

// Hands the notification to the desktop; false when no notification service answers.
// Needs the desktop shell's event loop (the Linux backend speaks D-Bus through Qt).
bool show_desktop_notification(const DesktopNotification& notification);

}  // namespace tomiza::platform
