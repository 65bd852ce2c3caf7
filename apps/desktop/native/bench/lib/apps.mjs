// Starts the apps that every comparison measures, each in an X server of its own: the Tomiza
// executable with its embedded interface, and Debian's Chromium in app mode showing the same built
// interface over loopback. Both are driven through DevTools. On a machine without a GPU the host
// draws without GL (`--disable-gpu`), so the comparison runs Chromium on that same path; Chromium
// with its defaults (a GPU process with a software GL) is measured beside it for reference.
// Both run as users run them: as an ordinary user (when the benchmark runs as root, the user
// `tomiza-bench`, made for it), each with its sandbox as installed. The measuring stays with the
// benchmark's own user (reading page frame numbers needs root).

import { execFileSync, spawn, spawnSync } from 'node:child_process';
import { chownSync, existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { createServer as createNetServer } from 'node:net';
import { tmpdir, userInfo } from 'node:os';
import { dirname, extname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { DevToolsPage, sleep } from './devtools.mjs';

const here = dirname(fileURLToPath(import.meta.url));
export const bin = resolve(process.env.TOMIZA_DESKTOP_BIN ?? join(here, '../../../../../build/native/tomiza'));
export const dist = resolve(process.env.TOMIZA_WEB_DIST ?? join(dirname(bin), 'web-dist'));
export const chromium = process.env.TOMIZA_CHROMIUM ?? '/usr/bin/chromium';
/** The apps compared like for like: the host and Chromium on the same rendering path. */
export const KINDS = ['tomiza', 'chromium'];
/** Chromium with its default rendering path, printed beside the comparison. */
export const DEFAULT_PATH_KIND = 'chromium-default';
export const ALL_KINDS = [...KINDS, DEFAULT_PATH_KIND];
export const LABEL = { tomiza: 'Tomiza', chromium: 'Chromium --disable-gpu', [DEFAULT_PATH_KIND]: 'Chromium default' };

/** The kinds in the order one sample starts them: every other sample the other way round, so no kind always meets a warmer disk cache. */
export function sampleOrder(kinds, sample) {
  return sample % 2 ? [...kinds].reverse() : kinds;
}

/** The ordinary user the apps run as when the benchmark runs as root. */
export const BENCH_USER = 'tomiza-bench';
let appUser;

/**
 * Who the apps run as: { name, uid, gid } (uid and gid unset when that is the benchmark's own
 * user). As root, the user `tomiza-bench` is made when it does not exist yet.
 */
export function appUserInfo() {
  if (appUser) return appUser;
  if (process.getuid() !== 0) {
    appUser = { name: userInfo().username };
    return appUser;
  }
  const id = (flag) => Number(execFileSync('id', [flag, BENCH_USER], { stdio: ['ignore', 'pipe', 'ignore'] }).toString().trim());
  try {
    id('-u');
  } catch {
    execFileSync('useradd', ['--system', '--no-create-home', '--shell', '/usr/sbin/nologin', BENCH_USER]);
  }
  appUser = { name: BENCH_USER, uid: id('-u'), gid: id('-g') };
  return appUser;
}

/** Spawn options that run a command as the apps' user. */
export function asAppUser(options = {}) {
  const { uid, gid } = appUserInfo();
  return uid === undefined ? options : { ...options, uid, gid };
}

/** A fresh home folder for one app, owned by the apps' user. */
export function appHome(kind, parent = tmpdir()) {
  const home = mkdtempSync(join(parent, `tomiza-bench-${kind}-`));
  const { uid, gid } = appUserInfo();
  if (uid !== undefined) chownSync(home, uid, gid);
  return home;
}

/** The environment an app starts with: its own display and home, no session of the benchmark's user. */
export function appEnvironment(display, home) {
  const env = { ...process.env, DISPLAY: display, HOME: home, USER: appUserInfo().name, LOGNAME: appUserInfo().name, LOCALAPPDATA: join(home, 'data'),
    XDG_DATA_HOME: join(home, 'data'), XDG_CONFIG_HOME: join(home, '.config'), XDG_CACHE_HOME: join(home, '.cache'), XDG_RUNTIME_DIR: home };
  for (const name of ['DBUS_SESSION_BUS_ADDRESS', 'WAYLAND_DISPLAY', 'QTWEBENGINE_CHROMIUM_FLAGS', 'QTWEBENGINE_DISABLE_SANDBOX']) delete env[name];
  return env;
}

/** A profile kept from one start to the next: a home folder, removed by its own remove(). */
export function keptProfile(kind) {
  const home = appHome(kind);
  return { home, remove: () => removeFolder(home) };
}

function removeFolder(path) {
  // Helpers of the browser may still be writing into the profile for a moment.
  try {
    rmSync(path, { recursive: true, force: true, maxRetries: 5, retryDelay: 200 });
  } catch {
    // Left in the temporary folder.
  }
}

/** Stops with a message when something the benchmarks need is not there, or the apps' user may not run it. */
export function requireInputs() {
  for (const [what, path] of [['executable (run scripts/build-native)', bin], ['built interface', join(dist, 'index.html')], ['browser', chromium]]) {
    if (!existsSync(path)) {
      console.error(`missing ${what}: ${path}`);
      process.exit(1);
    }
  }
  requireRunnableByAppUser([bin, chromium]);
}

/** Stops with a message when the apps' user may not run one of the executables (or read the folders above them). */
export function requireRunnableByAppUser(paths) {
  for (const path of paths) {
    if (spawnSync('test', ['-x', path], asAppUser()).status !== 0) {
      console.error(`the user ${appUserInfo().name} may not run ${path}: give it read and search access to the folders above it`);
      process.exit(1);
    }
  }
}

/** How the apps run, for the figures' heading. */
export function runNote() {
  const { name, uid } = appUserInfo();
  return `both apps run as the user ${name}${uid === undefined ? '' : ` (uid ${uid}; measured as root)`}, each with its sandbox as installed`;
}

export function freePort() {
  return new Promise((done) => {
    const server = createNetServer().listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => done(port));
    });
  });
}

