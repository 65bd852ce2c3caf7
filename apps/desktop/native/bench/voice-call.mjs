// A three-person voice call with cameras on the media server for tests, side by side in one run:
//  1. push-to-talk latency in the Tomiza executable: an XTEST press of the fourth mouse button (stamped
//     when the press is sent to the X server) to the first rise of audio energy inside another member's
//     playback graph (p50, p99 over N presses), with the stages between: the host's event in the page,
//     the microphone track enabled, the first loud packet at the media server. The app's own share ends
//     at the media server (judged at any load); the rest is the listener's, whose jitter buffer grows
//     with the load, so the whole way is judged only on a quiet machine. Both other members listen, one
//     as the interface builds its receivers and playback graph, one held to the engine's defaults, and
//     each prints its side stage by stage: the first loud packet handed on by the media server, its
//     arrival, its frame out of the jitter buffer decoded, the energy in the playback graph. Where
//     Debian's pulseaudio is installed, each listener plays on a silent speaker of a sound server of
//     the benchmark's own, whose recording dates the sound leaving the listener's output, and a third
//     listener (as built, but on a chosen speaker of an engine whose playback context cannot choose
//     one) plays the mix through a media element: the two routes side by side. A steady voice (the
//     key held) then counts what each receiver concealed. The first press after joining is measured
//     on its own.
//     Privacy: no loud packet may arrive later than 100 ms after a release, and a muted user's key
//     sends nothing;
//  2. process-tree CPU and memory of the Tomiza executable against Debian's Chromium in app mode (with
//     --disable-gpu, as the host composites on the CPU here) showing the same built interface, each as
//     the third member of the call with its camera and microphone on, over ROUNDS fresh starts, with
//     CPU by thread role, and memory by the physical pages each tree holds (every page once; needs
//     root) and by PSS per process role.
// The other members are headless Chromium pages running the interface's media-room engine. The two
// apps measured run as an ordinary user with their sandboxes as installed (see lib/apps.mjs).
//
//   node native/bench/voice-call.mjs [presses] [rounds]      (from apps/desktop; after scripts/build-native)
//   TOMIZA_DESKTOP_BIN   the executable (default: build/native/tomiza of the checkout)
//   TOMIZA_WEB_DIST      the interface it embeds (default: web-dist beside the executable)
//   TOMIZA_CHROMIUM      the browser (default: /usr/bin/chromium)
//   BENCH_LOAD_PROCESSES  busy processes kept running during the presses, to judge the app's own share
//                         under load (default 0)
//   BENCH_STEADY_S       seconds of steady voice after the presses, for the receivers' concealment
//                         (default 30; 0 leaves it out)

