#include "bridge/native_events.h"

namespace tomiza::host {

bool NativeEventHub::send(std::string_view name, const EventPayload& payload) const {
    // Paths in a payload are bytes from the file system and need not be UTF-8; a dump that threw
    // on them would end the process when sent from a download thread.
    const std::string text = payload.dump(-1, ' ', false, EventPayload::error_handler_t::replace);
    // The delivery runs under the lock, so detach() cannot pull it away halfway.
    const std::lock_guard lock(m_mutex);
    if (!m_delivery) return false;
    m_delivery(std::string(name), text);
    return true;
}

EmitNativeEvent NativeEventHub::sender() const {
    return [hub = shared_from_this()](const std::string& name, const EventPayload& payload) { hub->send(name, payload); };
}

void NativeEventHub::attach(Delivery delivery) {
    const std::lock_guard lock(m_mutex);
    m_delivery = std::move(delivery);
}

void NativeEventHub::detach() {
    const std::lock_guard lock(m_mutex);
    m_delivery = nullptr;
}

}  // namespace tomiza::host
