#include "bridge/bridge.h"

#include "shell/app_scheme.h"
#include "bridge/bridge_scripts.h"

#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace tomiza::host {
namespace {

QString reply_text(const InvokeAnswer& answer) {
    nlohmann::ordered_json reply = nlohmann::ordered_json::object();
    if (const auto* value = std::get_if<CommandValue>(&answer)) {
        reply["ok"] = true;
        reply["value"] = *value;
    } else {
        reply["ok"] = false;
        reply["error"] = std::get<CommandError>(answer).text;
    }
    // Invalid UTF-8 in a text becomes U+FFFD instead of failing the whole answer.
    return QString::fromStdString(reply.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

QWebEngineScript make_script(const QString& name, quint32 world, const QString& source) {
    QWebEngineScript script;
    script.setName(name);
    script.setWorldId(world);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(false);
    script.setSourceCode(source);
    return script;
}

}  // namespace

BridgeHost::BridgeHost(InvokeHandler handler, QObject* parent) : QObject(parent), m_handler(std::move(handler)) {}

QString BridgeHost::invoke(const QString& command, const QString& args_json) {
    const std::string name = command.toStdString();
    nlohmann::json args = nlohmann::json::parse(args_json.toStdString(), nullptr, false);
    if (args.is_discarded()) args = nlohmann::json::object();

    std::optional<InvokeAnswer> answer;
    const bool handled = m_handler(name, args, [&answer](InvokeAnswer outcome) { answer = std::move(outcome); });
    if (!handled) return reply_text(CommandError{command_not_found_text(name)});
    if (!answer) return reply_text(CommandValue(nullptr));
    return reply_text(*answer);
}

void BridgeHost::deliver_event(const QString& name, const QString& payload_json) { emit nativeEvent(name, payload_json); }

void install_bridge(QWebEnginePage* page, BridgeHost* host, bool events_allowed) {
    auto* channel = new QWebChannel(page);
    channel->registerObject(QStringLiteral("tomiza"), host);
    page->setWebChannel(channel, QWebEngineScript::ApplicationWorld);
    const QList<QWebEngineScript> halves{
        make_script(QStringLiteral("tomiza-bridge-relay"), QWebEngineScript::ApplicationWorld, bridge_relay_script(app_origin())),
        make_script(QStringLiteral("tomiza-bridge"), QWebEngineScript::MainWorld, bridge_page_script(app_origin(), events_allowed))};
    page->scripts().insert(halves);
    // The engine forgets a page's scripts in a render process once a frame of the page has moved
    // from it to a process of its own (a player of another site), so the next document the window
    // loaded there would have no bridge. Handed over again as each load starts, they are back in
    // time for the new document.
    QObject::connect(page, &QWebEnginePage::loadStarted, page, [page, halves] {
        for (const auto& half : halves) page->scripts().remove(half);
        page->scripts().insert(halves);
    });
}

}  // namespace tomiza::host
