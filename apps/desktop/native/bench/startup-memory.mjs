// Side by side under one private X server, with the same built interface: the Tomiza executable
// against Debian's Chromium in app mode (a fresh profile each start) serving that interface on
// loopback. Prints the start time until the sign-in screen is painted (median of N starts) and the
// proportional memory (PSS) of each whole process tree 10 s after the page is shown.
//
//   node bench/startup-memory.mjs [starts]        (from apps/desktop/native)
//   TOMIZA_DESKTOP_BIN   the executable (default: ../../../build/native/tomiza)
//   TOMIZA_WEB_DIST      the interface it embeds (default: web-dist beside the executable)
//   TOMIZA_CHROMIUM      the browser (default: /usr/bin/chromium)

import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, readdirSync } from 'node:fs';
import { createServer } from 'node:http';
import { createRequire } from 'node:module';
import { createServer as createNetServer } from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, extname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const WebSocket = createRequire(join(here, '../../package.json'))('ws');

const starts = Number(process.argv[2] ?? 10);
const bin = resolve(process.env.TOMIZA_DESKTOP_BIN ?? join(here, '../../../../build/native/tomiza'));
const dist = resolve(process.env.TOMIZA_WEB_DIST ?? join(dirname(bin), 'web-dist'));
const chromium = process.env.TOMIZA_CHROMIUM ?? '/usr/bin/chromium';
const SETTLE_MS = 10_000;
const PAINTED = `new Promise((done) => {
  const ready = () => document.querySelector('[data-screen="auth"]');
  const wait = () => ready() ? requestAnimationFrame(() => requestAnimationFrame(() => done(true))) : setTimeout(wait, 10);
  wait();
})`;

for (const [what, path] of [['executable', bin], ['built interface', join(dist, 'index.html')], ['browser', chromium]]) {
  if (!existsSync(path)) {
    console.error(`missing ${what}: ${path}`);
    process.exit(1);
  }
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function freePort() {
  return new Promise((done) => {
    const server = createNetServer().listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => done(port));
    });
  });
}

async function startDisplay() {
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
function serveInterface(port) {
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    let file = join(dist, path);
    if (!file.startsWith(dist) || !existsSync(file) || path.endsWith('/')) file = join(dist, 'index.html');
    response.writeHead(200, { 'content-type': TYPES[extname(file)] ?? 'application/octet-stream' });
    response.end(readFileSync(file));
  });
  return new Promise((done) => server.listen(port, '127.0.0.1', () => done(server)));
}

async function evaluateWhenReady(port, urlPrefix, expression) {
  for (;;) {
    try {
      const targets = await (await fetch(`http://127.0.0.1:${port}/json`)).json();
      const page = targets.find((t) => t.type === 'page' && t.url.startsWith(urlPrefix));
      if (page) {
        const socket = new WebSocket(page.webSocketDebuggerUrl);
        await new Promise((done, fail) => { socket.once('open', done); socket.once('error', fail); });
        const answer = new Promise((done) => socket.on('message', (data) => {
          const message = JSON.parse(String(data));
          if (message.id === 1) done(message);
        }));
        socket.send(JSON.stringify({ id: 1, method: 'Runtime.evaluate', params: { expression, awaitPromise: true, returnByValue: true } }));
        const message = await answer;
        socket.close();
        if (message.result?.result?.value === true) return;
      }
    } catch {
      // Not listening yet, or the page is between documents.
    }
    await sleep(10);
  }
}

function processTree(root) {
  const children = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!children.has(ppid)) children.set(ppid, []);
      children.get(ppid).push(Number(name));
    } catch {
      // The process ended meanwhile.
    }
  }
  const tree = [];
  const queue = [root];
  while (queue.length) {
    const pid = queue.shift();
    tree.push(pid);
    queue.push(...(children.get(pid) ?? []));
  }
  return tree;
}

function pssKb(pids) {
  let total = 0;
  for (const pid of pids) {
    try {
      const match = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8').match(/^Pss:\s+(\d+) kB/m);
      if (match) total += Number(match[1]);
    } catch {
      // Gone or not readable.
    }
  }
  return total;
}

async function measure(kind, display, appPort, measureMemory) {
  const port = await freePort();
  const home = mkdtempSync(join(tmpdir(), `tomiza-bench-${kind}-`));
  const env = { ...process.env, DISPLAY: display, HOME: home, LOCALAPPDATA: join(home, 'data'), XDG_CONFIG_HOME: join(home, '.config'), XDG_CACHE_HOME: join(home, '.cache') };
  delete env.DBUS_SESSION_BUS_ADDRESS;
  let command;
  let args;
  let urlPrefix;
  if (kind === 'tomiza') {
    Object.assign(env, { QTWEBENGINE_REMOTE_DEBUGGING: `127.0.0.1:${port}`, QTWEBENGINE_DISABLE_SANDBOX: '1' });
    [command, args, urlPrefix] = [bin, [], 'tomiza-app://'];
  } else {
    const url = `http://127.0.0.1:${appPort}/`;
    [command, args, urlPrefix] = [chromium, [`--app=${url}`, `--user-data-dir=${join(home, 'profile')}`, `--remote-debugging-port=${port}`,
      '--no-sandbox', '--no-first-run', '--no-default-browser-check', '--password-store=basic', '--window-size=1280,800'], url];
  }
  const started = performance.now();
  const child = spawn(command, args, { env, stdio: 'ignore' });
  await evaluateWhenReady(port, urlPrefix, PAINTED);
  const startMs = performance.now() - started;
  let memoryKb = null;
  if (measureMemory) {
    await sleep(SETTLE_MS);
    const tree = processTree(child.pid);
    memoryKb = { total: pssKb(tree), host: pssKb([child.pid]), processes: tree.length };
  }
  const exited = new Promise((done) => child.once('exit', done));
  child.kill('SIGTERM');
  const timer = setTimeout(() => child.kill('SIGKILL'), 10_000);
  await exited;
  clearTimeout(timer);
  return { startMs, memoryKb };
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const x = await startDisplay();
const appPort = await freePort();
const server = await serveInterface(appPort);
const results = { tomiza: [], chromium: [] };
const memory = {};
try {
  for (let i = 0; i < starts; i++) {
    for (const kind of ['tomiza', 'chromium']) {
      const last = i === starts - 1;
      const { startMs, memoryKb } = await measure(kind, x.display, appPort, last);
      results[kind].push(startMs);
      if (memoryKb) memory[kind] = memoryKb;
    }
  }
} finally {
  server.close();
  x.stop();
}

const startTomiza = median(results.tomiza);
const startChromium = median(results.chromium);
console.log(`start to sign-in painted, median of ${starts}: Tomiza ${startTomiza.toFixed(0)} ms, Chromium --app ${startChromium.toFixed(0)} ms, ratio ${(startTomiza / startChromium).toFixed(2)} (goal <= 1.00)`);
console.log(`  all starts, Tomiza: ${results.tomiza.map((v) => v.toFixed(0)).join(' ')}`);
console.log(`  all starts, Chromium: ${results.chromium.map((v) => v.toFixed(0)).join(' ')}`);
const mb = (kb) => (kb / 1024).toFixed(1);
console.log(`process tree PSS ${SETTLE_MS / 1000} s after the page: Tomiza ${mb(memory.tomiza.total)} MB (${memory.tomiza.processes} processes, host ${mb(memory.tomiza.host)} MB), ` +
  `Chromium --app ${mb(memory.chromium.total)} MB (${memory.chromium.processes} processes), ratio ${(memory.tomiza.total / memory.chromium.total).toFixed(2)} (goal <= 0.80)`);