import { execFile, spawn } from 'node:child_process';
import { chmodSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { loadavg, tmpdir } from 'node:os';
import { dirname, extname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { chromium as playwright } from 'playwright-core';
import { build } from 'vite';
import WebSocket from 'ws';
import { startFakeService } from '../../tests/fake-service/index.mjs';
import { startMediaServer, writeWav } from '../../tests/media-server/index.mjs';
import { appEnvironment, appHome, asAppUser, freePort, requireRunnableByAppUser, runNote, startDisplay } from './lib/apps.mjs';
import { pageFigures, processRole, processTree, pssKb, sandboxSummary, threadCpuPercent, threadTicks } from './lib/procfs.mjs';
import { startSoundServer } from './lib/sound.mjs';
import { median, medianAndRange } from './lib/stats.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const appDir = resolve(here, '../..');
const presses = Number(process.argv[2] ?? 40);
/** Rounds of the CPU and memory comparison, at least 3; 0 measures push-to-talk only. */
const ROUNDS = Number(process.argv[3] ?? 3) === 0 ? 0 : Math.max(3, Number(process.argv[3] ?? 3));
const bin = resolve(process.env.TOMIZA_DESKTOP_BIN ?? join(appDir, '../../build/native/tomiza'));
const dist = resolve(process.env.TOMIZA_WEB_DIST ?? join(dirname(bin), 'web-dist'));
const chromiumPath = process.env.TOMIZA_CHROMIUM ?? '/usr/bin/chromium';
const MEASURE_MS = 20_000;
const SETTLE_MS = 8_000;
/** Heard levels: speech reads about 0.2, silence below 0.01. */
const RISE = 0.02;
const SILENT = 0.01;
/** Audio levels (-dBov) of packets at the media server at or below this are sound, not silence. */
const LOUD_DBOV = 50;
/** Nothing audible may leave later than this after the key is released. */
const RELEASE_GRACE_MS = 100;
/** Goals (ms): the app's own share (press to the first loud packet at the media server), the whole way on a quiet machine, the first press after joining. */
const GOAL_SENDER_P99 = 40;
const GOAL_HEARD_P99 = 100;
const GOAL_FIRST_PRESS = 150;
/** How long each press's listener-side trace runs, from just before the press. */
const TRACE_MS = 800;
/** Payload bytes per packet from which a packet carries sound (the voice's silence and DTX packets carry a few). */
const SOUND_BYTES = 30;
/** A steady voice after the presses, the key held down this long, for the listeners' concealment (BENCH_STEADY_S, 0 leaves it out). */
const STEADY_MS = Number(process.env.BENCH_STEADY_S ?? 30) * 1000;
/** A machine whose load average over a minute is below this counts as quiet. */
const QUIET_LOAD = 2;
const LOAD_PROCESSES = Number(process.env.BENCH_LOAD_PROCESSES ?? 0);
const load = () => loadavg().map((v) => v.toFixed(1)).join(' ');
const run = promisify(execFile);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

for (const [what, path] of [['executable', bin], ['built interface', join(dist, 'index.html')], ['browser', chromiumPath]]) {
  if (!existsSync(path)) {
    console.error(`missing ${what}: ${path}`);
    process.exit(1);
  }
}
requireRunnableByAppUser([bin, chromiumPath]);

// ---- the fake microphone: a steady tone, so a rise marks the microphone opening, not a word ----

const toneWav = (path) => writeWav(path, 10, (t) => Math.sin(2 * Math.PI * 440 * t) * 0.3);

const work = mkdtempSync(join(tmpdir(), 'tomiza-voice-bench-'));
// The apps' user reads the tone.
chmodSync(work, 0o755);
toneWav(join(work, 'tone.wav'));
chmodSync(join(work, 'tone.wav'), 0o644);
const MEDIA_FLAGS = ['--use-fake-device-for-media-stream', '--use-fake-ui-for-media-stream', `--use-file-for-fake-audio-capture=${join(work, 'tone.wav')}`];

/**
 * In the second listener's page before the interface loads: whatever the interface asks, its voice
 * receivers keep the engine's own playout delay and its playback context the engine's default latency.
 */
const ENGINE_DEFAULTS = `(() => {
  for (const key of ['jitterBufferTarget', 'playoutDelayHint']) {
    const own = Object.getOwnPropertyDescriptor(RTCRtpReceiver.prototype, key);
    if (own?.set) Object.defineProperty(RTCRtpReceiver.prototype, key, { ...own, set() {} });
  }
  const Native = window.AudioContext;
  window.AudioContext = class extends Native {
    constructor({ latencyHint, ...options } = {}) {
      super(options);
    }
  };
})()`;

/**
 * In the element-route listener's page before the interface loads: its playback context cannot choose
 * a speaker (as in Chromium 102), and a media element's choice is taken but leaves it on the browser's
 * own speaker, the one recorded for this listener.
 */
const ELEMENT_ROUTE = `(() => {
  delete AudioContext.prototype.setSinkId;
  HTMLMediaElement.prototype.setSinkId = function () {
    return Promise.resolve();
  };
})()`;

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

/** PSS in kB by process role. */
function pssByRole(pids) {
  const roles = new Map();
  for (const pid of pids) {
    const role = processRole(pid);
    roles.set(role, (roles.get(role) ?? 0) + pssKb([pid]));
  }
  return roles;
}

/**
 * CPU in percent of one core (in all, and by thread role: the process's role and the thread's name)
 * and PSS (mean of samples, in all and by process role) of a process tree over the window.
 */
async function measureTree(root) {
  const before = threadTicks(processTree(root));
  const started = performance.now();
  const pss = [];
  const pssRoles = new Map();
  let tree = processTree(root);
  while (performance.now() - started < MEASURE_MS) {
    await sleep(2000);
    tree = processTree(root);
    pss.push(pssKb(tree));
    for (const [role, kb] of pssByRole(tree)) pssRoles.set(role, (pssRoles.get(role) ?? 0) + kb);
  }
  const after = threadTicks(tree);
  const threadCpu = threadCpuPercent(before, after, (performance.now() - started) / 1000);
  const cpu = [...threadCpu.values()].reduce((a, b) => a + b, 0);
  for (const [role, kb] of pssRoles) pssRoles.set(role, kb / pss.length / 1024);
  const pages = pageFigures(tree);
  return {
    cpu,
    threadCpu,
    pssMb: pss.reduce((a, b) => a + b, 0) / pss.length / 1024,
    pssRoles,
    uniqueMb: pages ? pages.unique / 1024 : null,
    pssAloneMb: pages ? pages.pssAlone / 1024 : null,
    processes: tree.length,
    sandbox: sandboxSummary(tree),
  };
}

const percentile = (values, p) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];
};

// ---- the call ----

/** Loud audio packets at the media server by publisher identity: arrival times (system clock, ms). */
const loudPackets = new Map();
/** Every audio packet's arrival by publisher identity, for the packet rate while the key is up (DTX). */
const allPackets = new Map();
/** Audio packets handed on by the media server, by publisher and subscriber identity: [time (system clock, ms), level, RTP timestamp]. */
const forwards = new Map();
const media = await startMediaServer({
  onAudioForward: (from, to, level, rtpTimestamp) => {
    const key = `${from}>${to}`;
    if (!forwards.has(key)) forwards.set(key, []);
    forwards.get(key).push([Date.now(), level, rtpTimestamp]);
  },
  onAudioPacket: (identity, level) => {
    if (!allPackets.has(identity)) allPackets.set(identity, []);
    allPackets.get(identity).push(Date.now());
    if (level === null || level > LOUD_DBOV) return;
    if (!loudPackets.has(identity)) loudPackets.set(identity, []);
    loudPackets.get(identity).push(Date.now());
  },
});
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

