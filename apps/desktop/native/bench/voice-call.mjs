// A three-person voice call with cameras on the media server for tests, side by side in one run:
//  1. push-to-talk latency in the Tomiza executable: an XTEST press of the fourth mouse button to the
//     first rise of audio energy in what another member's client plays (p50, p99 over N presses);
//  2. process-tree CPU and PSS of the Tomiza executable against Debian's Chromium in app mode showing
//     the same built interface, each as the third member of the call with its camera and microphone on.
// The two other members are headless Chromium pages running the interface's media-room engine.
//
//   node native/bench/voice-call.mjs [presses]      (from apps/desktop; after scripts/build-native)
//   TOMIZA_DESKTOP_BIN   the executable (default: build/native/tomiza of the checkout)
//   TOMIZA_WEB_DIST      the interface it embeds (default: web-dist beside the executable)
//   TOMIZA_CHROMIUM      the browser (default: /usr/bin/chromium)

import { execFile, spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, extname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { chromium as playwright } from 'playwright-core';
import { build } from 'vite';
import WebSocket from 'ws';
import { startFakeService } from '../../tests/fake-service/index.mjs';
import { startMediaServer, writeWav } from '../../tests/media-server/index.mjs';
import { freePort, startDisplay } from './lib/apps.mjs';
import { cpuSeconds, processTree, pssKb } from './lib/procfs.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const appDir = resolve(here, '../..');
const presses = Number(process.argv[2] ?? 40);
const bin = resolve(process.env.TOMIZA_DESKTOP_BIN ?? join(appDir, '../../build/native/tomiza'));
const dist = resolve(process.env.TOMIZA_WEB_DIST ?? join(dirname(bin), 'web-dist'));
const chromiumPath = process.env.TOMIZA_CHROMIUM ?? '/usr/bin/chromium';
const MEASURE_MS = 20_000;
const SETTLE_MS = 8_000;
/** Heard levels: speech reads about 0.2, silence below 0.01. */
const RISE = 0.02;
const SILENT = 0.01;
const run = promisify(execFile);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

for (const [what, path] of [['executable', bin], ['built interface', join(dist, 'index.html')], ['browser', chromiumPath]]) {
  if (!existsSync(path)) {
    console.error(`missing ${what}: ${path}`);
    process.exit(1);
  }
}

// ---- the fake microphone: a steady tone, so a rise marks the microphone opening, not a word ----

const toneWav = (path) => writeWav(path, 10, (t) => Math.sin(2 * Math.PI * 440 * t) * 0.3);

const work = mkdtempSync(join(tmpdir(), 'tomiza-voice-bench-'));
toneWav(join(work, 'tone.wav'));
const MEDIA_FLAGS = ['--use-fake-device-for-media-stream', '--use-fake-ui-for-media-stream', `--use-file-for-fake-audio-capture=${join(work, 'tone.wav')}`];

// ---- small helpers: static files, DevTools ----

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.woff2': 'font/woff2', '.woff': 'font/woff', '.svg': 'image/svg+xml', '.png': 'image/png' };
function serve(mounts) {
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const prefix = Object.keys(mounts).find((p) => path.startsWith(p)) ?? '/';
    const root = mounts[prefix];
    let file = join(root, path.slice(prefix.length));
    if (!file.startsWith(root) || !existsSync(file) || path.endsWith('/')) file = join(dist, 'index.html');
    response.writeHead(200, { 'content-type': TYPES[extname(file)] ?? 'application/octet-stream' });
    response.end(readFileSync(file));
  });
  return new Promise((done) => server.listen(0, '127.0.0.1', () => done(server)));
}

