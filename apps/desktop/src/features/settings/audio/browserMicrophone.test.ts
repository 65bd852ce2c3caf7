import { describe, expect, it } from 'vitest';
import { levelFromTimeDomain } from './browserMicrophone';

describe('microphone level', () => {
  it.each([
    ['silence', new Uint8Array(128).fill(128), 0],
    ['a full-scale square wave', Uint8Array.from({ length: 128 }, (_, i) => (i % 2 ? 0 : 255)), 100],
    ['a quiet hum', Uint8Array.from({ length: 128 }, (_, i) => (i % 2 ? 124 : 132)), 10],
    ['no samples', new Uint8Array(0), 0],
  ])('%s reads %i', (_case, samples, level) => {
    expect(levelFromTimeDomain(samples)).toBe(level);
  });
});
