// Figures of a process tree read from /proc: members, proportional memory (PSS), the physical pages
// the whole tree holds (each counted once, from pagemap) and where they go, and CPU time.

import { closeSync, openSync, readFileSync, readSync, readdirSync, readlinkSync } from 'node:fs';

const PAGE_BYTES = 4096;
const CLOCK_TICKS_PER_SECOND = 100;

/** The process and all its descendants, the root first. */
export function processTree(root) {
  const children = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    const ppid = parentOf(name);
    if (!children.has(ppid)) children.set(ppid, []);
    children.get(ppid).push(Number(name));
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

function commandRole(pid) {
  try {
    const type = readFileSync(`/proc/${pid}/cmdline`, 'utf8').match(/--type=([a-z-]+)/);
    return type ? type[1] : 'main';
  } catch {
    return 'gone';
  }
}

function parentOf(pid) {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    return Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
  } catch {
    return 0;
  }
}

/**
 * What a process is in its tree: "renderer", "gpu-process", "utility", "zygote", or "main" for
 * the root. A zygote's children keep its command line in Qt WebEngine; they are its renderers.
 */
export function processRole(pid) {
  const role = commandRole(pid);
  return role === 'zygote' && commandRole(parentOf(pid)) === 'zygote' ? 'renderer' : role;
}

/** The sum of the processes' PSS in kB. */
export function pssKb(pids) {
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

/** Address ranges of a process that hold resident pages. */
function residentRanges(pid) {
  const ranges = [];
  let range = null;
  for (const line of readFileSync(`/proc/${pid}/smaps`, 'utf8').split('\n')) {
    const head = line.match(/^([0-9a-f]+)-([0-9a-f]+) /);
    if (head) {
      range = { start: BigInt(`0x${head[1]}`), end: BigInt(`0x${head[2]}`) };
      continue;
    }
    const rss = line.match(/^Rss:\s+(\d+) kB/);
    if (rss && range && Number(rss[1]) > 0) ranges.push(range);
  }
  return ranges;
}

/**
 * The page frames a process holds resident, one entry per mapped page (a frame mapped twice is
 * listed twice); empty when the process is gone, null when frame numbers are hidden (not root).
 */
function residentFrames(pid) {
  const frames = [];
  const chunkPages = 8192;
  const buffer = Buffer.alloc(chunkPages * 8);
  let fd;
  try {
    fd = openSync(`/proc/${pid}/pagemap`, 'r');
    for (const { start, end } of residentRanges(pid)) {
      const first = Number(start / 4096n);
      const last = Number(end / 4096n);
      for (let page = first; page < last; page += chunkPages) {
        const count = Math.min(chunkPages, last - page);
        const got = readSync(fd, buffer, 0, count * 8, page * 8);
        for (let i = 0; i < got / 8; i++) {
          const high = buffer.readUInt32LE(i * 8 + 4);
          if ((high & 0x80000000) === 0) continue;  // not present
          // Bits 0-54 are the frame number.
          const frame = (high & 0x7fffff) * 2 ** 32 + buffer.readUInt32LE(i * 8);
          if (frame === 0) return null;
          frames.push(frame);
        }
      }
    }
  } catch {
    // The process ended meanwhile.
  } finally {
    if (fd !== undefined) closeSync(fd);
  }
  return frames;
}

/**
 * The physical memory the tree holds in kB, each page counted once however many of its processes
 * map it. Reading page frame numbers needs root; answers null without them.
 */
export function uniquePagesKb(pids) {
  const frames = new Set();
  for (const pid of pids) {
    const own = residentFrames(pid);
    if (own === null) return null;
    for (const frame of own) frames.add(frame);
  }
  return (frames.size * PAGE_BYTES) / 1024;
}

/** How many times the whole machine maps each of the frames (from /proc/kpagecount). */
function machineMapCounts(frames) {
  const counts = new Map();
  if (!frames.length) return counts;
  const sorted = [...frames].sort((a, b) => a - b);
  const chunkFrames = 131072;
  const buffer = Buffer.alloc(chunkFrames * 8);
  const fd = openSync('/proc/kpagecount', 'r');
  try {
    let chunkStart = -1;
    let got = 0;
    for (const frame of sorted) {
      if (chunkStart < 0 || frame >= chunkStart + chunkFrames) {
        chunkStart = frame;
        got = readSync(fd, buffer, 0, chunkFrames * 8, frame * 8) / 8;
      }
      const index = frame - chunkStart;
      counts.set(frame, index < got ? Number(buffer.readBigUInt64LE(index * 8)) : 1);
    }
  } finally {
    closeSync(fd);
  }
  return counts;
}

const ENGINE = /(^|\/)(chromium|QtWebEngineProcess|tomiza)$/;

/** Processes outside the tree (and other than this one) that run a web engine: other browsers or hosts on the machine. */
function otherEngineProcesses(tree) {
  const inTree = new Set(tree);
  const others = [];
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    const pid = Number(name);
    if (inTree.has(pid) || pid === process.pid) continue;
    try {
      if (ENGINE.test(readlinkSync(`/proc/${pid}/exe`))) others.push(pid);
    } catch {
      // Gone, or a kernel thread.
    }
  }
  return others;
}

