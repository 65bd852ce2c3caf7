// Whether the benchmark runs in a network namespace of its own (only loopback, so every name
// lookup and outside connection fails at once and neither app waits on the network).

import { readFileSync } from 'node:fs';

export function networkNote() {
  // The process's own namespace lists its interfaces here, one a line after two header lines.
  const devices = readFileSync('/proc/self/net/dev', 'utf8').split('\n').slice(2).map((line) => line.split(':')[0].trim()).filter(Boolean);
  return devices.length === 1 && devices[0] === 'lo'
    ? 'network: a private namespace with loopback only (lookups fail at once)'
    : 'network: the machine\'s own (run-benchmarks starts a private namespace where it may)';
}
