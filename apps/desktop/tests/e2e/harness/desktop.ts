// Drives the real desktop executable: its own X server, its own home and data folders, and a small
// DevTools client on the page of its main window (Qt WebEngine's remote debugging, page level).

import { spawn, type ChildProcess } from 'node:child_process';
import { existsSync } from 'node:fs';
import { mkdir, mkdtemp } from 'node:fs/promises';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import WebSocket from 'ws';

/** The built executable that scripts/test hands to the journeys, or undefined when none is given. */
export function desktopBinary(): string | undefined {
  const bin = process.env.TOMIZA_DESKTOP_BIN;
  if (!bin) return undefined;
  if (!existsSync(bin)) throw new Error(`TOMIZA_DESKTOP_BIN names a missing file: ${bin}`);
  return bin;
}

export interface DesktopOptions {
  /** the executable; TOMIZA_DESKTOP_BIN by default */
  bin?: string;
  /** command-line arguments, such as an invite link */
  args?: string[];
  /** the home folder of an earlier start, to see what survives a restart; a fresh one by default */
  home?: string;
  /** further environment variables */
  env?: Record<string, string>;
  /** how long to wait for the main window's page, 30 s by default */
  startTimeoutMs?: number;
  /** an XEmbed tray (Debian's trayer) docked at the top right of the display, started before the app */
  xembedTray?: boolean;
  /** the X screen's size in device pixels, "1600x1000" by default */
  screen?: string;
  /**
   * Host names that the web view reaches at a server of the test instead ("www.youtube.com" →
   * "127.0.0.1:PORT"); the web view then takes that server's own certificate.
   */
  hostMap?: Record<string, string>;
}

/** The XEmbed tray's panel on the app's display: 120 × 32 px at the top right of the 1600 px wide screen. */
const XEMBED_TRAY = { left: 1600 - 120, height: 32 };

export interface DesktopApp {
  pid: number;
  /** the temporary home folder (LOCALAPPDATA and the XDG folders live inside it) */
  home: string;
  /** the X display the app runs on, for input tools such as xdotool */
  display: string;
  devtools: DevToolsPage;
  /**
   * Connects to the main window's page again and makes that connection `devtools`: a reload that the
   * renderer starts drops the page's DevTools connection in the host.
   */
  reconnect(timeoutMs?: number): Promise<DevToolsPage>;
  /** everything the process wrote to standard error so far */
  stderr(): string;
  /**
   * Starts the executable once more on the same display, home and data folders, as a click on an
   * invite link does while the app runs; answers how that start ended (null when it has not ended
   * within the time, after which it is stopped).
   */
  startAgain(args: string[], timeoutMs?: number): Promise<{ code: number | null; stderr: string }>;
  /** resolves with the exit code (null when a signal ended it) */
  exited: Promise<number | null>;
  /** asks the process to end (SIGTERM, as a logout would), waits for it, stops its X server */
  close(): Promise<number | null>;
}

/** Page-level DevTools protocol over one websocket. */
/** Windows virtual key codes of the keys the journeys press. */
const KEY_CODES = { Enter: 13, Tab: 9, Escape: 27, ArrowUp: 38, ArrowDown: 40, Home: 36, End: 35 } as const;

/** Rejects when the page does not answer in time: a renderer that hangs answers nothing at all. */
export function answerWithin<T>(ms: number, what: string, answer: Promise<T>): Promise<T> {
  let timer: NodeJS.Timeout | undefined;
  const late = new Promise<never>((_, reject) => {
    timer = setTimeout(() => reject(new Error(`no answer within ${ms} ms: ${what}`)), ms);
  });
  return Promise.race([answer, late]).finally(() => clearTimeout(timer));
}

export class DevToolsPage {
  private nextId = 1;
  private readonly pending = new Map<number, { resolve(value: unknown): void; reject(error: Error): void }>();
  private readonly listeners = new Map<string, Set<(params: Record<string, unknown>) => void>>();
  private open = true;

  private constructor(private readonly socket: WebSocket) {
    socket.on('message', (data) => {
      const message = JSON.parse(String(data)) as { id?: number; method?: string; params?: Record<string, unknown>; result?: unknown; error?: { message: string } };
      if (message.id !== undefined) {
        const call = this.pending.get(message.id);
        this.pending.delete(message.id);
        if (message.error) call?.reject(new Error(message.error.message));
        else call?.resolve(message.result);
      } else if (message.method) {
        for (const listener of this.listeners.get(message.method) ?? []) listener(message.params ?? {});
      }
    });
    socket.on('close', () => {
      this.open = false;
      for (const call of this.pending.values()) call.reject(new Error('the DevTools connection closed'));
      this.pending.clear();
    });
  }

