#pragma once

namespace tomiza::platform {

// Whether the desktop shows tray icons right now (a status-notifier host or an XEmbed tray). The
// close button and the settings both depend on it, so it sits below the shell and the bridge.
bool desktop_tray_available();

}  // namespace tomiza::platform
