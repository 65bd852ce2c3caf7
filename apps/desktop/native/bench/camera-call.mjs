// What a camera costs its publisher in a three-person call, the Tomiza executable against Debian's
// Chromium in app mode (--disable-gpu) showing the same built interface, and how quickly a member who
// enlarges its tile gets the larger layer. The two other members are headless Chromium pages running
// the interface's media-room engine, their cameras on. In each round each publisher in turn (the
// order alternating by round) joins "Genel Ses" as the demo user and turns its camera on; its
// process-tree CPU is measured while both members take its camera in their smallest layer, then while
// one of them takes it full size. The media server tells the publisher which layers are wanted, so a
// publisher that sends its layers as encodings of their own (the host: H.264 simulcast) pauses the rest;
// Chromium sends its layers in one VP9 stream, which goes on whole while anyone takes any of it.
// Then the member switches between the smallest and the full size; each switch up is timed from the
// choice to the first decoded frame of the larger layer (more than 180 lines: a busy sender scales
// its layers down, so the lines that frame had are printed too).
// Where the CPU goes is printed beside it: each outbound layer of the publisher's camera (frames
// encoded a second, encoding time a frame, bit rate, size, the seconds its engine limited it for CPU
// or bandwidth), the capture, what the watching member decodes (so the two publishers are compared at
// the same picture, or the difference shows), and CPU by thread role.
// Goals: the host's CPU at most 0.9x Chromium's with members on small tiles, at most 1.1x with one
// member full size; a switch up within 500 ms (p95).
//
//   node native/bench/camera-call.mjs [rounds] [switches]      (from apps/desktop; after scripts/build-native; default 3, 8)
//   TOMIZA_DESKTOP_BIN, TOMIZA_WEB_DIST, TOMIZA_CHROMIUM as for the other benchmarks (lib/apps.mjs)

import { startFakeService } from '../../tests/fake-service/index.mjs';
import { startMediaServer } from '../../tests/media-server/index.mjs';
import { KINDS, LABEL, launch, requireInputs, runNote, sampleOrder, serveInterface } from './lib/apps.mjs';
import { sleep } from './lib/devtools.mjs';
import { startProbeMembers } from './lib/mediaProbe.mjs';
import { processTree, threadCpuPercent, threadTicks } from './lib/procfs.mjs';
import { loadAverage, median, medianAndRange } from './lib/stats.mjs';
import { joinVoiceChannel, setCamera, voiceChannel } from './lib/voiceRoom.mjs';

const ROUNDS = Math.max(1, Number(process.argv[2] ?? 3));
const SWITCHES = Math.max(1, Number(process.argv[3] ?? 8));
const SETTLE_MS = 8_000;
const MEASURE_MS = 20_000;
/** The library's qualities and the lines of the layers they bring: 180 for the smallest, 720 for the full size unless the sender scaled it down. */
const SMALL = { quality: 0, lines: { min: 1, max: 180 } };
const FULL = { quality: 2, lines: { min: 181, max: 10_000 } };
const GOAL_SMALL = 0.9;
const GOAL_FULL = 1.1;
const GOAL_SWITCH_P95_MS = 500;

requireInputs();

const media = await startMediaServer();
const service = await startFakeService({ port: 0, media: { url: media.url, secret: media.secret } });
const site = await serveInterface();
const ids = await voiceChannel(service, 'demo');
const publisherId = service.control.issueTokens('demo').user.id;
const members = await startProbeMembers(service);
const watcher = await members.join('ayse', ids.channelId);
const other = await members.join('zeynep', ids.channelId);

/** A member takes the publisher's camera in a size; answers { ms, height } of its first frame of that size, or null. */
const choose = (page, size, timeoutMs = 10_000) =>
  page.evaluate(([id, q, lines, ms]) => window.__mediaProbe.chooseCamera(id, q, lines, ms), [publisherId, size.quality, size.lines, timeoutMs]);

/** The publisher's camera at the media server: packets of each encoding so far. */
const encodingsIn = () =>
  media.control
    .rooms()
    .flatMap((room) => room.participants)
    .find((p) => p.identity === publisherId)
    ?.tracks.find((t) => t.source === 1)?.packets_by_encoding ?? {};