  /**
   * Waits for the page of the main window (the app's own origin) and connects to it once its
   * document is the app's own: the target names the address it is navigating to while the
   * window's first, blank document may still be the one answering.
   */
  static async connect(port: number, timeoutMs: number): Promise<DevToolsPage> {
    const deadline = Date.now() + timeoutMs;
    let lastError: unknown = null;
    let connected: DevToolsPage | null = null;
    while (Date.now() < deadline) {
      try {
        if (!connected?.connected) {
          connected = null;
          const targets = (await (await fetch(`http://127.0.0.1:${port}/json`)).json()) as { type: string; url: string; webSocketDebuggerUrl: string }[];
          const page = targets.find((t) => t.type === 'page' && t.url.startsWith('tomiza-app://'));
          if (page) {
            const socket = new WebSocket(page.webSocketDebuggerUrl, { perMessageDeflate: false });
            await new Promise((resolve, reject) => {
              socket.once('open', resolve);
              socket.once('error', reject);
            });
            connected = new DevToolsPage(socket);
          }
        }
        if (connected && (await answerWithin(2_000, 'the address of its document', connected.evaluate<string>('location.protocol'))) === 'tomiza-app:') return connected;
      } catch (error) {
        // Between documents the page may not answer at all; ask again.
        lastError = error;
      }
      await sleep(100);
    }
    connected?.close();
    throw new Error(`no page of the app appeared on DevTools port ${port}: ${String(lastError)}`);
  }

  /** False once the connection has closed; every later call rejects. */
  get connected(): boolean {
    return this.open;
  }

  /**
   * Sends one command to the page, or to a target attached to it (a frame in a render process of its
   * own, through `Target.setAutoAttach` with `flatten`) when a session id is given.
   */
  send<T = Record<string, unknown>>(method: string, params: Record<string, unknown> = {}, sessionId?: string): Promise<T> {
    const id = this.nextId++;
    return new Promise<T>((resolve, reject) => {
      if (!this.open) {
        reject(new Error('the DevTools connection closed'));
        return;
      }
      this.pending.set(id, { resolve: resolve as (value: unknown) => void, reject });
      this.socket.send(JSON.stringify(sessionId ? { id, method, params, sessionId } : { id, method, params }));
    });
  }

  /** Subscribes to a protocol event; answers the removal. */
  on(method: string, listener: (params: Record<string, unknown>) => void): () => void {
    if (!this.listeners.has(method)) this.listeners.set(method, new Set());
    this.listeners.get(method)!.add(listener);
    return () => this.listeners.get(method)?.delete(listener);
  }

  /** Evaluates an expression in the page, awaiting a promise, and answers its value. */
  async evaluate<T>(expression: string): Promise<T> {
    const answer = await this.send<{ result: { value?: T }; exceptionDetails?: { text: string; exception?: { description?: string } } }>(
      'Runtime.evaluate',
      { expression, awaitPromise: true, returnByValue: true },
    );
    if (answer.exceptionDetails) {
      throw new Error(`page threw: ${answer.exceptionDetails.exception?.description ?? answer.exceptionDetails.text}`);
    }
    return answer.result.value as T;
  }

  /** Polls an expression until it is truthy. */
  async waitFor(expression: string, timeoutMs = 15_000): Promise<void> {
    const deadline = Date.now() + timeoutMs;
    while (Date.now() < deadline) {
      try {
        if (await this.evaluate<boolean>(`!!(${expression})`)) return;
      } catch {
        // The page may be between documents (a reload); ask again.
      }
      await sleep(100);
    }
    throw new Error(`timed out waiting for ${expression}`);
  }

  /** Reloads the page and waits for the new document to finish loading. */
  async reload(): Promise<void> {
    await this.send('Page.enable');
    const loaded = new Promise<void>((resolve) => {
      const off = this.on('Page.loadEventFired', () => {
        off();
        resolve();
      });
    });
    await this.send('Page.reload', { ignoreCache: true });
    await loaded;
  }

