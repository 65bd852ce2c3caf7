/*
 * Ends the event loop once. request stores the exit code, starts the one-shot bound and tells the
 * page the app is quitting. Then page_ready or the bound's timeout, whichever comes first, calls
 * finish.
 */
#include "shell/orderly_quit.h"

#include "base/native_event_names.h"

#include <QCoreApplication>

#include <string>

namespace tomiza::host {

OrderlyQuit::OrderlyQuit(EmitNativeEvent send_event, std::chrono::milliseconds bound, QObject* parent)
    : QObject(parent), m_send_event(std::move(send_event)) {
    m_bound.setSingleShot(true);
    m_bound.setInterval(bound);
    connect(&m_bound, &QTimer::timeout, this, &OrderlyQuit::finish);
}

void OrderlyQuit::request(int exit_code) {
    if (m_ending) return;
    m_ending = true;
    m_exit_code = exit_code;
    m_bound.start();
    if (m_send_event) m_send_event(std::string(app_quitting_event), nullptr);
}

void OrderlyQuit::page_ready() {
    // A page_ready that arrives before any request is ignored.
    if (m_ending) finish();
}

void OrderlyQuit::finish() {
    // Both the timer and page_ready can reach this; only the first call exits.
    if (m_finished) return;
    m_finished = true;
    m_bound.stop();
    QCoreApplication::exit(m_exit_code);
}

}  // namespace tomiza::host
