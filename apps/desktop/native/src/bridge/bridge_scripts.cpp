#include "bridge/bridge_scripts.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonValue>

namespace tomiza::host {
namespace {

// Both halves only start in the app origin's top frame; the host also injects them there only.
const char* const page_script = R"JS(
(() => {
  'use strict';
  if (window.top !== window || window.location.origin !== ORIGIN) return;
  const REQUEST = '__tomiza_ipc_request';
  const ANSWER = '__tomiza_ipc_answer';
  const parse = JSON.parse;
  const stringify = JSON.stringify;
  const dispatch = EventTarget.prototype.dispatchEvent.bind(window);
  const Custom = CustomEvent;
  const calls = new Map();
  const listeners = new Map();
  let nextCall = 1;
  let nextListener = 1;

  const deliver = (name, payloadText) => {
    const handlers = listeners.get(name);
    if (!handlers) return;
    const payload = parse(payloadText);
    for (const handler of [...handlers.values()]) {
      // One failing listener never keeps the event from the others.
      try { handler(payload); } catch (error) { window.reportError(error); }
    }
  };

  window.addEventListener(ANSWER, (event) => {
    if (typeof event.detail !== 'string') return;
    const message = parse(event.detail);
    if (message.kind === 'event') {
      deliver(message.name, message.payload);
    } else if (message.kind === 'reply') {
      const call = calls.get(message.id);
      if (!call) return;
      calls.delete(message.id);
      const reply = parse(message.reply);
      if (reply.ok) call.resolve(reply.value); else call.reject(reply.error);
    }
  });

  const ipc = {
    invoke(command, args) {
      return new Promise((resolve, reject) => {
        const id = nextCall++;
        calls.set(id, { resolve, reject });
        dispatch(new Custom(REQUEST, { detail: stringify({ id, command: String(command), args: args ?? {} }) }));
      });
    },
  };
  if (EVENTS_ALLOWED) {
    ipc.listen = (event, handler) => {
      if (typeof handler !== 'function') return Promise.reject('listen needs a handler function');
      const name = String(event);
      const id = nextListener++;
      if (!listeners.has(name)) listeners.set(name, new Map());
      listeners.get(name).set(id, handler);
      return Promise.resolve(id);
    };
    ipc.unlisten = (event, id) => {
      const name = String(event);
      const handlers = listeners.get(name);
      if (handlers) {
        handlers.delete(id);
        if (handlers.size === 0) listeners.delete(name);
      }
      return Promise.resolve();
    };
  }
  Object.defineProperty(window, '__TOMIZA_IPC__', {
    value: Object.freeze(ipc), enumerable: false, configurable: false, writable: false,
  });
})();
)JS";

const char* const relay_script = R"JS(
(() => {
  'use strict';
  if (window.top !== window || window.location.origin !== ORIGIN) return;
  const REQUEST = '__tomiza_ipc_request';
  const ANSWER = '__tomiza_ipc_answer';
  const answer = (message) => window.dispatchEvent(new CustomEvent(ANSWER, { detail: JSON.stringify(message) }));
  let host = null;
  const waiting = [];
  const forward = (request) => {
    host.invoke(String(request.command), JSON.stringify(request.args ?? {}),
      (reply) => answer({ kind: 'reply', id: request.id, reply }));
  };
  window.addEventListener(REQUEST, (event) => {
    if (typeof event.detail !== 'string') return;
    let request;
    try { request = JSON.parse(event.detail); } catch { return; }
    if (host) forward(request); else waiting.push(request);
  });
  new QWebChannel(qt.webChannelTransport, (channel) => {
    host = channel.objects.tomiza;
    host.nativeEvent.connect((name, payload) => answer({ kind: 'event', name, payload }));
    for (const request of waiting.splice(0)) forward(request);
  });
})();
)JS";

QString js_string(const QString& text) {
    // A JSON string is a valid JavaScript string literal.
    return QString::fromUtf8(QJsonDocument::fromVariant(QVariantList{text}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

QString with_origin(const char* script, const QString& origin) {
    return QString::fromUtf8(script).replace(QStringLiteral("ORIGIN"), js_string(origin));
}

}  // namespace

QString bridge_page_script(const QString& origin, bool events_allowed) {
    return with_origin(page_script, origin)
        .replace(QStringLiteral("EVENTS_ALLOWED"), events_allowed ? QStringLiteral("true") : QStringLiteral("false"));
}

QString bridge_relay_script(const QString& origin) {
    QFile channel_library(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    channel_library.open(QIODevice::ReadOnly);
    return QString::fromUtf8(channel_library.readAll()) + with_origin(relay_script, origin);
}

}  // namespace tomiza::host