/** Page-level DevTools: evaluate, and refuse requests to a development service on this machine. */
async function devtools(port, urlPrefix) {
  for (;;) {
    try {
      const targets = await (await fetch(`http://127.0.0.1:${port}/json`)).json();
      const target = targets.find((t) => t.type === 'page' && t.url.startsWith(urlPrefix));
      if (target) {
        const socket = new WebSocket(target.webSocketDebuggerUrl);
        await new Promise((done, fail) => {
          socket.once('open', done);
          socket.once('error', fail);
        });
        let id = 0;
        const pending = new Map();
        socket.on('message', (data) => {
          const message = JSON.parse(String(data));
          if (message.id !== undefined) pending.get(message.id)?.(message);
          else if (message.method === 'Fetch.requestPaused') send('Fetch.failRequest', { requestId: message.params.requestId, errorReason: 'ConnectionRefused' });
        });
        const send = (method, params = {}) =>
          new Promise((done) => {
            id += 1;
            pending.set(id, done);
            socket.send(JSON.stringify({ id, method, params }));
          });
        await send('Fetch.enable', { patterns: [{ urlPattern: 'http://127.0.0.1:8080/*' }] });
        const evaluate = async (expression) => {
          const answer = await send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true });
          if (answer.result?.exceptionDetails) throw new Error(answer.result.exceptionDetails.exception?.description ?? expression);
          return answer.result?.result?.value;
        };
        const waitFor = async (expression, timeoutMs = 30_000) => {
          const deadline = Date.now() + timeoutMs;
          while (Date.now() < deadline) {
            if (await evaluate(expression).catch(() => false)) return;
            await sleep(50);
          }
          throw new Error(`timed out waiting for ${expression}`);
        };
        return { evaluate, waitFor, send, close: () => socket.close() };
      }
    } catch {
      // Not listening yet, or between documents.
    }
    await sleep(50);
  }
}

/** CPU in percent of one core and PSS (mean of samples) of a process tree over the window. */
async function measureTree(root) {
  const spent = (pids) => [...cpuSeconds(pids).values()].reduce((a, b) => a + b, 0);
  let tree = processTree(root);
  const before = cpuSeconds(tree);
  const started = performance.now();
  const pss = [];
  while (performance.now() - started < MEASURE_MS) {
    await sleep(2000);
    tree = processTree(root);
    pss.push(pssKb(tree));
  }
  const seconds = (performance.now() - started) / 1000;
  // Processes that started meanwhile count from zero.
  const cpu = ((spent(tree) - [...before].filter(([pid]) => tree.includes(pid)).reduce((a, [, v]) => a + v, 0)) / seconds) * 100;
  return { cpu, pssMb: pss.reduce((a, b) => a + b, 0) / pss.length / 1024, processes: tree.length };
}

const percentile = (values, p) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];
};

// ---- the call ----

const media = await startMediaServer();
const service = await startFakeService({ media: { url: media.url, secret: media.secret } });
const probeDir = join(work, 'probe');
await build({
  configFile: false,
  root: appDir,
  logLevel: 'warn',
  build: { outDir: probeDir, emptyOutDir: true, minify: false, target: 'es2022', lib: { entry: join(appDir, 'tests/e2e/probes/mediaProbe.ts'), formats: ['es'], fileName: () => 'media.js' } },
});
writeFileSync(join(probeDir, 'media.html'), `<!doctype html><html><head><meta charset="UTF-8"><script type="module">import { probe } from './media.js'; window.__mediaProbe = probe;</script></head><body></body></html>`);
const statics = await serve({ '/__probe/': probeDir, '/': dist });
const appUrl = `http://127.0.0.1:${statics.address().port}/`;

const api = async (user, path, init = {}) => {
  const { access_token } = service.control.issueTokens(user);
  const res = await fetch(`${service.url}${path}`, { ...init, headers: { Authorization: `Bearer ${access_token}` } });
  return res.json();
};
const servers = await api('demo', '/api/v1/servers');
const serverId = servers.find((s) => s.name === 'Valorant TR').id;
const channelId = (await api('demo', `/api/v1/servers/${serverId}`)).channels.find((c) => c.kind === 'voice').id;