// The two other members: muted, cameras on; both listen for the push-to-talk rises, the first with its
// voice receivers and playback graph as the interface builds them, the second with the engine's defaults
// (a playout delay left to the engine, the playback context at its default latency), side by side on
// the same presses. With a sound server, a third listener plays the mix through a media element, and
// each listener is a browser of its own playing on its own recorded speaker.
const sound = await startSoundServer(['built', 'defaults', 'element']);
const LISTENERS = [
  { name: 'as built', user: 'ayse', sink: 'built', camera: true },
  { name: 'engine defaults', user: 'zeynep', sink: 'defaults', camera: true, init: ENGINE_DEFAULTS },
  ...(sound ? [{ name: 'element route', user: 'mert', sink: 'element', camera: false, init: ELEMENT_ROUTE, speaker: true }] : []),
];
const browsers = [];
for (const l of LISTENERS) {
  const browser = await playwright.launch({
    executablePath: chromiumPath,
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--autoplay-policy=no-user-gesture-required', ...MEDIA_FLAGS],
    ...(sound ? { ignoreDefaultArgs: ['--mute-audio'], env: { ...process.env, ...sound.env(l.sink) } } : {}),
  });
  browsers.push(browser);
  const context = await browser.newContext();
  if (l.init) await context.addInitScript(l.init);
  l.page = await context.newPage();
  await l.page.goto(`${appUrl}__probe/media.html`);
  await l.page.waitForFunction(() => '__mediaProbe' in window);
  const token = await api(l.user, `/api/v1/rtc/channels/${channelId}/token`, { method: 'POST' });
  await l.page.evaluate(
    async ([t, camera, speaker]) => {
      const { engine } = window.__mediaProbe;
      await window.__mediaProbe.join(t, { pttMode: false, muted: true });
      if (camera) await engine.toggleCamera(true);
      // A chosen speaker other than the default: the fake devices' first.
      if (speaker) await engine.setAudioDevices('', (await engine.listAudioDevices()).find((d) => d.kind === 'audiooutput' && d.deviceId !== 'default')?.deviceId ?? 'speaker');
    },
    [token, l.camera, l.speaker === true],
  );
}
const listener = LISTENERS[0].page;
for (const l of LISTENERS) l.identity = service.control.issueTokens(l.user).user.id;

/** Signs the demo account in, optionally turns push-to-talk on, joins the channel and turns the camera on. */
async function joinCall(page, pushToTalk) {
  const tokens = service.control.issueTokens('demo');
  await page.waitFor(`document.querySelector('[data-screen="auth"]')`);
  console.error('  sign-in screen');
  await page.evaluate(`(() => {
    localStorage.clear();
    sessionStorage.clear();
    localStorage.setItem('tomiza_api_base_url', ${JSON.stringify(service.url)});
    localStorage.setItem('tomiza_pages_manifest_url', ${JSON.stringify(service.url)});
    localStorage.setItem('tomiza_access_token', ${JSON.stringify(tokens.access_token)});
    localStorage.setItem('tomiza_refresh_token', ${JSON.stringify(tokens.refresh_token)});
  })()`);
  await page.send('Page.reload', { ignoreCache: true });
  await sleep(500);
  await page.waitFor(`document.querySelector('[data-screen="signed-in"]')`);
  console.error('  signed in');
  if (pushToTalk) await setPushToTalk(page, true);
  await page.waitFor(`document.querySelector('[data-part="rail"] [data-server-id="${serverId}"]')`);
  await page.evaluate(`document.querySelector('[data-part="rail"] [data-server-id="${serverId}"]').closest('button').click()`);
  await page.waitFor(`document.querySelector('[data-part="voice-channels"] [data-channel-id="${channelId}"]')`);
  await page.evaluate(`document.querySelector('[data-part="voice-channels"] [data-channel-id="${channelId}"]').click()`);
  await page.waitFor(`document.querySelector('[data-part="voice-room"]')`);
  console.error('  in the room');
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
  const home = appHome(kind);
  const env = appEnvironment(display, home);
  let child;
  let prefix;
  if (kind === 'tomiza') {
    Object.assign(env, { QTWEBENGINE_REMOTE_DEBUGGING: `127.0.0.1:${port}`, QTWEBENGINE_CHROMIUM_FLAGS: MEDIA_FLAGS.join(' ') });
    child = spawn(bin, [], asAppUser({ env, stdio: 'ignore' }));
    prefix = 'tomiza-app://';
  } else {
    child = spawn(chromiumPath, [`--app=${appUrl}`, `--user-data-dir=${join(home, 'profile')}`, `--remote-debugging-port=${port}`, '--no-first-run',
      '--no-default-browser-check', '--password-store=basic', '--window-size=1280,800', '--autoplay-policy=no-user-gesture-required', '--disable-gpu', ...MEDIA_FLAGS], asAppUser({ env, stdio: 'ignore' }));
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
      rmSync(home, { recursive: true, force: true, maxRetries: 5, retryDelay: 200 });
    },
  };
}

/** Busy processes that keep as many cores loaded, for judging the app's share under load; answers their stop. */
function busyLoad(count) {
  const children = Array.from({ length: count }, () => spawn(process.execPath, ['-e', 'for (;;) {}'], { stdio: 'ignore' }));
  return () => children.forEach((child) => child.kill('SIGKILL'));
}

/**
 * Presses and releases the fourth mouse button through XTEST from one long-lived process, and answers
 * the system clock's time (ms) right after each event was flushed to the X server: the press's own
 * moment, without a process start in between.
 */
function xtestButton(display) {
  const script = [
    'import ctypes, sys, time',
    "x11 = ctypes.cdll.LoadLibrary('libX11.so.6')",
    "xtst = ctypes.cdll.LoadLibrary('libXtst.so.6')",
    'x11.XOpenDisplay.restype = ctypes.c_void_p',
    'dpy = ctypes.c_void_p(x11.XOpenDisplay(None))',
    'for line in sys.stdin:',
    "    xtst.XTestFakeButtonEvent(dpy, 8, 1 if line.strip() == 'down' else 0, 0)",
    '    x11.XFlush(dpy)',
    "    print('%.3f' % (time.time() * 1000), flush=True)",
  ].join('\n');
  const child = spawn('python3', ['-c', script], { env: { ...process.env, DISPLAY: display }, stdio: ['pipe', 'pipe', 'inherit'] });
  const waiting = [];
  let text = '';
  child.stdout.on('data', (chunk) => {
    text += chunk;
    let newline;
    while ((newline = text.indexOf('\n')) >= 0) {
      waiting.shift()?.(Number(text.slice(0, newline)));
      text = text.slice(newline + 1);
    }
  });
  const send = (what) =>
    new Promise((done) => {
      waiting.push(done);
      child.stdin.write(`${what}\n`);
    });
  return { down: () => send('down'), up: () => send('up'), close: () => child.kill() };
}

