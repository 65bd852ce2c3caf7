#pragma once

#include "bridge/native_events.h"

#include <QObject>
#include <QTimer>

#include <chrono>

namespace tomiza::host {

// How long an ending application waits for the page to leave its rooms. The others in a voice room
// would otherwise keep a ghost of the user until the media server gives up on the connection.
inline constexpr std::chrono::milliseconds page_leave_bound{1000};

// Every way the application ends (the tray's quit item, closing the window, a request of the system)
// goes through here: the page is told first, so it leaves its media room and voice channel, and the
// event loop ends once the page says it is done, or when the bound is over, whichever comes first.
class OrderlyQuit : public QObject {
    Q_OBJECT
public:
    explicit OrderlyQuit(EmitNativeEvent send_event, std::chrono::milliseconds bound = page_leave_bound,
                         QObject* parent = nullptr);

    // Starts ending with this exit code. A request while ending changes nothing: the bound still
    // holds, and a terminal's Ctrl-C followed by its script's SIGTERM still lets the page leave.
    void request(int exit_code);

    // The page has left its rooms; ends the event loop when an end was requested.
    void page_ready();

    bool ending() const { return m_ending; }

private:
    void finish();

    EmitNativeEvent m_send_event;
    QTimer m_bound;
    bool m_ending = false;
    bool m_finished = false;
    int m_exit_code = 0;
};

}  // namespace tomiza::host