  /** Clicks the middle of the first element that matches the selector, as a real mouse would. */
  async click(selector: string): Promise<void> {
    const box = await this.evaluate<{ x: number; y: number } | null>(`(() => {
      const element = document.querySelector(${JSON.stringify(selector)});
      if (!element) return null;
      element.scrollIntoView({ block: 'center' });
      const r = element.getBoundingClientRect();
      return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
    })()`);
    if (!box) throw new Error(`nothing matches ${selector}`);
    for (const type of ['mouseMoved', 'mousePressed', 'mouseReleased']) {
      await this.send('Input.dispatchMouseEvent', { type, x: box.x, y: box.y, button: 'left', buttons: type === 'mousePressed' ? 1 : 0, clickCount: 1 });
    }
  }

  /** Types text into the focused element. */
  async type(text: string): Promise<void> {
    await this.send('Input.insertText', { text });
  }

  /** Presses and releases one key, such as "Enter" or "Tab", with Shift held when asked. */
  async press(key: keyof typeof KEY_CODES, { shift = false }: { shift?: boolean } = {}): Promise<void> {
    const code = KEY_CODES[key];
    const common = { key, code: key, windowsVirtualKeyCode: code, nativeVirtualKeyCode: code, modifiers: shift ? 8 : 0 };
    await this.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', ...common });
    if (key === 'Enter') await this.send('Input.dispatchKeyEvent', { type: 'char', ...common, text: '\r' });
    await this.send('Input.dispatchKeyEvent', { type: 'keyUp', ...common });
  }

  /** A PNG of what the page shows. */
  async screenshot(): Promise<Buffer> {
    const { data } = await this.send<{ data: string }>('Page.captureScreenshot', { format: 'png' });
    return Buffer.from(data, 'base64');
  }

  close(): void {
    this.socket.close();
  }
}

/** A page expression, truthy while the screen of that name is shown. */
export const screenShown = (name: string) => `document.querySelector('[data-screen="${name}"]')`;

/**
 * Points the interface at the fake service as on a first boot in this web view: storage is cleared
 * first, since the first load may already have met a service on the machine's default address.
 * The next reload boots it.
 */
export async function pointAtService(page: DevToolsPage, serviceUrl: string): Promise<void> {
  // The app's own first boot must be over first: it marks the tab as booted, and a mark written
  // after the clear below would turn the next load into a reload instead of a first boot.
  await page.waitFor(screenShown('auth'), 20_000);
  await page.evaluate(`(() => {
    localStorage.clear();
    sessionStorage.clear();
    localStorage.setItem('tomiza_api_base_url', ${JSON.stringify(serviceUrl)});
    localStorage.setItem('tomiza_pages_manifest_url', ${JSON.stringify(serviceUrl)});
  })()`);
}

/** Fills the sign-in form through real input events and sends it with Enter. */
export async function typeSignIn(page: DevToolsPage, identifier: string, password: string): Promise<void> {
  await page.click('input[placeholder="kuzey_gg veya kuzey@ornek.com"]');
  await page.type(identifier);
  await page.click('input[placeholder="Şifreni gir"]');
  await page.type(password);
  await page.press('Enter');
}

/** A freshly started app, pointed at the fake service and signed in through the form as a user would. */
export async function signInByTyping(page: DevToolsPage, serviceUrl: string, identifier: string, password: string, timeoutMs = 30_000): Promise<void> {
  await pointAtService(page, serviceUrl);
  await page.reload();
  await page.waitFor(screenShown('auth'), timeoutMs);
  await typeSignIn(page, identifier, password);
  await page.waitFor(screenShown('signed-in'), timeoutMs);
}

/**
 * A freshly started app, pointed at the fake service with a session of its own already stored, as
 * after an earlier sign-in: the reload restores it.
 */
export async function restoreSession(
  page: DevToolsPage,
  serviceUrl: string,
  tokens: { access_token: string; refresh_token: string },
  timeoutMs = 30_000,
): Promise<void> {
  await pointAtService(page, serviceUrl);
  await switchSession(page, tokens, timeoutMs);
}

/** Stores another account's session in the running app and reloads into it, as an account switch would. */
export async function switchSession(
  page: DevToolsPage,
  tokens: { access_token: string; refresh_token: string },
  timeoutMs = 30_000,
): Promise<void> {
  await page.evaluate(`(() => {
    localStorage.setItem('tomiza_access_token', ${JSON.stringify(tokens.access_token)});
    localStorage.setItem('tomiza_refresh_token', ${JSON.stringify(tokens.refresh_token)});
  })()`);
  await page.reload();
  await page.waitFor(screenShown('signed-in'), timeoutMs);
}

