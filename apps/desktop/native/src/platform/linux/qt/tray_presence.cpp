/*
 * Reports whether the desktop offers a system tray, as Qt detects it.
 */
#include "platform/tray_presence.h"

#include <QSystemTrayIcon>

namespace tomiza::platform {

bool desktop_tray_available() { return QSystemTrayIcon::isSystemTrayAvailable(); }

}  // namespace tomiza::platform
