// Small figures: medians, ranges and ratios, printed the same way by every benchmark.

import { loadavg } from 'node:os';

export function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

/** "123 [110–140]" with the given number of decimals. */
export function medianAndRange(values, decimals = 0) {
  if (!values.length) return 'n/a';
  const f = (v) => v.toFixed(decimals);
  return `${f(median(values))} [${f(Math.min(...values))}–${f(Math.max(...values))}]`;
}

export const mb = (kb) => kb / 1024;

export function ratio(a, b) {
  return b ? (a / b).toFixed(2) : 'n/a';
}

/** The machine's load average over 1, 5 and 15 minutes, as "1.20 0.90 0.70". */
export function loadAverage() {
  return loadavg().map((v) => v.toFixed(2)).join(' ');
}
