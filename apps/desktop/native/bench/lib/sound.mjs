// A sound server of the benchmark's own (Debian's pulseaudio), with one silent speaker (a null sink)
// per listener, and recorders of what each speaker plays: when a sound left a listener's output, on
// the system clock. Only the processes handed its address use it; nothing else on the machine starts
// or reaches a sound server.

import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { isMainThread, parentPort, Worker, workerData } from 'node:worker_threads';

const RATE = 48_000;
/** WebAudio's render quantum: a rise is dated to the first block of this many samples above the level, as in the playback graph. */
const BLOCK = 128;
/** How often the recorder is handed what the speaker played. */
const FRAGMENT_MS = 5;

const installed = (program) => {
  try {
    execFileSync('sh', ['-c', `command -v ${program}`], { stdio: 'ignore' });
    return true;
  } catch {
    return false;
  }
};

/**
 * Starts the server with one null sink per name; answers null when pulseaudio is not installed. A
 * process given `env(name)` plays on that sink as its default speaker.
 */
export async function startSoundServer(names) {
  if (!installed('pulseaudio') || !installed('parec') || !installed('pactl')) return null;
  const dir = mkdtempSync(join(tmpdir(), 'tomiza-sound-'));
  const socket = join(dir, 'native');
  const config = [
    `load-module module-native-protocol-unix socket=${socket} auth-anonymous=1`,
    ...names.map((name) => `load-module module-null-sink sink_name=${name} norewinds=1 rate=${RATE} channels=2 sink_properties=device.description=${name}`),
  ].join('\n');
  writeFileSync(join(dir, 'server.pa'), `${config}\n`);
  const home = { ...process.env, HOME: dir, XDG_RUNTIME_DIR: dir, XDG_CONFIG_HOME: dir };
  const server = spawn('pulseaudio', ['-n', '--daemonize=no', '--exit-idle-time=-1', '--use-pid-file=no', '--disallow-exit', '--disallow-module-loading', '-F', join(dir, 'server.pa'), '--log-level=error'], {
    env: home,
    stdio: 'ignore',
  });
  const address = `unix:${socket}`;
  const pactl = (...args) => execFileSync('pactl', args, { env: { ...process.env, PULSE_SERVER: address }, stdio: ['ignore', 'pipe', 'ignore'] }).toString();
  for (let tries = 0; ; tries++) {
    try {
      pactl('info');
      break;
    } catch (error) {
      if (tries > 100) {
        server.kill();
        throw new Error(`the sound server did not start: ${error}`);
      }
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  }
  return {
    env: (name) => ({ PULSE_SERVER: address, PULSE_SINK: name }),
    record: (name) => recordSink(address, name),
    /** Each sink's own latency as the server set it for the streams it plays (ms): how far ahead of playing it renders. */
    latencies() {
      const found = new Map();
      let sink = null;
      for (const line of pactl('list', 'sinks').split('\n')) {
        const name = line.match(/^\s*Name: (.+)$/);
        if (name) sink = name[1];
        const latency = line.match(/^\s*Latency: \d+ usec, configured (\d+) usec/);
        if (latency && sink) found.set(sink, Number(latency[1]) / 1000);
      }
      return found;
    },
    stop() {
      server.kill();
      rmSync(dir, { recursive: true, force: true });
    },
  };
}

/**
 * Records what one sink plays (its monitor), as the level of every 128-sample block. The sink plays
 * at the system clock's pace, so a sample's moment is the recording's start plus its count; the start
 * is the earliest any fragment allows (each fragment arrives at or after the moment its last sample
 * was played). A thread of its own stamps the fragments, so the benchmark's busy main thread does not
 * make them late.
 */
function recordSink(address, name) {
  const worker = new Worker(new URL(import.meta.url), { workerData: { record: { address, name } } });
  worker.unref();
  const levels = [];
  /** [system clock at arrival, samples so far] of every fragment. */
  const arrivals = [];
  worker.on('message', ({ at, samples, blocks }) => {
    arrivals.push([at, samples]);
    levels.push(...blocks);
  });
  const start = (from = 0, to = arrivals.length) => {
    let earliest = Infinity;
    for (let i = from; i < to; i++) earliest = Math.min(earliest, arrivals[i][0] - (arrivals[i][1] / RATE) * 1000);
    return earliest;
  };
  const blockMs = (BLOCK / RATE) * 1000;
  return {
    /** The system-clock moment the first block above the level began to play within [from, to), or null. */
    firstRise(level, from, to) {
      const origin = start();
      const first = Math.max(0, Math.floor((from - origin) / blockMs));
      for (let i = first; i < levels.length; i++) {
        const at = origin + i * blockMs;
        if (at >= to) break;
        if (at >= from && levels[i] > level) return at;
      }
      return null;
    },
    /**
     * How far the recording's start found from its second and its fourth quarter apart (ms; the first
     * holds the server's own start): a clock that drifted, or lost samples, shows here. And how late
     * fragments arrived after they were played (p50 and max, ms), which the dating does not depend on.
     */
    check() {
      const quarter = Math.floor(arrivals.length / 4);
      const origin = start();
      const late = arrivals.map(([t, n]) => t - (n / RATE) * 1000 - origin).sort((a, b) => a - b);
      return {
        drift: quarter > 0 ? start(3 * quarter) - start(quarter, 2 * quarter) : null,
        lateP50: late[Math.floor(late.length / 2)] ?? null,
        lateMax: late[late.length - 1] ?? null,
        seconds: (arrivals[arrivals.length - 1]?.[1] ?? 0) / RATE,
      };
    },
    stop: () => worker.postMessage('stop'),
  };
}

/** In the recorder's thread: reads the monitor, and hands on each fragment's stamp, count and block levels. */
function runRecorder({ address, name }) {
  const recorder = spawn('parec', [`--device=${name}.monitor`, '--format=s16le', `--rate=${RATE}`, '--channels=1', `--latency-msec=${FRAGMENT_MS}`, '--raw'], {
    env: { ...process.env, PULSE_SERVER: address },
    stdio: ['ignore', 'pipe', 'ignore'],
  });
  let samples = 0;
  let sum = 0;
  let inBlock = 0;
  let rest = Buffer.alloc(0);
  recorder.stdout.on('data', (data) => {
    const at = performance.timeOrigin + performance.now();
    const bytes = rest.length ? Buffer.concat([rest, data]) : data;
    const count = Math.floor(bytes.length / 2);
    const blocks = [];
    for (let i = 0; i < count; i++) {
      const v = bytes.readInt16LE(i * 2) / 32768;
      sum += v * v;
      if (++inBlock === BLOCK) {
        blocks.push(Math.sqrt(sum / BLOCK));
        sum = 0;
        inBlock = 0;
      }
    }
    rest = bytes.subarray(count * 2);
    samples += count;
    parentPort.postMessage({ at, samples, blocks });
  });
  parentPort.on('message', () => {
    recorder.kill();
    parentPort.close();
  });
}

if (!isMainThread && workerData?.record) runRecorder(workerData.record);