/**
 * In a page: stamps (system clock) of the steps a first press goes through there: the microphone
 * asked for and opened, the descriptions each connection took, and the remote tracks it subscribed.
 */
const STEP_STAMPS = `(() => {
  const steps = [];
  const mark = (name) => steps.push([name, Date.now()]);
  const ask = MediaDevices.prototype.getUserMedia;
  MediaDevices.prototype.getUserMedia = function (...args) {
    mark('microphone asked');
    return ask.apply(this, args).then((stream) => (mark('microphone opened'), stream));
  };
  for (const [method, side] of [['setLocalDescription', 'local'], ['setRemoteDescription', 'remote']]) {
    const original = RTCPeerConnection.prototype[method];
    RTCPeerConnection.prototype[method] = function (...args) {
      return original.apply(this, args).then((value) => {
        mark(side + ' ' + (side === 'local' ? this.localDescription : this.remoteDescription)?.type + ' taken');
        return value;
      });
    };
  }
  const probe = window.__mediaProbe;
  probe?.engine.room?.on('trackSubscribed', (track, publication, participant) => mark('subscribed ' + track.kind + ' of ' + participant.identity));
  return steps;
})()`;

/** In the app's page: stamps (system clock) of the host's key events and of the microphone track being switched. */
const STAMPS = `(() => {
  const stamps = { event: [], track: [], steps: ${STEP_STAMPS} };
  window.__benchStamps = stamps;
  window.__TOMIZA_IPC__.listen('tomiza://ptt-state', (pressed) => stamps.event.push([pressed, Date.now()]));
  const enabled = Object.getOwnPropertyDescriptor(MediaStreamTrack.prototype, 'enabled');
  Object.defineProperty(MediaStreamTrack.prototype, 'enabled', {
    configurable: true,
    get: enabled.get,
    set(on) {
      if (this.kind === 'audio') stamps.track.push([on, Date.now()]);
      enabled.set.call(this, on);
    },
  });
  return true;
})()`;

const firstAfter = (times, from, to = Infinity) => times.find((t) => t >= from && t < to) ?? null;

/** One listener's receiver statistics for the app's voice (see the probe's jitterBuffers) with its playback context's underruns where counted, or null. */
async function receiverFigures(page) {
  const receiver = (await page.evaluate(() => window.__mediaProbe.jitterBuffers())).find((b) => b.identity === demoIdentity);
  if (!receiver) return null;
  const underruns = (await page.evaluate(() => window.__mediaProbe.playbackLatency()))?.underruns;
  return underruns ? { ...receiver, underruns: underruns.events, missing: underruns.missing, played: underruns.played } : receiver;
}
/** What a receiver did between two readings: the buffer's mean delay, target and minimum (ms), samples concealed per minute and in all. */
function receiverDelta(before, after) {
  if (!after || after.emitted <= (before?.emitted ?? 0)) return null;
  const d = (key) => after[key] - (before?.[key] ?? 0);
  const perSample = (key) => (d(key) / d('emitted')) * 1000;
  return {
    delay: perSample('delay'),
    target: perSample('target'),
    minimum: perSample('minimum'),
    received: d('received'),
    concealed: d('concealed'),
    silentConcealed: d('silentConcealed'),
    concealments: d('concealments'),
    inserted: d('inserted'),
    removed: d('removed'),
    // The playback context's underruns: events and ms of sound missing, where the engine counts them.
    underruns: after.underruns === undefined ? null : d('underruns'),
    missing: after.missing === undefined ? null : d('missing') * 1000,
  };
}

/**
 * A press's stages on one listener's side, in ms from the press (null where not seen): the first loud
 * packet handed on to it by the media server, its arrival (the first packet the size of sound, as
 * silence and DTX packets carry a few bytes, read from the receiver's counters), its frame delivered
 * out of the jitter buffer decoded (the receiver's synchronization source reaching that packet's RTP
 * timestamp), and the energy in the playback graph; and the time each step between took.
 */
function listenerStages({ pressedAt, releasedAt }, forwarded, { heardAt, trace }, loud) {
  const first = forwarded.find(([t, level]) => t >= pressedAt && t < releasedAt && level !== null && level <= LOUD_DBOV) ?? null;
  const serverIn = firstAfter(loud, pressedAt, releasedAt);
  let arrived = null;
  let decoded = null;
  if (first) {
    const [forwardedAt, , rtp] = first;
    for (let k = 1; k < trace.packets.length && arrived === null; k++) {
      const [count, bytes, lastAt] = trace.packets[k];
      const [count0, bytes0] = trace.packets[k - 1];
      if ((bytes - bytes0) / (count - count0) >= SOUND_BYTES && lastAt >= forwardedAt - 1) arrived = lastAt;
    }
    // RTP timestamps wrap: compare them as signed 32-bit differences.
    decoded = trace.delivered.find(([ts]) => ((ts - rtp) | 0) >= 0)?.[1] ?? null;
  }
  const forwardedAt = first?.[0] ?? null;
  const since = (t, from) => (t === null || from === null ? null : t - from);
  return {
    forwarded: since(forwardedAt, pressedAt),
    arrived: since(arrived, pressedAt),
    decoded: since(decoded, pressedAt),
    heard: since(heardAt, pressedAt),
    forward: since(forwardedAt, serverIn),
    buffer: since(decoded, arrived),
    graph: since(heardAt, decoded),
  };
}
const stageFigures = (values) =>
  values.length ? `p50 ${percentile(values, 50).toFixed(0)}, p99 ${percentile(values, 99).toFixed(0)} [${Math.min(...values).toFixed(0)}–${Math.max(...values).toFixed(0)}] (${values.length})` : 'none';