/**
 * In the publisher's page, before the camera goes on: keeps every connection that negotiates, so the
 * camera's sender can be asked for its statistics.
 */
const KEEP_CONNECTIONS = `(() => {
  if (window.__benchConnections) return;
  const connections = new Set();
  window.__benchConnections = connections;
  for (const method of ['createOffer', 'setLocalDescription', 'setRemoteDescription']) {
    const original = RTCPeerConnection.prototype[method];
    RTCPeerConnection.prototype[method] = function (...args) {
      connections.add(this);
      return original.apply(this, args);
    };
  }
})()`;

/** In the publisher's page: its camera's sender now: the capture, the encodings it was given, and each outbound layer's counters. */
const SENDER_STATS = `(async () => {
  const found = { source: null, settings: null, degradation: null, encodings: [], layers: [] };
  for (const connection of window.__benchConnections ?? []) {
    if (connection.connectionState === 'closed') continue;
    for (const sender of connection.getSenders()) {
      if (sender.track?.kind !== 'video') continue;
      const parameters = sender.getParameters();
      found.degradation = parameters.degradationPreference ?? null;
      found.encodings = parameters.encodings.map((e) => ({ rid: e.rid, active: e.active, maxBitrate: e.maxBitrate, maxFramerate: e.maxFramerate, scale: e.scaleResolutionDownBy, mode: e.scalabilityMode }));
      const { width, height, frameRate } = sender.track.getSettings();
      found.settings = { width, height, frameRate };
      (await sender.getStats()).forEach((s) => {
        if (s.type === 'media-source' && s.kind === 'video') found.source = { width: s.width, height: s.height, fps: s.framesPerSecond, frames: s.frames };
        if (s.type !== 'outbound-rtp') return;
        found.layers.push({ rid: s.rid ?? '', width: s.frameWidth ?? 0, height: s.frameHeight ?? 0, fps: s.framesPerSecond ?? 0, frames: s.framesEncoded ?? 0,
          encodeTime: s.totalEncodeTime ?? 0, bytes: s.bytesSent ?? 0, reason: s.qualityLimitationReason, durations: s.qualityLimitationDurations ?? {},
          implementation: s.encoderImplementation, mode: s.scalabilityMode, active: s.active });
      });
    }
  }
  return found;
})()`;

/** A member's view of the publisher's camera now: the frames it decoded and their size. */
const receivedCamera = (page) =>
  page.evaluate(async (id) => {
    const publication = window.__mediaProbe.engine.room?.remoteParticipants.get(id)?.getTrackPublication('camera');
    let found = null;
    (await publication?.track?.receiver?.getStats())?.forEach((s) => {
      if (s.type === 'inbound-rtp') found = { width: s.frameWidth ?? 0, height: s.frameHeight ?? 0, frames: s.framesDecoded ?? 0, dropped: s.framesDropped ?? 0 };
    });
    return found;
  }, publisherId);

/**
 * Over the window: CPU of the tree (in all and by thread role), the packets per second of each
 * encoding arriving at the media server, each outbound layer of the publisher's camera (frames encoded
 * a second, encoding milliseconds a frame, kbit/s, size, and the seconds its quality was limited by
 * CPU or bandwidth), the capture, and what the watching member decoded.
 */
