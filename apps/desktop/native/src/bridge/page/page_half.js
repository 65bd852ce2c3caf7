/* exported tomizaBridgePage */
// The page half of the bridge, run in the page's own world of the app origin's top frame: it
// defines window.__TOMIZA_IPC__ (invoke, and listen and unlisten when events are allowed) and keeps
// the listeners. It reaches the host only through string-only DOM events that the relay half, in
// a world of its own, answers. The host calls this function with the app's origin.
function tomizaBridgePage(origin, eventsAllowed) {
  'use strict';
  if (window.top !== window || window.location.origin !== origin) return;
  const REQUEST = '__tomiza_ipc_request';
  const ANSWER = '__tomiza_ipc_answer';
  // Kept before any page script runs, so a page that replaces them cannot read or forge messages.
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
      try {
        handler(payload);
      } catch (error) {
        window.reportError(error);
      }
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
      if (reply.ok) call.resolve(reply.value);
      else call.reject(reply.error);
    }
  });

  const ipc = {
    invoke(command, args) {
      return new Promise((resolve, reject) => {
        const id = nextCall++;
        // Arguments that cannot be written as JSON reject the call here, before anything waits on it.
        const detail = stringify({ id, command: String(command), args: args ?? {} });
        calls.set(id, { resolve, reject });
        dispatch(new Custom(REQUEST, { detail }));
      });
    },
  };
  if (eventsAllowed) {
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
    value: Object.freeze(ipc),
    enumerable: false,
    configurable: false,
    writable: false,
  });
}