const stageLine = (name, values) =>
  values.length ? `  ${name.padEnd(44)} p50 ${percentile(values, 50).toFixed(0)} ms, p99 ${percentile(values, 99).toFixed(0)} ms [${Math.min(...values).toFixed(0)}–${Math.max(...values).toFixed(0)}] (${values.length})` : `  ${name.padEnd(44)} none`;

/** What each listener's speaker played, recorded from before the first press. */
const recorders = sound ? LISTENERS.map((l) => sound.record(l.sink)) : null;
/** Each speaker's latency in the sound server while the presses played (ms). */
let sinkLatencies = null;
const x = await startDisplay();
const button = xtestButton(x.display);
const results = { tomiza: [], chromium: [] };
const stages = { event: [], track: [], server: [], heard: [], released: [] };
const tails = [];
let lateLoud = 0;
let mutedLoud = null;
let keyUpRate = 'n/a';
let playback = 'not reported';
let demoIdentity = '';
/** The first press after joining, stage by stage (ms from the press; null where not seen). */
let firstPress = null;
/** The same press's steps in the app, at the media server and in the listener, as lines (ms from the press). */
let firstSteps = [];
/** Audio packets from the app that reached the media server before its first press (must be none). */
let sentBeforePress = null;
/** The one-minute load average when the presses began and ended. */
const pressLoads = [];
const loads = [`start ${load()}`];
try {
  for (let round = 0; round < Math.max(ROUNDS, 1); round++) {
    // Tomiza: in the first round push-to-talk latency first, then the open-microphone call.
    console.error(`round ${round + 1}: Tomiza`);
    const tomiza = await start('tomiza', x.display);
    const pushToTalk = round === 0;
    await joinCall(tomiza.page, pushToTalk);
    await sleep(SETTLE_MS);
    if (pushToTalk) {
      demoIdentity = service.control.issueTokens('demo').user.id;
      await tomiza.page.evaluate(STAMPS);
      await listener.evaluate(`window.__benchSteps = ${STEP_STAMPS}`);
      /** The loudest either listener heard over a window. */
      const heard = async (ms) => Math.max(...(await Promise.all(LISTENERS.map((l) => l.page.evaluate((w) => window.__mediaProbe.heardLevel(w), ms)))));
      const receiverBefore = await Promise.all(LISTENERS.map((l) => receiverFigures(l.page)));
      const presses_ = [];
      let first = null;
      const stopLoad = busyLoad(LOAD_PROCESSES);
      if (LOAD_PROCESSES) await sleep(3000);
      pressLoads.push(loadavg()[0]);
      for (let i = 0; i <= presses; i++) {
        const rises = LISTENERS.map((l) => l.page.evaluate((t) => window.__mediaProbe.firstRise(t, 3000), RISE));
        const traces = LISTENERS.map((l) => l.page.evaluate(([who, ms]) => window.__mediaProbe.traceVoice(who, ms), [demoIdentity, TRACE_MS]));
        await sleep(30);
        const pressedAt = await button.down();
        const heardBy = await Promise.all(rises);
        const heardAt = heardBy[0];
        await sleep(300);
        const releasedAt = await button.up();
        const traced = await Promise.all(traces);
        // A listener plays the press a jitter buffer later, which a loaded machine grows to most of a
        // second: the wait for silence starts once both have begun to play it, so the next press's
        // rise is its own and not this one's sound coming late.
        const playing = LISTENERS.map(
          (l, n) => listenerStages({ pressedAt, releasedAt }, forwards.get(`${demoIdentity}>${l.identity}`) ?? [], { heardAt: heardBy[n], trace: traced[n] }, loudPackets.get(demoIdentity) ?? []).decoded,
        );
        await sleep(Math.max(0, pressedAt + (playing.includes(null) ? 2000 : Math.max(...playing)) - Date.now()));
        for (let wait = 0; wait < 20 && (await heard(150)) > SILENT; wait++);
        const heardOf = LISTENERS.map((l, n) => ({ heardAt: heardBy[n], trace: traced[n] }));
        // The first press after joining opens the microphone and gives the listener its first
        // sound of this voice: the press users notice, measured on its own and kept out of the rest.
        if (i > 0) presses_.push({ pressedAt, heardAt, releasedAt, heardOf });
        else first = { pressedAt, heardAt, releasedAt };
        if (i % 10 === 0) console.error(`  press ${i}: ${heardAt === null ? 'not heard' : `${heardAt - pressedAt} ms`}`);
      }
      if (sound) sinkLatencies = sound.latencies();
      const receiverAfter = await Promise.all(LISTENERS.map((l) => receiverFigures(l.page)));
      LISTENERS.forEach((l, n) => (l.presses = receiverDelta(receiverBefore[n], receiverAfter[n])));
      // A steady voice: the key held down, to count what the listeners' receivers concealed.
      const steadyFrom = Date.now();
      if (STEADY_MS > 0) {
        const steadyBefore = await Promise.all(LISTENERS.map((l) => receiverFigures(l.page)));
        await button.down();
        await sleep(STEADY_MS);
        await button.up();
        const steadyAfter = await Promise.all(LISTENERS.map((l) => receiverFigures(l.page)));
        LISTENERS.forEach((l, n) => (l.steady = receiverDelta(steadyBefore[n], steadyAfter[n])));
        await sleep(1000);
      }
      pressLoads.push(loadavg()[0]);
      stopLoad();
      const latencies = await Promise.all(LISTENERS.map((l) => l.page.evaluate(() => window.__mediaProbe.playbackLatency())));
      playback = latencies.map((latency) => (latency ? `base ${(latency.base * 1000).toFixed(1)} ms, output ${(latency.output * 1000).toFixed(1)} ms` : 'not reported')).join(' | ');
      const page = await tomiza.page.evaluate('JSON.stringify(window.__benchStamps)');
      const stamps = JSON.parse(page);
      const loud = loudPackets.get(demoIdentity) ?? [];
      const every = allPackets.get(demoIdentity) ?? [];
      let upPackets = 0;
      let upMs = 0;
      /** One press's stages, in ms from the press (null where not seen). */
      const stagesOf = ({ pressedAt, heardAt, releasedAt }) => {
        const at = (t) => (t === null ? null : t - pressedAt);
        return {
          event: at(firstAfter(stamps.event.filter(([on]) => on).map(([, t]) => t), pressedAt, releasedAt)),
          track: at(firstAfter(stamps.track.filter(([on]) => on).map(([, t]) => t), pressedAt, releasedAt)),
          server: at(firstAfter(loud, pressedAt, releasedAt)),
          heard: at(heardAt),
        };
      };
      if (first) {
        firstPress = stagesOf(first);
        sentBeforePress = every.filter((t) => t < first.pressedAt).length;
        // The first press step by step on each side, up to the moment it was heard (or its release).
        const until = first.heardAt ?? first.releasedAt;
        const ms = (t) => Math.round(t - first.pressedAt);
        const within = (list) => list.filter(([, t]) => t >= first.pressedAt && t <= until).map(([name, t]) => `${name} ${ms(t)}`);
        const server = [['first packet', firstAfter(every, first.pressedAt, until)], ['first loud packet', firstAfter(loud, first.pressedAt, until)]].filter(([, t]) => t !== null);
        const listenerSteps = (await listener.evaluate(() => window.__benchSteps)).filter(([name]) => !name.startsWith('subscribed') || name.endsWith(demoIdentity));
        firstSteps = [
          `app: ${within(stamps.steps).join(', ') || 'none'}`,
          `media server: ${within(server).join(', ') || 'none'}`,
          `listener: ${within(listenerSteps.map(([name, t]) => [name.replace(` of ${demoIdentity}`, ''), t])).join(', ') || 'none'}`,
        ];
      }
      presses_.forEach((press, index) => {
        const { releasedAt } = press;
        const next = presses_[index + 1]?.pressedAt ?? steadyFrom;
        for (const [name, value] of Object.entries(stagesOf(press))) if (value !== null) stages[name].push(value);
        LISTENERS.forEach((l, n) => {
          l.stages ??= { forwarded: [], arrived: [], decoded: [], heard: [], out: [], forward: [], buffer: [], graph: [], output: [] };
          const found = listenerStages(press, forwards.get(`${demoIdentity}>${l.identity}`) ?? [], press.heardOf[n], loud);
          const outAt = recorders?.[n].firstRise(RISE, press.pressedAt, next) ?? null;
          const { heardAt } = press.heardOf[n];
          found.out = outAt === null ? null : outAt - press.pressedAt;
          found.output = outAt === null || heardAt === null ? null : outAt - heardAt;
          for (const [name, value] of Object.entries(found)) if (value !== null) l.stages[name].push(value);
        });
        if (index + 1 < presses_.length) {
          // From 200 ms after the release to the next press: the microphone sends silence, or nothing with DTX.
          upPackets += every.filter((t) => t >= releasedAt + 200 && t < next).length;
          upMs += Math.max(0, next - releasedAt - 200);
        }
        const disabled = firstAfter(stamps.track.filter(([on]) => !on).map(([, t]) => t), releasedAt, next);
        if (disabled !== null) stages.released.push(disabled - releasedAt);
        const after = loud.filter((t) => t >= releasedAt && t < next);
        tails.push(after.length ? Math.max(...after) - releasedAt : 0);
        lateLoud += after.filter((t) => t > releasedAt + RELEASE_GRACE_MS).length;
      });
      keyUpRate = upMs > 0 ? `${((upPackets / upMs) * 1000).toFixed(1)} packets/s` : 'n/a';
      // A muted user's key opens nothing.
      await tomiza.page.evaluate(`document.querySelector('[data-part="own-bar"] [data-action="mute"]').click()`);
      await tomiza.page.waitFor(`document.querySelector('[data-part="own-bar"] [data-action="mute"]').title === 'Mikrofonu Aç'`);
      const mutedFrom = Date.now();
      for (let i = 0; i < 3; i++) {
        await button.down();
        await sleep(400);
        await button.up();
        await sleep(200);
      }
      await sleep(500);
      mutedLoud = (loudPackets.get(demoIdentity) ?? []).filter((t) => t >= mutedFrom).length;
      await tomiza.page.evaluate(`document.querySelector('[data-part="own-bar"] [data-action="mute"]').click()`);
      await setPushToTalk(tomiza.page, false);
      // The call measured for CPU and memory has three members, as without a sound server.
      for (const l of LISTENERS) if (l.speaker) await l.page.evaluate(() => window.__mediaProbe.leave());
      await sleep(SETTLE_MS);
      loads.push(`push-to-talk ${load()}`);
    }
    if (ROUNDS === 0) {
      await tomiza.stop();
      break;
    }
    results.tomiza.push(await measureTree(tomiza.child.pid));
    await tomiza.stop();
    await sleep(3000);

    console.error(`round ${round + 1}: Chromium`);
    const chromium = await start('chromium', x.display);
    await joinCall(chromium.page, false);
    await sleep(SETTLE_MS);
    results.chromium.push(await measureTree(chromium.child.pid));
    await chromium.stop();
    await sleep(3000);
    loads.push(`round ${round + 1} ${load()}`);
  }
} finally {
  button.close();
  x.stop();
  await Promise.all(browsers.map((b) => b.close()));
  recorders?.forEach((r) => r.stop());
  sound?.stop();
  statics.close();
  await service.close();
  await media.close();
}

