#pragma once

#include <QJsonValue>
#include <QString>

#include <memory>
#include <optional>

class QWebSocket;

// Speaks the DevTools protocol with one page of a running web view: evaluates script in it and
// hands back the (JSON) result.
class DevToolsClient {
public:
    ~DevToolsClient();

    // Connects to the first page target on the local debugging port; waits up to `timeout_ms` for
    // the web view to offer one.
    static std::unique_ptr<DevToolsClient> connect(int port, int timeout_ms);

    // Evaluates the expression, awaiting a promise, and returns its value; nullopt when the
    // evaluation threw or the page did not answer in time.
    std::optional<QJsonValue> evaluate(const QString& expression, int timeout_ms = 10000);

    // Evaluates until the expression is true, or gives up after `timeout_ms`.
    bool wait_until(const QString& expression, int timeout_ms);

private:
    explicit DevToolsClient(std::unique_ptr<QWebSocket> socket);

    std::unique_ptr<QWebSocket> m_socket;
    int m_next_id = 1;
};
