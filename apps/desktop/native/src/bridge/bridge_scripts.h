#pragma once

#include <QString>

namespace tomiza::host {

// The page side of the bridge, injected into the top frame only and only while it shows the
// application's own origin. Two halves talk through string-only DOM events on the window:
// - the page half (the page's own world) defines window.__TOMIZA_IPC__ with invoke, listen and
//   unlisten, and keeps the listeners;
// - the relay half (an isolated world the page cannot reach) holds the channel to the host.
// Frames of any kind get neither half, and the channel transport never exists in a world that
// page or frame scripts can run in.
QString bridge_page_script(const QString& origin, bool events_allowed);
QString bridge_relay_script(const QString& origin);

}  // namespace tomiza::host