// The two other members: muted, cameras on; the first one listens for the push-to-talk rises.
const members = await playwright.launch({ executablePath: chromiumPath, headless: true, args: ['--no-sandbox', '--disable-gpu', '--autoplay-policy=no-user-gesture-required', ...MEDIA_FLAGS] });
const memberPages = [];
for (const user of ['ayse', 'zeynep']) {
  const page = await (await members.newContext()).newPage();
  await page.goto(`${appUrl}__probe/media.html`);
  await page.waitForFunction(() => '__mediaProbe' in window);
  const token = await api(user, `/api/v1/rtc/channels/${channelId}/token`, { method: 'POST' });
  await page.evaluate(async (t) => {
    await window.__mediaProbe.join(t, { pttMode: false, muted: true });
    await window.__mediaProbe.engine.toggleCamera(true);
  }, token);
  memberPages.push(page);
}
const listener = memberPages[0];

/** Signs the demo account in, optionally turns push-to-talk on, joins the channel and turns the camera on. */
async function joinCall(page, pushToTalk) {
  const tokens = service.control.issueTokens('demo');
  await page.waitFor(`document.querySelector('[data-screen="auth"]')`);
  await page.evaluate(`(() => {
    localStorage.clear();
    sessionStorage.clear();
    localStorage.setItem('tomiza_api_base_url', ${JSON.stringify(service.url)});
    localStorage.setItem('tomiza_pages_manifest_url', ${JSON.stringify(service.url)});
    localStorage.setItem('tomiza_access_token', ${JSON.stringify(tokens.access_token)});
    localStorage.setItem('tomiza_refresh_token', ${JSON.stringify(tokens.refresh_token)});
    location.reload();
  })()`).catch(() => undefined);
  await sleep(500);
  await page.waitFor(`document.querySelector('[data-screen="signed-in"]')`);
  if (pushToTalk) await setPushToTalk(page, true);
  await page.evaluate(`document.querySelector('[data-part="rail"] [data-server-id="${serverId}"]').closest('button').click()`);
  await page.waitFor(`document.querySelector('[data-part="voice-channels"] [data-channel-id="${channelId}"]')`);
  await page.evaluate(`document.querySelector('[data-part="voice-channels"] [data-channel-id="${channelId}"]').click()`);
  await page.waitFor(`document.querySelector('[data-part="voice-room"]')`);
  await page.evaluate(`document.querySelector('[data-action="camera"]').click()`);
  await page.waitFor(`document.querySelector('[data-action="camera"]').textContent.includes('Kapat')`);
}

async function setPushToTalk(page, on) {
  const toggle = `document.querySelector('[role="switch"][aria-label="Bas-Konuş (Tam ekran oyunlarda bile çalışır)"]')`;
  await page.evaluate(`document.querySelector('button[aria-label="Ayarlar, Temalar, 2FA ve Destek"]').click()`);
  await page.waitFor(`document.querySelector('#settings-tab-audio')`);
  await page.evaluate(`document.querySelector('#settings-tab-audio').click()`);
  await page.waitFor(toggle);
  if ((await page.evaluate(`${toggle}.getAttribute('aria-checked')`)) !== String(on)) await page.evaluate(`${toggle}.click()`);
  await page.waitFor(`${toggle}.getAttribute('aria-checked') === '${on}'`);
  await page.evaluate(`document.querySelector('[data-modal="settings"] button[aria-label="Kapat"]').click()`);
}

