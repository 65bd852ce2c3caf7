#include "shell/single_instance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <memory>

namespace tomiza::host {
namespace {

constexpr int length_bytes = 4;
constexpr char answer_taken = '\x01';
// A connection that has not sent a whole request by then is dropped, so none can hold the channel.
constexpr int request_bound_ms = 2000;

}  // namespace

QByteArray encode_hand_off(const std::optional<std::string>& link) {
    const std::size_t size = link ? link->size() : 0;
    QByteArray message;
    for (int shift = 24; shift >= 0; shift -= 8) message.append(static_cast<char>((size >> shift) & 0xff));
    if (link) message.append(link->data(), static_cast<qsizetype>(link->size()));
    return message;
}

HandOffRead decode_hand_off(const QByteArray& received) {
    if (received.size() < length_bytes) return {HandOffRead::State::Incomplete, std::nullopt};
    std::size_t size = 0;
    for (int i = 0; i < length_bytes; ++i) size = (size << 8) | static_cast<unsigned char>(received[i]);
    if (size > max_hand_off_bytes) return {HandOffRead::State::Invalid, std::nullopt};
    const auto whole = static_cast<qsizetype>(length_bytes + size);
    if (received.size() < whole) return {HandOffRead::State::Incomplete, std::nullopt};
    // One request per connection: anything after it is not a request of this channel.
    if (received.size() > whole) return {HandOffRead::State::Invalid, std::nullopt};
    if (size == 0) return {HandOffRead::State::Complete, std::nullopt};
    return {HandOffRead::State::Complete, received.sliced(length_bytes).toStdString()};
}

std::optional<InstanceAddress> instance_address(const std::filesystem::path& data_folder) {
    // Qt makes sure this folder belongs to the user and only they may enter it.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty()) return std::nullopt;
    const QByteArray key = QCryptographicHash::hash(QByteArray::fromStdString(data_folder.lexically_normal().string()),
                                                    QCryptographicHash::Sha256)
                               .toHex()
                               .left(16);
    const QString name = QStringLiteral("tomiza-") + QString::fromLatin1(key);
    const std::filesystem::path folder = QDir(runtime).absolutePath().toStdString();
    return InstanceAddress{folder / (name.toStdString() + ".lock"), QString::fromStdString((folder / name.toStdString()).string())};
}

InstanceChannel::InstanceChannel(platform::InstanceLock lock, QLocalServer* server)
    : m_lock(std::move(lock)), m_server(server) {
    if (m_server == nullptr) return;
    m_server->setParent(this);
    connect(m_server, &QLocalServer::newConnection, this, &InstanceChannel::accept);
}

InstanceChannel::~InstanceChannel() {
    // The socket's file goes first, while the lock still says it is this instance's to remove.
    if (m_server != nullptr) m_server->close();
}

void InstanceChannel::accept() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        // What the connection sent so far lives as long as its reader, which goes with the socket.
        auto received = std::make_shared<QByteArray>();
        auto* bound = new QTimer(socket);
        bound->setSingleShot(true);
        connect(bound, &QTimer::timeout, socket, &QLocalSocket::abort);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, received, bound] {
            received->append(socket->readAll());
            const HandOffRead request = decode_hand_off(*received);
            if (request.state == HandOffRead::State::Incomplete) return;
            bound->stop();
            if (request.state == HandOffRead::State::Invalid) {
                socket->abort();
                return;
            }
            if (m_handler) m_handler(request.link);
            socket->write(&answer_taken, 1);
            socket->disconnectFromServer();
        });
        bound->start(request_bound_ms);
    }
}

namespace {

// Sends the request and waits for the running instance to say it took it.
bool hand_off(const QString& server_name, const QByteArray& request, QDeadlineTimer deadline) {
    for (;;) {
        QLocalSocket socket;
        socket.connectToServer(server_name);
        if (socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) {
            socket.write(request);
            if (!socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()))) return false;
            while (socket.bytesAvailable() < 1) {
                if (!socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) return false;
            }
            char answer = 0;
            return socket.read(&answer, 1) == 1 && answer == answer_taken;
        }
        // The holder of the lock may not be listening yet: it has only just started.
        if (deadline.hasExpired()) return false;
        QThread::msleep(50);
    }
}

}  // namespace

InstanceClaim claim_instance(const InstanceAddress& address, const std::optional<std::string>& link,
                             std::chrono::milliseconds wait) {
    platform::InstanceLock lock = platform::InstanceLock::take(address.lock_file);
    switch (lock.state()) {
    case platform::InstanceLock::State::HeldElsewhere: {
        // A link too long for the channel is no invite link; the window is still brought forward.
        const std::optional<std::string> sent = link && link->size() <= max_hand_off_bytes ? link : std::nullopt;
        return {hand_off(address.server_name, encode_hand_off(sent), QDeadlineTimer(wait)) ? InstanceClaim::Role::HandedOff
                                                                                           : InstanceClaim::Role::NoAnswer,
                nullptr};
    }
    case platform::InstanceLock::State::Unavailable:
        // Nothing to coordinate with: this start runs as it would have without the channel.
        return {InstanceClaim::Role::First, nullptr};
    case platform::InstanceLock::State::Held:
        break;
    }
    // Whoever held the lock before is gone; a socket file it left behind would keep the name taken.
    QLocalServer::removeServer(address.server_name);
    auto* server = new QLocalServer;
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(address.server_name)) {
        delete server;
        server = nullptr;
    }
    return {InstanceClaim::Role::First, std::make_unique<InstanceChannel>(std::move(lock), server)};
}

}  // namespace tomiza::host