/** A private X server on a display number it picks itself; answers the display and its stop. */
export async function startDisplay() {
  const server = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1600x1000x24', '-nolisten', 'tcp'], { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
  const display = await new Promise((done) => {
    let text = '';
    server.stdio[3].on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) done(`:${text.trim()}`);
    });
  });
  return { display, stop: () => server.kill('SIGTERM') };
}

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.woff2': 'font/woff2', '.woff': 'font/woff', '.svg': 'image/svg+xml', '.png': 'image/png' };

/** Serves the built interface on loopback for Chromium; answers its address and its stop. */
export async function serveInterface() {
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    let file = join(dist, path);
    if (!file.startsWith(dist) || !existsSync(file) || path.endsWith('/')) file = join(dist, 'index.html');
    response.writeHead(200, { 'content-type': TYPES[extname(file)] ?? 'application/octet-stream' });
    response.end(readFileSync(file));
  });
  const port = await freePort();
  await new Promise((done) => server.listen(port, '127.0.0.1', done));
  return { url: `http://127.0.0.1:${port}/`, close: () => server.close() };
}

const FAKE_MEDIA = ['--use-fake-device-for-media-stream', '--use-fake-ui-for-media-stream'];
/**
 * The page looks for a development service at 127.0.0.1:8080 now and then; a benchmark answers
 * only to the fake service it started, so that address leads nowhere in both programs.
 */
const NO_LOCAL_DEFAULT = 'MAP 127.0.0.1:8080 ~NOTFOUND';

/**
 * Starts one app and connects to its page. Answers { kind, pid, page, started, display, close() };
 * `started` is the performance.now() of the spawn, for timing the start. Each start gets a fresh
 * profile, unless `profile` (from keptProfile) names one to start on and keep.
 * @param {'tomiza' | 'chromium' | 'chromium-default'} kind
 * `env` adds to the app's environment and `executable` replaces the host's, for measuring a setting or
 * another build side by side.
 * @param {{ interfaceUrl: string, fakeMedia?: boolean, profile?: { home: string }, env?: Record<string, string>, executable?: string }} options
 */
