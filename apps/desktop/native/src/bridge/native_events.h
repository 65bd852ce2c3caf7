#pragma once

#include "base/native_event_names.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace tomiza::host {

// An event's payload. Keys keep the order they were written in, so a record reaches the page in
// its own field order.
using EventPayload = nlohmann::ordered_json;

// Sends one native event with its JSON payload to every listener of the page; its outcome is
// ignored by every sender. Safe to call from any thread.
using EmitNativeEvent = std::function<void(const std::string& name, const EventPayload& payload)>;

// Where native events go: every listener of every web view. Senders on any thread hand an event
// here; the delivery installed by the desktop shell moves it to the GUI thread first.
class NativeEventHub : public std::enable_shared_from_this<NativeEventHub> {
public:
    // Receives the event name and its payload as compact JSON text.
    using Delivery = std::function<void(const std::string& name, const std::string& payload)>;

    // Sends the event; false when nothing can receive events (no shell yet, or it has ended).
    bool send(std::string_view name, const EventPayload& payload) const;

    // A copyable sender for code that must not know the hub (threads, tray, updater). It keeps the
    // hub alive, so a thread that outlives the shell only finds no delivery.
    EmitNativeEvent sender() const;

    void attach(Delivery delivery);
    // After this returns no delivery runs any more, so what it refers to may go away.
    void detach();

    static std::shared_ptr<NativeEventHub> create() { return std::make_shared<NativeEventHub>(); }

private:
    mutable std::mutex m_mutex;
    Delivery m_delivery;
};

}  // namespace tomiza::host