console.log(`load average (1, 5, 15 min): ${loads.join('; ')}`);
console.log(runNote());
if (stages.heard.length > 0) {
  const quiet = !LOAD_PROCESSES && pressLoads.every((l) => l < QUIET_LOAD);
  const p99 = (values) => (values.length ? percentile(values, 99) : Infinity);
  const verdict = (met) => (met ? 'met' : 'NOT met');
  const loadNote = `one-minute load ${pressLoads.map((l) => l.toFixed(1)).join(' to ')}${LOAD_PROCESSES ? ` with ${LOAD_PROCESSES} busy processes added` : ''}`;
  console.log(`push-to-talk, ${stages.heard.length} of ${presses} presses heard after the first, ${loadNote}; from the XTEST press:`);
  console.log(stageLine("host's key event in the page", stages.event));
  console.log(stageLine('microphone track enabled', stages.track));
  console.log(stageLine('first loud packet at the media server', stages.server));
  console.log(stageLine("energy in the listener's playback graph", stages.heard));
  console.log(stageLine('release: microphone track disabled', stages.released));
  console.log(`  the app's own share, press to the first loud packet at the media server: p99 ${p99(stages.server).toFixed(0)} ms (goal <= ${GOAL_SENDER_P99} ms, at any load) ${verdict(p99(stages.server) <= GOAL_SENDER_P99)}`);
  console.log(
    `  the whole way, press to the listener's playback graph: p99 ${p99(stages.heard).toFixed(0)} ms (goal <= ${GOAL_HEARD_P99} ms on a quiet machine, load under ${QUIET_LOAD}) ` +
      (quiet ? verdict(p99(stages.heard) <= GOAL_HEARD_P99) : 'not judged: the machine was not quiet'),
  );
  console.log(`  the listeners' side, side by side on the same presses (${LISTENERS.map((l) => l.name).join(' | ')}):`);
  const row = (name, texts) => console.log(`    ${name.padEnd(52)} ${texts.join(' | ')}`);
  const pairLine = (name, pick) => row(name, LISTENERS.map((l) => stageFigures(pick(l.stages ?? {}) ?? [])));
  pairLine('press to the first loud packet handed on (server)', (st) => st.forwarded);
  pairLine('press to its arrival at the listener', (st) => st.arrived);
  pairLine('press to its frame out of the jitter buffer, decoded', (st) => st.decoded);
  pairLine('press to energy in the playback graph', (st) => st.heard);
  if (recorders) pairLine("press to the sound leaving the listener's speaker", (st) => st.out);
  pairLine('  media server: arrival to hand-on', (st) => st.forward);
  pairLine('  receiver: arrival to decoded frame (jitter buffer)', (st) => st.buffer);
  pairLine('  playback graph: decoded frame to energy', (st) => st.graph);
  if (recorders) {
    pairLine('  output: energy in the graph to the sound leaving', (st) => st.output);
    const checks = recorders.map((r) => r.check());
    const ms = (v) => (v === null || v === undefined ? 'n/a' : `${v.toFixed(1)} ms`);
    // A speaker renders up to its latency ahead of playing: on a device the sound leaves that much later.
    row("  the speaker's own latency (rendered that far ahead)", LISTENERS.map((l) => ms(sinkLatencies?.get(l.sink))));
    row('  recording clock: start from 2nd and 4th quarter', checks.map((c) => `${ms(c.drift)} apart, fragments late p50 ${ms(c.lateP50)}, max ${ms(c.lateMax)}`));
  } else {
    console.log("    the sound leaving the listeners' speakers: not measured (Debian's pulseaudio and pulseaudio-utils not installed)");
  }
  const receiverLine = (r) =>
    r ? `delay ${r.delay.toFixed(0)} ms, target ${r.target.toFixed(0)} ms, minimum ${r.minimum.toFixed(0)} ms` : 'not reported';
  const underrunLine = (r) => (r?.underruns === null || !r ? 'not counted by the engine' : `${r.underruns} (${r.missing.toFixed(0)} ms missing)`);
  const concealLine = (r) =>
    r
      ? `${((r.concealed / (STEADY_MS / 60_000))).toFixed(0)} samples/min concealed (${r.silentConcealed} as silence, ${r.concealments} events), ` +
        `stretched ${r.inserted}, squeezed ${r.removed} samples; ${receiverLine(r)}; playback context underruns ${underrunLine(r)}`
      : 'not reported';
  console.log(`    ${'jitter buffer over the presses (mean per sample)'.padEnd(52)} ${LISTENERS.map((l) => receiverLine(l.presses)).join(' | ')}`);
  console.log(`    ${'playback context underruns over the presses'.padEnd(52)} ${LISTENERS.map((l) => underrunLine(l.presses)).join(' | ')}`);
  if (STEADY_MS > 0) {
    console.log(`    steady voice, the key held ${STEADY_MS / 1000} s:`);
    for (const l of LISTENERS) console.log(`      ${l.name}: ${concealLine(l.steady)}`);
  }
  console.log(`  the listeners' playback contexts (${LISTENERS.map((l) => l.name).join(' | ')}): ${playback}`);
  const firstLine = firstPress ? ['event', 'track', 'server', 'heard'].map((k) => `${k} ${firstPress[k] === null ? 'not seen' : `${firstPress[k].toFixed(0)} ms`}`).join(', ') : 'not measured';
  const firstMet = firstPress?.heard !== null && firstPress?.heard !== undefined && firstPress.heard <= GOAL_FIRST_PRESS;
  console.log(`  the first press after joining (${SETTLE_MS / 1000} s after): ${firstLine} (goal: heard <= ${GOAL_FIRST_PRESS} ms) ${quiet ? verdict(firstMet) : `${verdict(firstMet)}, though the machine was not quiet`}`);
  for (const line of firstSteps) console.log(`    ${line} ms`);
  console.log(`  audio packets from the app at the media server before its first press: ${sentBeforePress ?? 'not measured'} (must be 0)`);
  console.log(`  audio packets from the app while the key is up: ${keyUpRate} (50/s without DTX)`);
  console.log(
    `  silence: loud packets after a release p50 ${percentile(tails, 50).toFixed(0)} ms, max ${Math.max(...tails).toFixed(0)} ms; ` +
      `later than ${RELEASE_GRACE_MS} ms after a release: ${lateLoud} (must be 0); while muted, ${mutedLoud} loud packets for 3 presses (must be 0)`,
  );
} else {
  console.log('push-to-talk latency: no press was heard');
}

