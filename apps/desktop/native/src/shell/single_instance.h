#pragma once

#include "platform/instance_lock.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

class QLocalServer;

namespace tomiza::host {

// One profile of the web engine cannot be shared by two processes, so the first start on a data
// folder is the one that runs; a later start hands its request over a local channel of this user
// and ends. A request is the start's invite link, or none (show the window); nothing else ever
// crosses the channel. On the wire: a 4-byte big-endian length, then that many bytes of link text.
inline constexpr std::size_t max_hand_off_bytes = 8192;

QByteArray encode_hand_off(const std::optional<std::string>& link);

struct HandOffRead {
    enum class State { Incomplete, Complete, Invalid } state;
    // The link text as sent (unchecked), or none for a plain "show".
    std::optional<std::string> link;
};

// Reads the request at the front of what a connection has sent so far.
HandOffRead decode_hand_off(const QByteArray& received);

// Where the lock and the channel of one data folder live: the user's private runtime folder, under
// a name made from the data folder, so starts on other data folders (tests, a run from source)
// stay apart. None when the system has no such folder.
struct InstanceAddress {
    std::filesystem::path lock_file;
    QString server_name;
};
std::optional<InstanceAddress> instance_address(const std::filesystem::path& data_folder);

// The running instance's end of the channel: answers every complete request after acting on it.
class InstanceChannel : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(const std::optional<std::string>& link)>;

    InstanceChannel(platform::InstanceLock lock, QLocalServer* server);
    ~InstanceChannel() override;

    // Requests are read on the event loop, so a handler set before it runs misses none.
    void set_handler(Handler handler) { m_handler = std::move(handler); }

private:
    void accept();

    platform::InstanceLock m_lock;
    QLocalServer* m_server;
    Handler m_handler;
};

struct InstanceClaim {
    enum class Role {
        First,      // this start runs the app (with a channel when one could be opened)
        HandedOff,  // the running instance took the request; this start ends
        NoAnswer,   // an instance holds the data folder but did not take the request in time
    } role;
    std::unique_ptr<InstanceChannel> channel;
};

// Takes the data folder for this start, or hands `link` (or a "show") to the instance that holds it.
InstanceClaim claim_instance(const InstanceAddress& address, const std::optional<std::string>& link,
                             std::chrono::milliseconds wait);

}  // namespace tomiza::host