/** Starts an X server on a free display; answers the display and its stop. */
export async function startDisplay(screen = '1600x1000'): Promise<{ display: string; stop(): Promise<void> }> {
  const server = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', `${screen}x24`, '-nolisten', 'tcp'], {
    stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
  });
  const display = await new Promise<string>((resolve, reject) => {
    let text = '';
    server.stdio[3]!.on('data', (chunk: Buffer) => {
      text += chunk.toString();
      if (text.includes('\n')) resolve(`:${text.trim()}`);
    });
    server.once('error', reject);
    server.once('exit', (code) => reject(new Error(`Xvfb ended with ${code}`)));
  });
  return { display, stop: () => stopProcess(server, 5_000).then(() => undefined) };
}

/**
 * The interface prefers a service on the machine's default address, and developers run one there
 * while journeys run: the app's web view never resolves that address (the same rule as the test
 * browser's, quoted for the host's flag parser). Names the journey maps join the same rule.
 */
function hostResolverFlags(hostMap: Record<string, string> = {}): string {
  const rules = ['MAP 127.0.0.1:8080 ~NOTFOUND', ...Object.entries(hostMap).map(([name, target]) => `MAP ${name} ${target}`)];
  const mapped = Object.keys(hostMap).length > 0 ? ' --ignore-certificate-errors' : '';
  return `--host-resolver-rules="${rules.join(',')}"${mapped}`;
}

/**
 * Starts the desktop executable with remote debugging on a free loopback port, a fresh (or the
 * given) home folder and an X server of its own, and connects to the page of its main window.
 */
export async function startDesktop(options: DesktopOptions = {}): Promise<DesktopApp> {
  const bin = options.bin ?? desktopBinary();
  if (!bin) throw new Error('no desktop executable: set TOMIZA_DESKTOP_BIN');
  const home = options.home ?? (await mkdtemp(join(tmpdir(), 'tomiza-desktop-home-')));
  const localAppData = join(home, '.local', 'share');
  await mkdir(localAppData, { recursive: true });
  const port = await freePort();
  const x = await startDisplay(options.screen);
  const tray = options.xembedTray
    ? spawn('trayer', ['--edge', 'top', '--align', 'right', '--widthtype', 'pixel', '--width', '120', '--heighttype', 'pixel', '--height', '32'], {
        env: { ...process.env, DISPLAY: x.display },
        stdio: 'ignore',
      })
    : null;
  // The app looks for a tray once, at its start: the tray must be there first.
  if (tray) await waitForTrayManager(x.display);

  const env: NodeJS.ProcessEnv = { ...process.env };
  for (const name of ['WAYLAND_DISPLAY', 'DBUS_SESSION_BUS_ADDRESS', 'XDG_RUNTIME_DIR', 'QTWEBENGINE_CHROMIUM_FLAGS']) delete env[name];
  Object.assign(env, {
    DISPLAY: x.display,
    HOME: home,
    LOCALAPPDATA: localAppData,
    XDG_DATA_HOME: localAppData,
    XDG_CONFIG_HOME: join(home, '.config'),
    XDG_CACHE_HOME: join(home, '.cache'),
    QTWEBENGINE_REMOTE_DEBUGGING: `127.0.0.1:${port}`,
    QTWEBENGINE_DISABLE_SANDBOX: '1',
    ...options.env,
    QTWEBENGINE_CHROMIUM_FLAGS: [hostResolverFlags(options.hostMap), options.env?.QTWEBENGINE_CHROMIUM_FLAGS].filter(Boolean).join(' '),
  });
  const child = spawn(bin, options.args ?? [], { env, stdio: ['ignore', 'ignore', 'pipe'] });
  let stderr = '';
  child.stderr!.on('data', (chunk: Buffer) => {
    stderr += chunk.toString();
  });
  const exited = new Promise<number | null>((resolve) => child.once('exit', (code) => resolve(code)));

  let devtools: DevToolsPage;
  try {
    devtools = await Promise.race([
      DevToolsPage.connect(port, options.startTimeoutMs ?? 30_000),
      exited.then((code) => {
        throw new Error(`the desktop app ended with ${code} before its page appeared:\n${stderr}`);
      }),
    ]);
  } catch (error) {
    await stopProcess(child, 5_000);
    if (tray) await stopProcess(tray, 2_000);
    await x.stop();
    throw error;
  }

  return {
    pid: child.pid!,
    home,
    display: x.display,
    get devtools() {
      return devtools;
    },
    async reconnect(timeoutMs = 15_000) {
      devtools.close();
      devtools = await DevToolsPage.connect(port, timeoutMs);
      return devtools;
    },
    stderr: () => stderr,
    async startAgain(args, timeoutMs = 15_000) {
      const again = spawn(bin, args, { env, stdio: ['ignore', 'ignore', 'pipe'] });
      let text = '';
      again.stderr!.on('data', (chunk: Buffer) => (text += chunk.toString()));
      const ended = new Promise<number | null>((resolve) => again.once('exit', (code) => resolve(code)));
      let timer: NodeJS.Timeout | undefined;
      const late = new Promise<'late'>((resolve) => (timer = setTimeout(() => resolve('late'), timeoutMs)));
      const outcome = await Promise.race([ended, late]);
      clearTimeout(timer);
      if (outcome === 'late') {
        await stopProcess(again, 5_000);
        return { code: null, stderr: text };
      }
      return { code: outcome, stderr: text };
    },
    exited,
    async close() {
      devtools.close();
      const code = await stopProcess(child, 15_000);
      if (tray) await stopProcess(tray, 2_000);
      await x.stop();
      return code;
    },
  };
}