if (ROUNDS === 0) process.exit(0);
const round1 = (values) => medianAndRange(values, 1);
const [t, c] = [results.tomiza, results.chromium];
console.log(`3-person call with cameras, ${ROUNDS} rounds of ${MEASURE_MS / 1000} s, median [range]:`);
for (const [name, r] of [['Tomiza', t], ['Chromium --app --disable-gpu', c]]) {
  const unique = r.every((m) => m.uniqueMb !== null) ? `unique pages ${round1(r.map((m) => m.uniqueMb))} MB, PSS alone ${round1(r.map((m) => m.pssAloneMb))} MB, ` : '';
  console.log(`  ${name}: CPU ${round1(r.map((m) => m.cpu))} % of a core, ${unique}PSS now ${round1(r.map((m) => m.pssMb))} MB (${r[0].processes} processes)`);
  console.log(`    sandbox, by process role: ${r[0].sandbox}`);
}
const ratios = (pick) => t.map((m, i) => pick(m) / pick(c[i]));
const memoryRatio = t.every((m) => m.uniqueMb !== null) && c.every((m) => m.uniqueMb !== null)
  ? `unique pages ${medianAndRange(ratios((m) => m.uniqueMb), 2)} (goal <= 0.80)${median(ratios((m) => m.uniqueMb)) <= 0.8 ? ' met' : ' NOT met'}`
  : 'unique pages not read (run as root)';