/**
 * Where the tree's physical pages go, in kB. `unique`: every page the tree holds, once.
 * `pssAlone`: the tree's PSS as it would read with no other web engine on the machine (other
 * browsers and hosts share the engine's library pages and lower the plain PSS by whatever they
 * happen to map). Per process: its `pssAlone` share (the shares add up to the tree's), `own`
 * (pages no other process of the tree maps) and its `role`. Null without root.
 */
export function pageFigures(tree) {
  const byProcess = new Map();
  const inTree = new Map();
  for (const pid of tree) {
    const frames = residentFrames(pid);
    if (frames === null) return null;
    byProcess.set(pid, frames);
    for (const frame of frames) inTree.set(frame, (inTree.get(frame) ?? 0) + 1);
  }
  const elsewhereInEngines = new Map();
  for (const pid of otherEngineProcesses(tree)) {
    for (const frame of residentFrames(pid) ?? []) {
      if (inTree.has(frame)) elsewhereInEngines.set(frame, (elsewhereInEngines.get(frame) ?? 0) + 1);
    }
  }
  const machine = machineMapCounts([...inTree.keys()]);
  const pageKb = PAGE_BYTES / 1024;
  const processes = [];
  let pssAlone = 0;
  for (const [pid, frames] of byProcess) {
    let share = 0;
    let own = 0;
    for (const frame of frames) {
      const mappers = Math.max(inTree.get(frame), (machine.get(frame) ?? 1) - (elsewhereInEngines.get(frame) ?? 0));
      share += 1 / mappers;
      if (inTree.get(frame) === 1) own++;
    }
    processes.push({ pid, role: processRole(pid), pssAlone: share * pageKb, own: own * pageKb });
    pssAlone += share * pageKb;
  }
  return { unique: inTree.size * pageKb, pssAlone, processes };
}

/** The bytes of one raster tile the page's compositor draws into without a GPU: 256 x 256 pixels of 4 bytes. */
const TILE_BYTES = 256 * 256 * 4;

/**
 * The raster tiles the tree holds: shared-memory buffers of exactly one tile's size that a renderer
 * draws into and the compositor (in the main process, or in a GPU process) maps to show them, each
 * counted once. Every composited layer of the page that draws adds its own.
 */
export function rasterTiles(pids) {
  const byRenderers = new Set();
  const byOthers = new Set();
  for (const pid of pids) {
    let maps = '';
    try {
      maps = readFileSync(`/proc/${pid}/maps`, 'utf8');
    } catch {
      continue;
    }
    const held = processRole(pid) === 'renderer' ? byRenderers : byOthers;
    for (const line of maps.split('\n')) {
      const fields = line.match(/^([0-9a-f]+)-([0-9a-f]+) \S+ \S+ (\S+) (\d+)\s+\/?(dev\/shm\/|memfd:)/);
      if (fields && Number(BigInt(`0x${fields[2]}`) - BigInt(`0x${fields[1]}`)) === TILE_BYTES) held.add(`${fields[3]}:${fields[4]}`);
    }
  }
  return [...byRenderers].filter((buffer) => byOthers.has(buffer)).length;
}