// Asks a window to close through the display server, as a window manager's close button does
// (WM_DELETE_WINDOW); the app's display has no window manager of its own. Also tells whether an
// XEmbed tray owns the system-tray selection.
const X11_HELPER = String.raw`
import ctypes, sys
x = ctypes.CDLL('libX11.so.6')
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XGetSelectionOwner.restype = ctypes.c_ulong
x.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x.XFlush.argtypes = [ctypes.c_void_p]
class ClientMessage(ctypes.Structure):
    _fields_ = [('type', ctypes.c_int), ('serial', ctypes.c_ulong), ('send_event', ctypes.c_int), ('display', ctypes.c_void_p),
                ('window', ctypes.c_ulong), ('message_type', ctypes.c_ulong), ('format', ctypes.c_int), ('data', ctypes.c_long * 5),
                ('pad', ctypes.c_long * 12)]
d = x.XOpenDisplay(None)
if not d: sys.exit(2)
if sys.argv[1] == 'tray':
    sys.exit(0 if x.XGetSelectionOwner(d, x.XInternAtom(d, b'_NET_SYSTEM_TRAY_S0', 0)) else 1)
for window in sys.argv[2:]:
    event = ClientMessage()
    event.type = 33
    event.window = int(window)
    event.message_type = x.XInternAtom(d, b'WM_PROTOCOLS', 0)
    event.format = 32
    event.data[0] = x.XInternAtom(d, b'WM_DELETE_WINDOW', 0)
    x.XSendEvent(d, int(window), 0, 0, ctypes.byref(event))
x.XFlush(d)
`;

function runX11Helper(display: string, args: string[]): Promise<number | null> {
  const helper = spawn('python3', ['-c', X11_HELPER, ...args], { env: { ...process.env, DISPLAY: display }, stdio: 'ignore' });
  return new Promise((resolve) => helper.once('exit', (code) => resolve(code)));
}

async function waitForTrayManager(display: string, timeoutMs = 10_000): Promise<void> {
  const deadline = Date.now() + timeoutMs;
  while (Date.now() < deadline) {
    if ((await runX11Helper(display, ['tray'])) === 0) return;
    await sleep(100);
  }
  throw new Error('the XEmbed tray did not come up');
}

/** Runs xdotool on the app's display (keys and buttons pressed through XTEST, as a user would) and answers what it printed. */
export function xdotoolOutput(display: string, args: string[]): Promise<string> {
  return new Promise((resolve, reject) => {
    const tool = spawn('xdotool', args, { env: { ...process.env, DISPLAY: display } });
    let out = '';
    tool.stdout.on('data', (chunk: Buffer) => (out += chunk.toString()));
    tool.once('error', reject);
    tool.once('exit', () => resolve(out));
  });
}

