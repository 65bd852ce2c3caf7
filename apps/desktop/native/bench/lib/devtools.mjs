// A page-level DevTools client over one websocket: enough to evaluate, wait, click and type in the
// page of either app (Qt WebEngine's remote debugging or Chromium's).

import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const WebSocket = createRequire(join(here, '../../../package.json'))('ws');
export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export class DevToolsPage {
  #socket;
  #next = 1;
  #pending = new Map();
  #listeners = new Map();

  constructor(socket) {
    this.#socket = socket;
    socket.on('message', (data) => {
      const message = JSON.parse(String(data));
      if (message.method) {
        for (const listener of this.#listeners.get(message.method) ?? []) listener(message.params);
        return;
      }
      const call = this.#pending.get(message.id);
      if (!call) return;
      this.#pending.delete(message.id);
      if (message.error) call.reject(new Error(message.error.message));
      else call.resolve(message.result);
    });
    socket.on('close', () => {
      for (const call of this.#pending.values()) call.reject(new Error('the DevTools connection closed'));
      this.#pending.clear();
    });
  }

  /** Waits (up to the limit) for a page whose address begins with the prefix, and connects to it. */
  static async connect(port, urlPrefix, timeoutMs = 60_000) {
    const deadline = Date.now() + timeoutMs;
    while (Date.now() < deadline) {
      try {
        const targets = await (await fetch(`http://127.0.0.1:${port}/json`)).json();
        const page = targets.find((t) => t.type === 'page' && t.url.startsWith(urlPrefix));
        if (page) {
          const socket = new WebSocket(page.webSocketDebuggerUrl, { perMessageDeflate: false });
          await new Promise((resolve, reject) => {
            socket.once('open', resolve);
            socket.once('error', reject);
          });
          return new DevToolsPage(socket);
        }
      } catch {
        // Not listening yet.
      }
      await sleep(10);
    }
    throw new Error(`no page at ${urlPrefix} on DevTools port ${port}`);
  }

  send(method, params = {}) {
    const id = this.#next++;
    return new Promise((resolve, reject) => {
      this.#pending.set(id, { resolve, reject });
      this.#socket.send(JSON.stringify({ id, method, params }));
    });
  }

  /** Hears the protocol's events of that method (a heap snapshot's chunks, say); answers how to stop. */
  on(method, listener) {
    if (!this.#listeners.has(method)) this.#listeners.set(method, new Set());
    this.#listeners.get(method).add(listener);
    return () => this.#listeners.get(method).delete(listener);
  }

  async evaluate(expression) {
    const answer = await this.send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true });
    if (answer.exceptionDetails) throw new Error(`page threw: ${answer.exceptionDetails.exception?.description ?? answer.exceptionDetails.text}`);
    return answer.result.value;
  }

  /** Evaluates until the page answers: a document that is replaced meanwhile is asked again. */
  async settledEvaluate(expression, timeoutMs = 60_000) {
    const deadline = Date.now() + timeoutMs;
    for (;;) {
      try {
        return await this.evaluate(expression);
      } catch (error) {
        if (Date.now() > deadline) throw error;
        await sleep(10);
      }
    }
  }

  /** Polls the expression until it is truthy; answers false when the time ran out. */
  async waitFor(expression, timeoutMs = 30_000) {
    const deadline = Date.now() + timeoutMs;
    while (Date.now() < deadline) {
      try {
        if (await this.evaluate(`!!(${expression})`)) return true;
      } catch {
        // Between documents.
      }
      await sleep(20);
    }
    return false;
  }

  /** Clicks the middle of the first element matching the selector; false when there is none. */
  async click(selector) {
    const box = await this.evaluate(`(() => {
      const element = document.querySelector(${JSON.stringify(selector)});
      if (!element) return null;
      element.scrollIntoView({ block: 'center' });
      const r = element.getBoundingClientRect();
      return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
    })()`);
    if (!box) return false;
    for (const type of ['mouseMoved', 'mousePressed', 'mouseReleased']) {
      await this.send('Input.dispatchMouseEvent', { type, x: box.x, y: box.y, button: 'left', buttons: type === 'mousePressed' ? 1 : 0, clickCount: 1 });
    }
    return true;
  }

  /** How many composited layers of the page draw content, as the compositor last committed them. */
  async drawingLayers(timeoutMs = 5_000) {
    let stop;
    const layers = new Promise((resolve) => {
      stop = this.on('LayerTree.layerTreeDidChange', (params) => params.layers && resolve(params.layers));
    });
    try {
      await this.send('LayerTree.enable');
      // The tree comes with the next frame, and a page where nothing moves makes none: a one-pixel
      // screenshot asks for one.
      await this.send('Page.captureScreenshot', { format: 'png', clip: { x: 0, y: 0, width: 1, height: 1, scale: 1 } });
      const answer = await Promise.race([layers, sleep(timeoutMs).then(() => null)]);
      return answer ? answer.filter((layer) => layer.drawsContent).length : null;
    } finally {
      stop();
      await this.send('LayerTree.disable').catch(() => undefined);
    }
  }

  async type(text) {
    await this.send('Input.insertText', { text });
  }

  async pressEnter() {
    const common = { key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13, nativeVirtualKeyCode: 13 };
    await this.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', ...common });
    await this.send('Input.dispatchKeyEvent', { type: 'char', ...common, text: '\r' });
    await this.send('Input.dispatchKeyEvent', { type: 'keyUp', ...common });
  }

  async reload() {
    await this.send('Page.reload', { ignoreCache: true });
  }

  close() {
    this.#socket.close();
  }
}