const cpuRatio = median(ratios((m) => m.cpu));
console.log(`  ratios Tomiza / Chromium, round by round: CPU ${medianAndRange(ratios((m) => m.cpu), 2)} (goal <= 1.00) ${cpuRatio <= 1 ? 'met' : 'NOT met'}; ${memoryRatio}; PSS now ${medianAndRange(ratios((m) => m.pssMb), 2)}`);

/** Median of one role over the rounds (0 where a round lacks it). */
const roleMedian = (runs, pick, role) => {
  const values = runs.map((m) => pick(m).get(role) ?? 0).sort((a, b) => a - b);
  return values[Math.floor(values.length / 2)];
};
const ratioText = (a, b) => (b > 0.05 ? (a / b).toFixed(2) : '—');
const roles = (pick) => [...new Set([...t, ...c].flatMap((m) => [...pick(m).keys()]))];
console.log('  CPU by thread role (process role and thread name), % of a core, median of rounds: Tomiza | Chromium | ratio');
const cpuRoles = roles((m) => m.threadCpu)
  .map((role) => [role, roleMedian(t, (m) => m.threadCpu, role), roleMedian(c, (m) => m.threadCpu, role)])
  .filter(([, a, b]) => Math.max(a, b) >= 1)
  .sort((a, b) => Math.max(b[1], b[2]) - Math.max(a[1], a[2]));
for (const [role, a, b] of cpuRoles) console.log(`    ${role.padEnd(36)} ${a.toFixed(1).padStart(6)} | ${b.toFixed(1).padStart(6)} | ${ratioText(a, b)}`);
console.log('  PSS by process role, MB, median of rounds: Tomiza | Chromium | ratio');
for (const role of roles((m) => m.pssRoles)) {
  const [a, b] = [roleMedian(t, (m) => m.pssRoles, role), roleMedian(c, (m) => m.pssRoles, role)];
  console.log(`    ${role.padEnd(36)} ${a.toFixed(1).padStart(6)} | ${b.toFixed(1).padStart(6)} | ${ratioText(a, b)}`);
}
// Connections the closed apps leave behind must not keep the run from ending.
process.exit(0);