async function start(kind, display) {
  const port = await freePort();
  const home = mkdtempSync(join(work, `${kind}-`));
  const env = { ...process.env, DISPLAY: display, HOME: home, LOCALAPPDATA: join(home, 'data'), XDG_DATA_HOME: join(home, 'data'), XDG_CONFIG_HOME: join(home, '.config'), XDG_CACHE_HOME: join(home, '.cache') };
  delete env.DBUS_SESSION_BUS_ADDRESS;
  let child;
  let prefix;
  if (kind === 'tomiza') {
    Object.assign(env, { QTWEBENGINE_REMOTE_DEBUGGING: `127.0.0.1:${port}`, QTWEBENGINE_DISABLE_SANDBOX: '1', QTWEBENGINE_CHROMIUM_FLAGS: MEDIA_FLAGS.join(' ') });
    child = spawn(bin, [], { env, stdio: 'ignore' });
    prefix = 'tomiza-app://';
  } else {
    child = spawn(chromiumPath, [`--app=${appUrl}`, `--user-data-dir=${join(home, 'profile')}`, `--remote-debugging-port=${port}`, '--no-sandbox', '--no-first-run',
      '--no-default-browser-check', '--password-store=basic', '--window-size=1280,800', '--autoplay-policy=no-user-gesture-required', ...MEDIA_FLAGS], { env, stdio: 'ignore' });
    prefix = appUrl;
  }
  const page = await devtools(port, prefix);
  return {
    child,
    page,
    async stop() {
      page.close();
      const exited = new Promise((done) => child.once('exit', done));
      child.kill('SIGTERM');
      const timer = setTimeout(() => child.kill('SIGKILL'), 10_000);
      await exited;
      clearTimeout(timer);
    },
  };
}

const x = await startDisplay();
const xdotool = (...args) => run('xdotool', args, { env: { ...process.env, DISPLAY: x.display } });
const results = {};
const latencies = [];
try {
  // Tomiza: push-to-talk latency first, then the open-microphone call.
  const tomiza = await start('tomiza', x.display);
  await joinCall(tomiza.page, true);
  await sleep(SETTLE_MS);
  const heard = (ms) => listener.evaluate((w) => window.__mediaProbe.heardLevel(w), ms);
  for (let i = 0; i <= presses; i++) {
    const rise = listener.evaluate((t) => window.__mediaProbe.firstRise(t, 3000), RISE);
    await sleep(30);
    const pressedAt = Date.now();
    await xdotool('mousedown', '8');
    const heardAt = await rise;
    await sleep(300);
    await xdotool('mouseup', '8');
    // The first press publishes the microphone; it is a warm-up, not a sample.
    if (i > 0 && heardAt !== null) latencies.push(heardAt - pressedAt);
    for (let wait = 0; wait < 20 && (await heard(150)) > SILENT; wait++);
  }
  await setPushToTalk(tomiza.page, false);
  await sleep(SETTLE_MS);
  results.tomiza = await measureTree(tomiza.child.pid);
  await tomiza.stop();
  await sleep(3000);

  const chromium = await start('chromium', x.display);
  await joinCall(chromium.page, false);
  await sleep(SETTLE_MS);
  results.chromium = await measureTree(chromium.child.pid);
  await chromium.stop();
} finally {
  x.stop();
  await members.close();
  statics.close();
  await service.close();
  await media.close();
}

if (latencies.length > 0) {
  console.log(
    `push-to-talk key down (XTEST) to the first rise of audio at another member, ${latencies.length} presses: ` +
      `p50 ${percentile(latencies, 50).toFixed(0)} ms, p99 ${percentile(latencies, 99).toFixed(0)} ms (goal p99 <= 100 ms)`,
  );
} else {
  console.log('push-to-talk latency: no press was heard');
}
const line = (name, r) => `${name} CPU ${r.cpu.toFixed(1)} % of a core, PSS ${r.pssMb.toFixed(1)} MB (${r.processes} processes)`;
console.log(`3-person call with cameras, ${MEASURE_MS / 1000} s: ${line('Tomiza', results.tomiza)}; ${line('Chromium --app', results.chromium)}`);
console.log(`  ratios Tomiza / Chromium --app: CPU ${(results.tomiza.cpu / results.chromium.cpu).toFixed(2)} (goal <= 1.00), PSS ${(results.tomiza.pssMb / results.chromium.pssMb).toFixed(2)} (goal <= 0.80)`);
