/* exported tomizaBridgeRelay */
// The relay half of the bridge, run in a world of its own that no page or frame script can reach:
// it holds the channel to the host, forwards the page half's requests and hands back the answers
// and the native events. The host calls this function with the app's origin, after the channel
// library.
function tomizaBridgeRelay(origin) {
  'use strict';
  if (window.top !== window || window.location.origin !== origin) return;
  const REQUEST = '__tomiza_ipc_request';
  const ANSWER = '__tomiza_ipc_answer';
  const answer = (message) => window.dispatchEvent(new CustomEvent(ANSWER, { detail: JSON.stringify(message) }));
  const refuse = (id, error) => answer({ kind: 'reply', id, reply: JSON.stringify({ ok: false, error }) });
  let host = null;
  const waiting = [];

  // Each request goes to the host on its own: a malformed one is answered with an error and never
  // keeps the requests queued after it from being sent.
  const forward = (request) => {
    try {
      host.invoke(request.command, JSON.stringify(request.args ?? {}), (reply) =>
        answer({ kind: 'reply', id: request.id, reply }),
      );
    } catch {
      refuse(request.id, 'malformed request');
    }
  };

  window.addEventListener(REQUEST, (event) => {
    if (typeof event.detail !== 'string') return;
    let request;
    try {
      request = JSON.parse(event.detail);
    } catch {
      return;
    }
    if (request === null || typeof request !== 'object') return;
    if (typeof request.command !== 'string') {
      refuse(request.id, 'malformed request');
      return;
    }
    if (host) forward(request);
    else waiting.push(request);
  });

  new QWebChannel(qt.webChannelTransport, (channel) => {
    host = channel.objects.tomiza;
    host.nativeEvent.connect((name, payload) => answer({ kind: 'event', name, payload }));
    for (const request of waiting.splice(0)) forward(request);
  });
}
