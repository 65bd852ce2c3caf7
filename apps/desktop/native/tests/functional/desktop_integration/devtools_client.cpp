/*
 * Drives a page inside a running web view over the DevTools protocol on a local port. connect
 * polls the endpoint's HTTP target list until a page target accepts a WebSocket, and the resulting
 * client owns that socket. evaluate sends numbered Runtime.evaluate requests on it and spins a
 * local event loop until the matching answer, a disconnect or the timeout ends the wait.
 * wait_until repeats evaluate until the script yields true. Everything runs synchronously on the
 * calling thread's event loop.
 */
#include "devtools_client.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QThread>
#include <QTimer>
#include <QWebSocket>

namespace {

// The page targets the debugging endpoint lists; empty while it is not up yet.
QJsonArray list_targets(QNetworkAccessManager& network, int port) {
    // The request goes to the loopback address, and the local loop below ends when the reply
    // finishes or after two seconds, whichever comes first.
    QNetworkReply* reply = network.get(QNetworkRequest(QUrl(QString("http://127.0.0.1:%1/json/list").arg(port))));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(2000, &loop, &QEventLoop::quit);
    loop.exec();
    QJsonArray targets;
    // A reply still running after the cap, a network error or a body that is not a JSON array all
    // give an empty list, which connect treats as a reason to poll again.
    if (reply->isFinished() && reply->error() == QNetworkReply::NoError) {
        targets = QJsonDocument::fromJson(reply->readAll()).array();
    }
    // Aborting stops a reply that the cap cut short; deleteLater frees it once control returns to
    // an event loop.
    reply->abort();
    reply->deleteLater();
    return targets;
}

}  // namespace

DevToolsClient::DevToolsClient(std::unique_ptr<QWebSocket> socket) : m_socket(std::move(socket)) {}

DevToolsClient::~DevToolsClient() = default;

std::unique_ptr<DevToolsClient> DevToolsClient::connect(int port, int timeout_ms) {
    QNetworkAccessManager network;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeout_ms) {
        for (const auto& target : list_targets(network, port)) {
            const QJsonObject page = target.toObject();
            // Other target types are skipped, since only a page target evaluates the page's
            // script.
            if (page["type"].toString() != "page") continue;
            auto socket = std::make_unique<QWebSocket>();
            QEventLoop loop;
            QObject::connect(socket.get(), &QWebSocket::connected, &loop, &QEventLoop::quit);
            QObject::connect(socket.get(), &QWebSocket::disconnected, &loop, &QEventLoop::quit);
            // A five-second cap per target keeps one unresponsive socket from using up the whole
            // timeout; a failed open reports disconnected and ends the wait early.
            QTimer::singleShot(5000, &loop, &QEventLoop::quit);
            socket->open(QUrl(page["webSocketDebuggerUrl"].toString()));
            loop.exec();
            if (socket->state() == QAbstractSocket::ConnectedState) {
                return std::unique_ptr<DevToolsClient>(new DevToolsClient(std::move(socket)));
            }
        }
        // This pause comes between full rounds over the list. One round can take two seconds for
        // the list plus five per page target, so timeout_ms bounds only when a new round starts.
        QThread::msleep(100);
    }
    return nullptr;
}

std::optional<QJsonValue> DevToolsClient::evaluate(const QString& expression, int timeout_ms) {
    // Ids start at 1 and rise with each call, so a late answer to an earlier, timed-out call is
    // told apart from this one's.
    const int id = m_next_id++;
    // awaitPromise makes the answer wait for a returned promise to settle; returnByValue asks for
    // the value as JSON rather than a remote object handle.
    QJsonObject params{{"expression", expression}, {"awaitPromise", true}, {"returnByValue", true}};
    QJsonObject request{{"id", id}, {"method", "Runtime.evaluate"}, {"params", params}};

    std::optional<QJsonValue> result;
    QEventLoop loop;
    const auto connection =
        QObject::connect(m_socket.get(), &QWebSocket::textMessageReceived, &loop, [&](const QString& text) {
            const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
            if (message["id"].toInt() != id) return;
            const QJsonObject answer = message["result"].toObject();
            // A thrown exception or rejected promise shows up as exceptionDetails inside result,
            // which leaves the result empty, so the caller gets nullopt. A script returning
            // undefined yields a present but undefined value.
            if (!answer.contains("exceptionDetails") && message.contains("result")) {
                result = answer["result"].toObject()["value"];
            }
            loop.quit();
        });
    QObject::connect(m_socket.get(), &QWebSocket::disconnected, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeout_ms, &loop, &QEventLoop::quit);
    m_socket->sendTextMessage(QString::fromUtf8(QJsonDocument(request).toJson(QJsonDocument::Compact)));
    loop.exec();
    // The handler captures this call's locals by reference, so it is removed before they go out of
    // scope.
    QObject::disconnect(connection);
    return result;
}

bool DevToolsClient::wait_until(const QString& expression, int timeout_ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeout_ms) {
        // Each try has its own two-second cap, so the whole wait can run about two seconds past
        // timeout_ms. A nullopt or falsy value counts as not yet true.
        const auto value = evaluate(expression, 2000);
        if (value && value->toBool()) return true;
        QThread::msleep(20);
    }
    return false;
}