/** CPU seconds (user and system) each process has used so far, by pid. */
export function cpuSeconds(pids) {
  const spent = new Map();
  for (const pid of pids) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      spent.set(pid, (Number(fields[11]) + Number(fields[12])) / CLOCK_TICKS_PER_SECOND);
    } catch {
      // Gone.
    }
  }
  return spent;
}

/** Whether a process is confined, in words: its system-call filter and the namespaces it has apart from `root`'s. */
function confinement(pid, root) {
  const parts = [];
  try {
    if (/^Seccomp:\s+2$/m.test(readFileSync(`/proc/${pid}/status`, 'utf8'))) parts.push('system-call filter');
    const own = ['user', 'pid', 'net'].filter((ns) => readlinkSync(`/proc/${pid}/ns/${ns}`) !== readlinkSync(`/proc/${root}/ns/${ns}`));
    if (own.length) parts.push(`own ${own.join(', ')} namespace${own.length > 1 ? 's' : ''}`);
  } catch {
    return 'gone';
  }
  return parts.length ? parts.join(' and ') : 'unconfined';
}

/** How the tree's processes are sandboxed, by role: "main unconfined; renderer system-call filter and own user, pid namespaces; ...". */
export function sandboxSummary(tree) {
  const byRole = new Map();
  for (const pid of tree) {
    const role = processRole(pid);
    if (!byRole.has(role)) byRole.set(role, new Set());
    byRole.get(role).add(confinement(pid, tree[0]));
  }
  return [...byRole].map(([role, kinds]) => `${role} ${[...kinds].join(' / ')}`).join('; ');
}

/**
 * Ticks of CPU (user and system) of each thread of the processes, keyed by pid/tid, with its role: the
 * process's role and the thread's name. Pools of worker threads are one role, whatever their (truncated)
 * names; a process's first thread is its main thread.
 */
export function threadTicks(pids) {
  const threads = new Map();
  for (const pid of pids) {
    const role = processRole(pid);
    let tids = [];
    try {
      tids = readdirSync(`/proc/${pid}/task`);
    } catch {
      continue;
    }
    for (const tid of tids) {
      try {
        const stat = readFileSync(`/proc/${pid}/task/${tid}/stat`, 'utf8');
        const comm = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')'));
        const name = tid === String(pid) ? 'main thread' : comm.startsWith('ThreadPool') ? 'ThreadPool' : comm.replace(/[\d/:_-]+$/, '').trim() || 'thread';
        const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
        threads.set(`${pid}/${tid}`, { role: `${role} ${name}`, ticks: Number(fields[11]) + Number(fields[12]) });
      } catch {
        // Gone meanwhile.
      }
    }
  }
  return threads;
}

/** CPU by thread role between two readings of threadTicks, % of one core; threads that started meanwhile count from zero. */
export function threadCpuPercent(before, after, seconds) {
  const byRole = new Map();
  for (const [key, { role, ticks }] of after) {
    const spent = ((ticks - (before.get(key)?.ticks ?? 0)) / CLOCK_TICKS_PER_SECOND / seconds) * 100;
    byRole.set(role, (byRole.get(role) ?? 0) + spent);
  }
  return byRole;
}

/** A process tree's CPU over a window as % of one core; processes that start meanwhile count from zero. */
export async function treeCpuPercent(rootPid, ms) {
  const before = cpuSeconds(processTree(rootPid));
  const started = performance.now();
  await new Promise((resolve) => setTimeout(resolve, ms));
  const after = cpuSeconds(processTree(rootPid));
  const elapsed = (performance.now() - started) / 1000;
  let spent = 0;
  for (const [pid, seconds] of after) spent += seconds - (before.get(pid) ?? 0);
  return (100 * spent) / elapsed;
}
