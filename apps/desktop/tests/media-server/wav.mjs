import { writeFileSync } from 'node:fs';

/**
 * Writes a mono 16-bit WAV file for Chromium's fake microphone (`--use-file-for-fake-audio-capture`).
 * @param {string} path
 * @param {number} seconds
 * @param {(t: number) => number} sample the signal at t seconds, from -1 to 1
 * @param {number} [rate]
 */
export function writeWav(path, seconds, sample, rate = 48_000) {
  const samples = Math.round(rate * seconds);
  const data = Buffer.alloc(samples * 2);
  for (let i = 0; i < samples; i += 1) data.writeInt16LE(Math.round(Math.max(-1, Math.min(1, sample(i / rate))) * 32767), i * 2);
  const header = Buffer.alloc(44);
  header.write('RIFF', 0);
  header.writeUInt32LE(36 + data.length, 4);
  header.write('WAVEfmt ', 8);
  header.writeUInt32LE(16, 16);
  header.writeUInt16LE(1, 20);
  header.writeUInt16LE(1, 22);
  header.writeUInt32LE(rate, 24);
  header.writeUInt32LE(rate * 2, 28);
  header.writeUInt16LE(2, 32);
  header.writeUInt16LE(16, 34);
  header.write('data', 36);
  header.writeUInt32LE(data.length, 40);
  writeFileSync(path, Buffer.concat([header, data]));
}