/** The middle of the app's icon docked in the XEmbed tray, once it is there. */
export async function xembedTrayIcon(display: string, timeoutMs = 10_000): Promise<{ x: number; y: number }> {
  const deadline = Date.now() + timeoutMs;
  while (Date.now() < deadline) {
    for (const id of (await xdotoolOutput(display, ['search', '--class', 'tomiza'])).split('\n').filter((line) => /^\d+$/.test(line))) {
      const shell = Object.fromEntries(
        (await xdotoolOutput(display, ['getwindowgeometry', '--shell', id]))
          .split('\n')
          .map((line) => line.split('='))
          .filter((pair) => pair.length === 2)
          .map(([key, value]) => [key, Number(value)]),
      ) as Record<string, number>;
      if (shell.X! >= XEMBED_TRAY.left && shell.Y! < XEMBED_TRAY.height) return { x: shell.X! + shell.WIDTH! / 2, y: shell.Y! + shell.HEIGHT! / 2 };
    }
    await sleep(100);
  }
  throw new Error('no icon of the app docked in the XEmbed tray');
}

/** Where the visible window of that name is on the screen and how large, in device pixels. */
export async function windowGeometry(display: string, windowName: string): Promise<{ x: number; y: number; width: number; height: number }> {
  const [id] = (await xdotoolOutput(display, ['search', '--onlyvisible', '--name', windowName])).split('\n').filter((line) => /^\d+$/.test(line.trim()));
  if (!id) throw new Error(`no window named ${windowName}`);
  const shell = Object.fromEntries(
    (await xdotoolOutput(display, ['getwindowgeometry', '--shell', id.trim()]))
      .split('\n')
      .map((line) => line.split('='))
      .filter((pair) => pair.length === 2)
      .map(([key, value]) => [key, Number(value)]),
  ) as Record<string, number>;
  return { x: shell.X!, y: shell.Y!, width: shell.WIDTH!, height: shell.HEIGHT! };
}

/** The titles of the visible windows on the display, such as the dialogs Qt draws itself. */
export async function visibleWindowNames(display: string): Promise<string[]> {
  const ids = (await xdotoolOutput(display, ['search', '--onlyvisible', '--name', '.'])).split('\n').filter((line) => /^\d+$/.test(line.trim()));
  const names = await Promise.all(ids.map((id) => xdotoolOutput(display, ['getwindowname', id.trim()])));
  return names.map((name) => name.trim()).filter(Boolean);
}

/** Resizes the visible windows of that name directly, as a tool can where no window manager holds them. */
export async function resizeWindow(display: string, windowName: string, width: number, height: number): Promise<void> {
  await xdotoolOutput(display, ['search', '--onlyvisible', '--name', windowName, 'windowsize', '%@', String(width), String(height)]);
}

/** Asks the windows of that name to close, as a window manager's close button does. */
export async function requestWindowClose(display: string, windowName: string): Promise<void> {
  const found = await xdotoolOutput(display, ['search', '--name', windowName]);
  const windows = found.split('\n').filter((line) => /^\d+$/.test(line.trim()));
  if (windows.length === 0) throw new Error(`no window named ${windowName}`);
  if ((await runX11Helper(display, ['close', ...windows])) !== 0) throw new Error('the close request could not be sent');
}

/**
 * Gives the keyboard focus to the windows of that name, as a window manager does on a click: the
 * app's display has no window manager, so its window is never active by itself.
 */
export async function focusWindow(display: string, windowName: string): Promise<void> {
  const windows = (await xdotoolOutput(display, ['search', '--onlyvisible', '--name', windowName])).split('\n').filter((line) => /^\d+$/.test(line.trim()));
  if (windows.length === 0) throw new Error(`no window named ${windowName}`);
  for (const window of windows) await xdotoolOutput(display, ['windowfocus', '--sync', window.trim()]);
}

/** SIGTERM, then SIGKILL when the process is still there after the grace time; answers the exit code. */
async function stopProcess(child: ChildProcess, graceMs: number): Promise<number | null> {
  if (child.exitCode !== null || child.signalCode !== null) return child.exitCode;
  const exit = new Promise<number | null>((resolve) => child.once('exit', (code) => resolve(code)));
  child.kill('SIGTERM');
  const timer = setTimeout(() => child.kill('SIGKILL'), graceMs);
  const code = await exit;
  clearTimeout(timer);
  return code;
}

function freePort(): Promise<number> {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const address = server.address();
      server.close(() => resolve(typeof address === 'object' && address ? address.port : 0));
    });
  });
}

function sleep(ms: number): Promise<void> {
  return new Promise((resolve) => setTimeout(resolve, ms));
}
