// Figures of a process tree read from /proc: members, proportional memory (PSS), the physical pages
// the whole tree holds (each counted once, from pagemap), and CPU time.

import { closeSync, openSync, readFileSync, readSync, readdirSync } from 'node:fs';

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
 * The physical memory the tree holds in kB, each page counted once however many of its processes
 * map it. Reading page frame numbers needs root; answers null without them.
 */
export function uniquePagesKb(pids) {
  const frames = new Set();
  const chunkPages = 8192;
  const buffer = Buffer.alloc(chunkPages * 8);
  for (const pid of pids) {
    let fd;
    try {
      fd = openSync(`/proc/${pid}/pagemap`, 'r');
      for (const { start, end } of residentRanges(pid)) {
        for (let page = start / 4096n; page < end / 4096n; page += BigInt(chunkPages)) {
          const count = Number(end / 4096n - page < BigInt(chunkPages) ? end / 4096n - page : BigInt(chunkPages));
          const got = readSync(fd, buffer, 0, count * 8, Number(page * 8n));
          for (let i = 0; i < got / 8; i++) {
            const entry = buffer.readBigUInt64LE(i * 8);
            if ((entry >> 63n) === 0n) continue;
            const frame = entry & ((1n << 55n) - 1n);
            if (frame === 0n) return null;  // frame numbers hidden: not root
            frames.add(frame);
          }
        }
      }
    } catch {
      // The process ended meanwhile.
    } finally {
      if (fd !== undefined) closeSync(fd);
    }
  }
  return (frames.size * PAGE_BYTES) / 1024;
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