export async function launch(kind, { interfaceUrl, fakeMedia = false, profile, env: extraEnv = {}, executable = bin }) {
  const x = await startDisplay();
  const port = await freePort();
  const home = profile?.home ?? appHome(kind);
  const env = { ...appEnvironment(x.display, home), ...extraEnv };
  let command;
  let args;
  let urlPrefix;
  if (kind === 'tomiza') {
    env.QTWEBENGINE_REMOTE_DEBUGGING = `127.0.0.1:${port}`;
    env.QTWEBENGINE_CHROMIUM_FLAGS = [`--host-resolver-rules="${NO_LOCAL_DEFAULT}"`, ...(fakeMedia ? FAKE_MEDIA : [])].join(' ');
    [command, args, urlPrefix] = [executable, [], 'tomiza-app://'];
  } else {
    [command, args, urlPrefix] = [chromium, [`--app=${interfaceUrl}`, `--user-data-dir=${join(home, 'profile')}`, `--remote-debugging-port=${port}`,
      '--no-first-run', '--no-default-browser-check', '--password-store=basic', '--window-size=1280,800', `--host-resolver-rules=${NO_LOCAL_DEFAULT}`,
      ...(kind === 'chromium' ? ['--disable-gpu'] : []), ...(fakeMedia ? FAKE_MEDIA : [])], interfaceUrl];
  }
  const started = performance.now();
  const child = spawn(command, args, asAppUser({ env, stdio: 'ignore' }));
  const page = await DevToolsPage.connect(port, urlPrefix);
  return {
    kind,
    pid: child.pid,
    page,
    started,
    display: x.display,
    async close() {
      page.close();
      const exited = new Promise((done) => child.once('exit', done));
      child.kill('SIGTERM');
      const timer = setTimeout(() => child.kill('SIGKILL'), 10_000);
      await exited;
      clearTimeout(timer);
      x.stop();
      if (!profile) removeFolder(home);
    },
  };
}

/** Truthy in the page once the screen of that name is shown and painted. */
export const painted = (screen) => `new Promise((done) => {
  const ready = () => document.querySelector('[data-screen="${screen}"]');
  const wait = () => ready() ? requestAnimationFrame(() => requestAnimationFrame(() => done(true))) : setTimeout(wait, 10);
  wait();
})`;

/** Points the interface at the service and boots it afresh on the sign-in screen. */
export async function pointAtService(app, serviceUrl) {
  await app.page.settledEvaluate(painted('auth'));
  await app.page.evaluate(`(() => {
    localStorage.clear();
    sessionStorage.clear();
    localStorage.setItem('tomiza_api_base_url', ${JSON.stringify(serviceUrl)});
    localStorage.setItem('tomiza_pages_manifest_url', ${JSON.stringify(serviceUrl)});
  })()`);
  await app.page.reload();
  await sleep(200);
  if (!(await app.page.waitFor(`document.querySelector('[data-screen="auth"]')`, 30_000))) throw new Error('no sign-in screen after pointing at the service');
}

/** Signs in through the form, as a user would; throws when the signed-in layout does not come. */
export async function signIn(app, username, password) {
  await app.page.click('input[placeholder="kuzey_gg veya kuzey@ornek.com"]');
  await app.page.type(username);
  await app.page.click('input[placeholder="Şifreni gir"]');
  await app.page.type(password);
  await app.page.pressEnter();
  if (!(await app.page.waitFor(`document.querySelector('[data-screen="signed-in"]')`, 30_000))) throw new Error('not signed in');
}

function xdotool(app, args) {
  try {
    return execFileSync('xdotool', args, { env: { ...process.env, DISPLAY: app.display }, stdio: ['ignore', 'pipe', 'ignore'] }).toString().trim();
  } catch {
    return '';
  }
}

/**
 * Moves the pointer across the app's window through the X server, as a user's hand would: the
 * window's own input, which an app may act on (the host trims its memory once the window has been
 * idle a while), unlike the page events DevTools sends.
 */
export function movePointerOverWindow(app) {
  for (const [x, y] of [[300, 300], [320, 310]]) xdotool(app, ['mousemove', '--sync', String(x), String(y)]);
}

/**
 * Gives the app's window the input focus (true) or takes it away (false), as another window in
 * front would. Answers whether the page now sees itself focused.
 */
export async function setFocused(app, focused) {
  if (focused) {
    const window = xdotool(app, ['search', '--onlyvisible', '--pid', String(app.pid)]).split('\n')[0];
    if (window) xdotool(app, ['windowfocus', '--sync', window]);
  } else {
    // Focus on nothing: the window stays on screen but is no longer in front.
    const root = xdotool(app, ['search', '--maxdepth', '0', '--name', '']).split('\n')[0];
    if (root) xdotool(app, ['windowfocus', '--sync', root]);
  }
  await app.page.waitFor(`document.hasFocus() === ${focused}`, 5_000);
  return app.page.evaluate('document.hasFocus()');
}