async function measure(app) {
  const before = { packets: encodingsIn(), threads: threadTicks(processTree(app.pid)), sender: await app.page.evaluate(SENDER_STATS), watched: await receivedCamera(watcher) };
  const started = performance.now();
  await sleep(MEASURE_MS);
  const after = { threads: threadTicks(processTree(app.pid)), packets: encodingsIn(), sender: await app.page.evaluate(SENDER_STATS), watched: await receivedCamera(watcher) };
  const seconds = (performance.now() - started) / 1000;
  const threadCpu = threadCpuPercent(before.threads, after.threads, seconds);
  const cpu = [...threadCpu.values()].reduce((a, b) => a + b, 0);
  const rates = Object.keys(after.packets)
    .sort()
    .map((rid) => `${rid || 'one stream'} ${((after.packets[rid] - (before.packets[rid] ?? 0)) / seconds).toFixed(0)}`)
    .join(', ');
  const layers = after.sender.layers.map((layer) => {
    const earlier = before.sender.layers.find((l) => l.rid === layer.rid) ?? { frames: 0, encodeTime: 0, bytes: 0, durations: {} };
    const frames = layer.frames - earlier.frames;
    const limited = (reason) => (layer.durations[reason] ?? 0) - (earlier.durations[reason] ?? 0);
    return {
      rid: layer.rid || 'one stream',
      size: `${layer.width}x${layer.height}`,
      fps: frames / seconds,
      msPerFrame: frames ? ((layer.encodeTime - earlier.encodeTime) * 1000) / frames : 0,
      kbps: ((layer.bytes - earlier.bytes) * 8) / seconds / 1000,
      limited: `cpu ${limited('cpu').toFixed(0)} s, bandwidth ${limited('bandwidth').toFixed(0)} s, now ${layer.reason}`,
      implementation: `${layer.implementation ?? '?'}${layer.mode ? ` ${layer.mode}` : ''}${layer.active === false ? ' (paused)' : ''}`,
    };
  });
  const source = after.sender.source;
  const capture = source ? `${source.width}x${source.height} at ${(((source.frames ?? 0) - (before.sender.source?.frames ?? 0)) / seconds).toFixed(1)} fps (asked ${JSON.stringify(after.sender.settings)})` : 'n/a';
  const watched = after.watched && before.watched
    ? `${after.watched.width}x${after.watched.height} at ${((after.watched.frames - before.watched.frames) / seconds).toFixed(1)} fps, ${after.watched.dropped - before.watched.dropped} dropped`
    : 'n/a';
  const encodings = after.sender.encodings.map((e) => `${e.rid ?? '-'}:${e.active ? 'on' : 'off'} /${e.scale ?? 1} ${e.maxFramerate ?? '-'}fps ${e.maxBitrate ? `${e.maxBitrate / 1000}k` : '-'}${e.mode ? ` ${e.mode}` : ''}`).join(', ');
  return { cpu, threadCpu, rates, layers, capture, watched, encodings, degradation: after.sender.degradation };
}

const results = Object.fromEntries(KINDS.map((kind) => [kind, { small: [], full: [], switches: [], lines: [], rates: [], details: { small: [], full: [] } }]));
const loads = [];

try {
  for (let round = 0; round < ROUNDS; round += 1) {
    for (const kind of sampleOrder(KINDS, round)) {
      console.error(`round ${round + 1}: ${LABEL[kind]}`);
      media.control.kick(publisherId);
      const app = await launch(kind, { interfaceUrl: site.url, fakeMedia: true });
      try {
        await joinVoiceChannel(app, service, 'demo', ids);
        await app.page.evaluate(KEEP_CONNECTIONS);
        await setCamera(app, true);
        for (const page of [watcher, other]) {
          // The camera reaches the members a moment after the button says it is on.
          let first = null;
          for (let tries = 0; first === null && tries < 10; tries += 1) first = await choose(page, SMALL, 3_000).catch(() => null);
          if (first === null) throw new Error(`a member gets no small picture of ${LABEL[kind]}`);
        }
        await sleep(SETTLE_MS);
        const small = await measure(app);
        if ((await choose(watcher, FULL)) === null) throw new Error(`the member gets no full picture of ${LABEL[kind]}`);
        await sleep(SETTLE_MS);
        const full = await measure(app);
        for (let i = 0; i < SWITCHES; i += 1) {
          await choose(watcher, SMALL);
          await sleep(1_000);
          const up = await choose(watcher, FULL);
          results[kind].switches.push(up?.ms ?? Infinity);
          if (up) results[kind].lines.push(up.height);
        }
        results[kind].small.push(small.cpu);
        results[kind].full.push(full.cpu);
        results[kind].rates.push(`${small.rates} | ${full.rates}`);
        results[kind].details.small.push(small);
        results[kind].details.full.push(full);
        loads.push(loadAverage());
      } finally {
        await app.close();
      }
    }
  }
} finally {
  await members.close();
  await site.close();
  await service.close();
  await media.close();
}

