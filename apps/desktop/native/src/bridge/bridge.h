#pragma once

#include "bridge/command_dispatcher.h"

#include <QObject>
#include <QString>

#include <functional>
#include <string>

class QWebChannel;
class QWebEnginePage;

namespace tomiza::host {

// The host end of the bridge of one page. The page's relay calls invoke() through the channel;
// events go out through nativeEvent. Lives on the GUI thread.
class BridgeHost : public QObject {
    Q_OBJECT
public:
    // Runs one command request; false when the name is not a command (the call is then rejected
    // with the command-not-found error).
    using InvokeHandler = std::function<bool(const std::string& command, const nlohmann::json& args,
                                             const std::function<void(InvokeAnswer)>& respond)>;

    BridgeHost(InvokeHandler handler, QObject* parent);

    // The reply is JSON text: {"ok":true,"value":...} or {"ok":false,"error":"..."}.
    Q_INVOKABLE QString invoke(const QString& command, const QString& args_json);

    // Sends an event to every listener of the page; GUI thread only.
    void deliver_event(const QString& name, const QString& payload_json);

signals:
    void nativeEvent(const QString& name, const QString& payload);

private:
    InvokeHandler m_handler;
};

// Gives the page the bridge: the channel lives in an isolated world, and both script halves are
// injected into the top frame only. Listening to events is offered only when `events_allowed`.
void install_bridge(QWebEnginePage* page, BridgeHost* host, bool events_allowed);

}  // namespace tomiza::host