const percentile = (values, p) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.ceil((p / 100) * values.length) - 1)];
const verdict = (met) => (met ? 'met' : 'NOT met');
console.log(`A camera's publisher in a 3-person call, ${ROUNDS} round(s) of ${MEASURE_MS / 1000} s each, process-tree CPU, median [range], % of one core:`);
console.log(`  (${runNote()}; the members are headless Chromium pages, their cameras on)`);
const width = Math.max(...KINDS.map((kind) => LABEL[kind].length)) + 2;
console.log(`  ${'publisher'.padEnd(width)}${'members small'.padEnd(20)}${'one member full'.padEnd(20)}encodings arriving, packets/s (small | full), by round`);
for (const kind of KINDS) {
  const r = results[kind];
  console.log(`  ${LABEL[kind].padEnd(width)}${medianAndRange(r.small, 1).padEnd(20)}${medianAndRange(r.full, 1).padEnd(20)}${r.rates.join('; ')}`);
}
const ratios = (key) => results.tomiza[key].map((v, i) => v / results.chromium[key][i]);
for (const [key, words, goal] of [['small', 'members on small tiles', GOAL_SMALL], ['full', 'one member full size', GOAL_FULL]]) {
  const values = ratios(key);
  console.log(`  Tomiza / Chromium, ${words}, round by round: ${medianAndRange(values, 2)} (goal at most ${goal}) ${verdict(median(values) <= goal)}`);
}
console.log('Where the CPU goes, by round (members small, then one member full): the camera as captured, what the watching member decodes,');
console.log('  each outbound layer (frames encoded a second, encoding ms a frame, kbit/s, size, seconds limited in the window), the encodings set:');
for (const kind of KINDS) {
  for (const phase of ['small', 'full']) {
    results[kind].details[phase].forEach((d, round) => {
      console.log(`  ${LABEL[kind]}, ${phase}, round ${round + 1}: capture ${d.capture}; member decodes ${d.watched}; degradation ${d.degradation ?? 'default'}`);
      console.log(`    encodings: ${d.encodings}`);
      for (const l of d.layers) {
        console.log(`    ${l.rid.padEnd(10)} ${l.size.padEnd(10)} ${l.fps.toFixed(1).padStart(5)} fps ${l.msPerFrame.toFixed(1).padStart(5)} ms/frame ${l.kbps.toFixed(0).padStart(5)} kbit/s  ${l.implementation}; ${l.limited}`);
      }
    });
  }
}
console.log('CPU by thread role (process role and thread name), % of a core, median of rounds, members small | one member full: Tomiza | Chromium');
const roleMedian = (kind, phase, role) => median(results[kind].details[phase].map((d) => d.threadCpu.get(role) ?? 0));
const threadRoles = [...new Set(KINDS.flatMap((kind) => ['small', 'full'].flatMap((phase) => results[kind].details[phase].flatMap((d) => [...d.threadCpu.keys()]))))]
  .map((role) => [role, ...['small', 'full'].flatMap((phase) => KINDS.map((kind) => roleMedian(kind, phase, role)))])
  .filter(([, ...values]) => Math.max(...values) >= 1)
  .sort((a, b) => Math.max(...b.slice(1)) - Math.max(...a.slice(1)));
for (const [role, ts, cs, tf, cf] of threadRoles) {
  const f = (v) => v.toFixed(1).padStart(6);
  console.log(`  ${role.padEnd(40)} small ${f(ts)} | ${f(cs)}    full ${f(tf)} | ${f(cf)}`);
}
console.log(`A tile enlarged, from the choice to the first frame of the larger layer, ${SWITCHES} switch(es) a round, ms (none within 10 s counts as infinite):`);
for (const kind of KINDS) {
  const s = results[kind].switches;
  const lines = [...new Set(results[kind].lines)].sort((a, b) => b - a).join(', ');
  console.log(`  ${LABEL[kind].padEnd(width)}p50 ${percentile(s, 50).toFixed(0)}, p95 ${percentile(s, 95).toFixed(0)} [${Math.min(...s).toFixed(0)}–${Math.max(...s).toFixed(0)}] (${s.length}), in frames of ${lines || 'none'} lines`);
}
const p95 = percentile(results.tomiza.switches, 95);
console.log(`  Tomiza's p95 ${p95.toFixed(0)} ms (goal at most ${GOAL_SWITCH_P95_MS} ms) ${verdict(p95 <= GOAL_SWITCH_P95_MS)}`);
console.log(`  load average (1, 5, 15 min) after each publisher: ${loads.join(' | ')}`);
// The media library's and the servers' timers would keep the process alive.
process.exit(0);
